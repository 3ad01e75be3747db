/*
 * Holds typed settings in one ordered table that is built up in layers: the constructor puts in
 * the defaults, the first access lays the file's values over them, and load_all then forces or
 * migrates certain keys. Reads and writes by key go through load_all, so callers need no explicit
 * load. Changes stay in memory until save_all writes the table out. Values keep the type they were
 * stored with, and the typed getters convert on reading.
 */
#include "frontend/settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/audio_buses.h"
#include "engine/files/user_paths.h"

namespace {

enum class SettingType { INT, REAL, BOOL, TEXT };

// A constant-expression form of a default. Numbers and booleans share one double and text has its
// own field; default_value picks the one that type names.
struct SettingDefault {
    std::string_view key;
    SettingType type;
    double number;  // integer, real or boolean (0/1) defaults
    std::string_view text;
};

// The default table, in file order.
constexpr SettingDefault DEFAULTS[] = {
    {"master_volume", SettingType::REAL, 0.8, ""},
    {"music_volume", SettingType::REAL, 0.15, ""},
    {"render_distance", SettingType::INT, 8, ""},
    {"clouds", SettingType::BOOL, 1, ""},
    {"shadows", SettingType::BOOL, 1, ""},
    {"brightness", SettingType::REAL, 1.0, ""},
    {"day_time", SettingType::REAL, 0.08, ""},
    {"creative", SettingType::BOOL, 0, ""},
    {"render_scale", SettingType::REAL, 0.7, ""},
    {"dense_foliage", SettingType::BOOL, 0, ""},
    {"show_fps", SettingType::BOOL, 0, ""},
    {"day_length", SettingType::REAL, 1800.0, ""},
    {"start_with_ship", SettingType::BOOL, 0, ""},
    {"start_with_observatory", SettingType::BOOL, 0, ""},
    {"load_on_start", SettingType::BOOL, 0, ""},
    {"nick", SettingType::TEXT, 0, "Игрок"},
    {"mic_gain", SettingType::REAL, 3.0, ""},
    {"voice_volume", SettingType::REAL, 1.0, ""},
    {"server_ip", SettingType::TEXT, 0, ""},
    {"server_port", SettingType::INT, 27015, ""},
    {"cave_scares", SettingType::BOOL, 1, ""},
    {"move_buttons", SettingType::BOOL, 1, ""},
    {"btn_scale", SettingType::REAL, 1.0, ""},
    {"btn_alpha", SettingType::REAL, 1.0, ""},
    {"dpad_alpha", SettingType::REAL, 1.0, ""},
    {"skin", SettingType::INT, -1, ""},
    {"hero_name", SettingType::TEXT, 0, ""},
    {"look_sens", SettingType::REAL, 1.0, ""},
    {"tutorial_offered", SettingType::BOOL, 0, ""},
};
// Adding or removing a default means changing this count too.
static_assert(std::size(DEFAULTS) == 29, "the 29 keys of the default table");

// The type decides which alternative the variant holds, so 8 as INT is stored as an int64_t and 8
// as REAL as a double.
SettingValue default_value(const SettingDefault& d) {
    switch (d.type) {
        case SettingType::INT: return int64_t(d.number);
        case SettingType::REAL: return d.number;
        case SettingType::BOOL: return d.number != 0.0;
        case SettingType::TEXT: return std::string(d.text);
    }
    return int64_t(0);
}

// Strict on purpose of the marks it tests: only a stored boolean true counts, and a missing key or
// the integer 1 does not.
bool is_true(const std::optional<SettingValue>& v) {
    const bool* b = v ? std::get_if<bool>(&*v) : nullptr;
    return b && *b;
}

// Goes through to_real, so an integer 1 in the file matches 1.0. A missing key or a text matches
// nothing, and 0.4495 is close enough to 0.45.
bool near(const std::optional<SettingValue>& v, double target) {
    const std::optional<double> d = v ? Settings::to_real(*v) : std::nullopt;
    return d && std::fabs(*d - target) <= 0.001;
}

}  // namespace

std::filesystem::path Settings::default_file() { return engine::user_path(FILE_NAME); }

bool Settings::platform_is_mobile() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

// Touches no file; that waits for the first access. Table order follows DEFAULTS, which is also
// the order of keys().
Settings::Settings(std::filesystem::path file, bool mobile) : _file(std::move(file)), _mobile(mobile) {
    for (const SettingDefault& d : DEFAULTS) _table.emplace_back(std::string(d.key), default_value(d));
}

// Doesn't load by itself, so callers run load_all first. The pointer goes into the vector and is
// no longer valid once set_v adds a key.
SettingValue* Settings::find(std::string_view key) {
    for (auto& [k, v] : _table)
        if (k == key) return &v;
    return nullptr;
}

void Settings::apply_phone_defaults() {
    set_v("render_distance", int64_t(4));
    set_v("shadows", false);
    set_v("clouds", false);
    set_v("dense_foliage", true);
    set_v("render_scale", 0.5);
    // Marks the phone values as applied. Once saved, the mark keeps load_all from forcing its
    // phone values over the player's later choices.
    set_v("mobile_light_v1", true);
}

