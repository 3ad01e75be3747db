#pragma once
// The player's preferences and a few values that pass between scenes, kept in
// the file settings.cfg (section "game") in the user data folder. One table
// for the whole run: loaded on first use, written back whole on save_all().
// The application owns one instance and hands it down; main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/key_file.h"

namespace engine {
class AudioBuses;
}

using SettingValue = engine::KeyValue;

class Settings {
public:
    static constexpr std::string_view SECTION = "game";
    static constexpr std::string_view FILE_NAME = "settings.cfg";

    // settings.cfg in the user data folder.
    static std::filesystem::path default_file();
    // A phone: the platform reports "mobile" or the system is Android.
    static bool platform_is_mobile();

    explicit Settings(std::filesystem::path file = default_file(), bool mobile = platform_is_mobile());

    // Loads the file once; later calls return at once. Every other operation
    // calls it first.
    void load_all();
    // Writes the whole table (extra keys too) atomically. A failed write is
    // silent for the game; the result is for tests and tools.
    bool save_all();

    // The key's value, or nothing / the fallback when the table lacks it (every
    // default key is always present, whatever the fallback).
    std::optional<SettingValue> get_v(std::string_view key);
    SettingValue get_v(std::string_view key, SettingValue fallback);
    // In memory only until the next save_all(); a new key is added.
    void set_v(std::string_view key, SettingValue value);

    // Readers that need a type convert: integer and real into each other,
    // booleans to 0/1; a value that does not convert gives the fallback.
    double get_real(std::string_view key, double fallback);
    int64_t get_int(std::string_view key, int64_t fallback);
    bool get_bool(std::string_view key, bool fallback);
    std::string get_text(std::string_view key, std::string_view fallback);

    // Sets the bus "Master" from master_volume and, when it exists, "Music"
    // from music_volume: 0.001 or less mutes, else 20 log10(v) dB.
    void apply_audio(engine::AudioBuses& buses);

    bool is_mobile() const { return _mobile; }
    const std::filesystem::path& file() const { return _file; }
    // Key order: the defaults, then extra keys in the order they came.
    std::vector<std::string> keys();

    static std::optional<double> to_real(const SettingValue& v);

private:
    SettingValue* find(std::string_view key);
    void apply_phone_defaults();

    std::filesystem::path _file;
    bool _mobile;
    bool _loaded = false;
    std::vector<std::pair<std::string, SettingValue>> _table;
};
