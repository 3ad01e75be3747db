#pragma once
// Save: the offline worlds. Each world is one JSON document in its own file,
// a slot "world_<unix seconds>.json" in the folder "saves" of the user data
// folder. Save lists the slots, starts and deletes them, writes the running
// world into the current slot and puts a read document back into a fresh
// game scene. The application owns one and hands it to the scenes; the four
// current_* values outlive scenes. Online play never writes a slot.
//
// Every write goes through a temporary file in the same folder that is
// flushed and renamed over the slot, so a crash or a full disk leaves the old
// slot whole. A slot file that exists but cannot be read is moved aside
// before a new world takes its name, so nothing of it is overwritten.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"
#include "engine/scene/node.h"

class World;
class SaveHero;
class SolarSystem;

// One row of the slot list.
struct SaveMeta {
    std::string slot;
    std::string name;    // "Без названия" when the file has none
    int planet = 0;
    double saved_at = 0.0;
};

class Save {
public:
    static constexpr int WORLD_VERSION = 2;
    static constexpr std::string_view FOLDER = "saves";
    static constexpr std::string_view OLD_SINGLE = "save_single.json";
    static constexpr std::string_view UNNAMED = "Без названия";
    static constexpr std::string_view NEW_WORLD = "Новый мир";
    static constexpr std::string_view OLD_WORLD = "Прежний мир";
    static constexpr int PLANETS = 6;

    // user_dir: the user data folder (empty: the platform's, found on first use).
    explicit Save(std::filesystem::path user_dir = {});
    virtual ~Save() = default;

    std::string current_slot;       // "" = none
    std::string current_name;
    int current_hero = -1;          // -1: take the setting "skin"
    std::string current_hero_name;  // "": take the setting "hero_name"

    // Unix time in seconds with fraction (the system clock unless a test sets one).
    std::function<double()> unix_now;

    // Slots, newest first; unreadable files and non-objects are left out.
    std::vector<SaveMeta> list_saves();
    // Starts a slot named after the current second; no file yet. Returns it.
    std::string new_slot(std::string_view world_name);
    void delete_slot(std::string_view slot);
    std::filesystem::path slot_path(std::string_view slot) const;
    std::filesystem::path folder() const;

    // The current slot's document, or an empty object.
    virtual engine::Json read_save();
    // Writes the running world into the current slot (starting one when none
    // is current); false, with the old file kept, when it cannot be written.
    virtual bool save_game(engine::Node* world, engine::Node* player, engine::Node* system, engine::Node* ship);
    // Puts a document into a freshly built game scene; false, changing
    // nothing, for an empty object.
    virtual bool apply_save(const engine::Json& data, engine::Node* world, engine::Node* player, engine::Node* system);
    // Removes the current slot's file (the slot stays current).
    virtual void delete_save();

    // The document save_game writes, without writing it.
    engine::Json build_document(World* world, SaveHero* hero, SolarSystem* system, engine::Node* ship);
    // Writes a document as a slot; false when it could not be written.
    bool write_slot(std::string_view slot, const engine::Json& doc);

    // Why the last write failed, for the notice; "" after a good one.
    const std::string& last_error() const { return _last_error; }

private:
    void _migrate_old_single();
    std::filesystem::path _user_dir() const;
    double _now() const;

    mutable std::filesystem::path _dir;
    std::string _last_error;
};