void Settings::load_all() {
    if (_loaded) return;
    // Set before anything else because set_v, get_v and save_all all call load_all again; set
    // later, they would recurse without end. It also means a failed load is not tried again.
    _loaded = true;
    engine::KeyFile kf;
    if (!kf.load(_file)) {
        // Missing or unreadable: defaults, nothing written until save_all().
        if (_mobile) apply_phone_defaults();
        return;
    }
    // Known keys are overwritten in place and unknown ones are appended, so extra keys survive the
    // next save.
    for (const std::string& key : kf.keys(SECTION)) {
        if (std::optional<SettingValue> v = kf.get(SECTION, key)) set_v(key, std::move(*v));
    }
    // Forced on every load where a file was read, whatever it holds; creative and day_time below
    // are treated the same way.
    set_v("day_length", 1800.0);
    // An old default that was far too loud; replaced at every start.
    if (near(get_v("music_volume"), 0.45)) set_v("music_volume", 0.15);
    // Runs until the mark is stored. A render_scale of about 1.0 becomes 0.7 the first time, but a
    // 1.0 chosen after the mark has been saved is left alone.
    if (!is_true(get_v("render_scale_v2"))) {
        if (near(get_v("render_scale"), 1.0)) set_v("render_scale", 0.7);
        set_v("render_scale_v2", true);
    }
    set_v("creative", false);
    set_v("day_time", 0.08);
    if (_mobile && !is_true(get_v("mobile_light_v1"))) {
        set_v("render_scale", 0.5);
        set_v("clouds", false);
        set_v("shadows", false);
        set_v("mobile_light_v1", true);
        // Unlike the changes above, this one is written at once, and the whole table goes with it,
        // including the values forced just before.
        save_all();
    }
}

bool Settings::save_all() {
    // Without this, a save before the first read would replace the player's file with bare
    // defaults.
    load_all();
    engine::KeyFile kf;
    for (const auto& [k, v] : _table) kf.set(SECTION, k, v);
    return kf.save(_file);
}

// Returns a copy, so the result stays valid when the table grows later.
std::optional<SettingValue> Settings::get_v(std::string_view key) {
    load_all();
    if (const SettingValue* v = find(key)) return *v;
    return std::nullopt;
}

SettingValue Settings::get_v(std::string_view key, SettingValue fallback) {
    std::optional<SettingValue> v = get_v(key);
    return v ? std::move(*v) : std::move(fallback);
}

void Settings::set_v(std::string_view key, SettingValue value) {
    load_all();
    if (SettingValue* v = find(key)) {
        *v = std::move(value);
        return;
    }
    _table.emplace_back(std::string(key), std::move(value));
}

// Text gives nothing, even if it spells a number.
std::optional<double> Settings::to_real(const SettingValue& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(&v)) return double(*i);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

double Settings::get_real(std::string_view key, double fallback) {
    const std::optional<SettingValue> v = get_v(key);
    const std::optional<double> d = v ? to_real(*v) : std::nullopt;
    return d ? *d : fallback;
}

int64_t Settings::get_int(std::string_view key, int64_t fallback) {
    const std::optional<SettingValue> v = get_v(key);
    if (!v) return fallback;
    if (const int64_t* i = std::get_if<int64_t>(&*v)) return *i;
    // Truncates toward zero, so 7.9 reads as 7. NaN and the infinities have no integer form and
    // give the fallback.
    if (const double* d = std::get_if<double>(&*v)) return std::isfinite(*d) ? int64_t(*d) : fallback;
    if (const bool* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    return fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) {
    const std::optional<SettingValue> v = get_v(key);
    if (!v) return fallback;
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    if (const int64_t* i = std::get_if<int64_t>(&*v)) return *i != 0;
    if (const double* d = std::get_if<double>(&*v)) return *d != 0.0;
    return fallback;
}

// The fallback serves only a missing key; a number or boolean is returned as formatted text.
std::string Settings::get_text(std::string_view key, std::string_view fallback) {
    const std::optional<SettingValue> v = get_v(key);
    if (!v) return std::string(fallback);
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
    return engine::KeyFile::format_value(*v);
}

void Settings::apply_audio(engine::AudioBuses& buses) {
    struct BusKey {
        std::string_view bus, key;
        double fallback;
    };
    static constexpr BusKey BUS_KEYS[] = {{"Master", "master_volume", 0.8}, {"Music", "music_volume", 0.15}};
    for (const BusKey& bk : BUS_KEYS) {
        const int index = buses.find(bk.bus);
        if (index < 0) continue;
        const double v = get_real(bk.key, bk.fallback);
        // The logarithm runs to minus infinity at 0, so very low values mute the bus and leave its
        // volume as it was.
        if (v <= 0.001) {
            buses.set_mute(index, true);
            continue;
        }
        // Needed when the slider comes back up from zero, since the bus would otherwise stay
        // muted.
        buses.set_mute(index, false);
        // 0.8 gives about -1.9 dB and 0.15 about -16.5 dB. The clamp stops at 0 dB, so a stored
        // value above 1 can't amplify.
        buses.set_volume_db(index, 20.0 * std::log10(std::clamp(v, 0.0, 1.0)));
    }
}

std::vector<std::string> Settings::keys() {
    load_all();
    std::vector<std::string> out;
    for (const auto& [k, v] : _table) out.push_back(k);
    return out;
}
