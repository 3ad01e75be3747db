/*
 * Turns a running world into one JSON document and back, and manages the slot files that hold such
 * documents. Saving runs from save_game through build_document, which gathers plain values from
 * the world, hero, planets and ship, to write_slot, which prints them in a fixed key order.
 * Loading runs from read_save, which picks and parses a file, to apply_save, whose numbered steps
 * must keep their order because later ones rely on the planet and hero set up by earlier ones.
 * Both directions share the current slot, name and hero values, which the menu-side calls for
 * listing and starting worlds also set.
 */
#include "frontend/save.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/render/node_3d.h"
#include "frontend/json_read.h"
#include "frontend/save_hero.h"
#include "frontend/save_records.h"
#include "houses/house_life.h"
#include "houses/houses_part.h"
#include "items/items.h"
#include "planet/edit_journal.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/solar_ship.h"
#include "sky/solar_system.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

// The document's keys in the order they are written.
constexpr std::string_view KEY_ORDER[] = {
    "version",      "planet",   "discovered", "observatories", "time_of_day",   "night_day",       "player",
    "props",        "potatoes", "saplings",   "pods",          "lamps",         "corpses",         "edits",
    "crafted",      "other_planets", "derelict_cleared", "stone_regions", "wild_days", "ruin_looted",
    "house_life",   "mush_picked", "hatched", "ship",          "world_name",    "hero",            "saved_at",
};

// Returns a copy, never a view, so the result stays good when the caller assigns it to the string
// it came from. Text of blanks alone gives "".
std::string trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A slot name is a plain file name: no folders, nothing hidden.
bool plain_slot(std::string_view slot) {
    // Refusing a leading dot also refuses "." and "..", which would otherwise lead out of the slot
    // folder's own files.
    if (slot.empty() || slot.front() == '.') return false;
    // Both separators are refused on every platform, and a NUL because system calls would end the
    // path there.
    return slot.find_first_of("/\\") == std::string_view::npos && slot.find('\0') == std::string_view::npos;
}

// The same idea as KEY_ORDER, one level down: the order for the object under "player".
constexpr std::string_view PLAYER_KEY_ORDER[] = {
    "pos",   "fwd",         "health",      "hunger",  "well_fed", "inventory",  "tool_wear",     "weapon_ammo", "armor_left",
    "equip", "hazmat_on",   "stats",   "hazmat_left", "journal", "slot_order",   "hotbar_pinned", "crafted",
};

// An object as text with its keys in the written order (the JSON type itself
// keeps keys sorted); keys the order does not name follow.
template <size_t N>
std::string ordered_text(const Json& doc, const std::string_view (&order)[N]) {
    // The replace handler puts a substitute character where a string holds invalid UTF-8; the
    // default handler would throw and the whole save would be lost.
    if (!doc.is_object()) return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out = "{";
    bool first = true;
    auto put = [&](const std::string& key, const Json& value) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump();
        out += ':';
        // Compares the tables' addresses, so only the top-level document has its "player" value
        // reordered. Inside that nested call order is PLAYER_KEY_ORDER, which ends the recursion
        // after one level.
        if (key == "player" && &order[0] == &KEY_ORDER[0]) out += ordered_text(value, PLAYER_KEY_ORDER);
        else out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    for (std::string_view key : order) {
        auto it = doc.find(key);
        if (it != doc.end()) put(std::string(key), *it);
    }
    // Without this pass a key missing from the order table would silently vanish from the file;
    // here it is merely written last, in sorted order.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (std::find(std::begin(order), std::end(order), it.key()) == std::end(order)) put(it.key(), it.value());
    out += '}';
    return out;
}

// Moves a file that cannot be used out of the way under a name that is no
// slot, so a later write never replaces what the player may still want.
void move_aside(const fs::path& file, std::string_view why) {
    std::error_code ec;
    fs::path target = file;
    target += ".unreadable";
    // Tries "world_5.json.unreadable", then "world_5.json.unreadable-1", "-2" and so on until a
    // name is free. None of them ends in ".json", so list_saves skips them.
    for (int k = 1; fs::exists(target, ec) && k < 1000; ++k) {
        target = file;
        target += ".unreadable-" + std::to_string(k);
    }
    fs::rename(file, target, ec);
    if (ec) engine::log_warn(engine::strf("[save] %s is %s and could not be moved aside", file.c_str(), std::string(why).c_str()));
    else engine::log_warn(engine::strf("[save] %s is %s; kept as %s", file.c_str(), std::string(why).c_str(), target.c_str()));
}

// Builds the "player" object that read_hero takes apart again; a field added here needs its
// counterpart there and a place in PLAYER_KEY_ORDER.
Json hero_json(const HeroRecord& h, const CraftState& crafted) {
    Json rec = Json::object();
    rec["pos"] = SaveRecords::vec3_record(h.pos);
    rec["fwd"] = SaveRecords::vec3_record(h.fwd);
    rec["health"] = h.health;
    rec["hunger"] = h.hunger;
    rec["well_fed"] = h.well_fed;
    rec["inventory"] = Contents::to_json(h.inventory);
    rec["tool_wear"] = SaveRecords::pack_counts(h.tool_wear);
    rec["weapon_ammo"] = SaveRecords::pack_counts(h.weapon_ammo);
    rec["armor_left"] = h.armor_left;
    // The three entries are positional: armor, light, torch. read_hero ignores the array unless it
    // has exactly three.
    rec["equip"] = Json::array({h.equip_armor, h.equip_light, h.torch_on});
    rec["hazmat_on"] = h.hazmat_on;
    rec["stats"] = h.stats.is_object() ? h.stats : Json::object();
    rec["hazmat_left"] = h.hazmat_left;
    rec["journal"] = h.journal;
    rec["slot_order"] = h.slot_order;
    rec["hotbar_pinned"] = h.hotbar_pinned;
    Json set = Json::object();
    // Object keys must be strings, so item 12 becomes "12": true. apply_save parses the key back
    // into a number.
    for (ItemId id : crafted.crafted_list()) set[std::to_string(id)] = true;
    rec["crafted"] = std::move(set);
    return rec;
}

// Only builds plain values and touches no hero, so it can run on an empty record. Fields that
// cannot be read get a default, and the two flags in HeroLoad tell load_hero whether the equipment
// and pins were really in the file.
HeroLoad read_hero(const Json& rec) {
    HeroLoad load;
    HeroRecord& h = load.record;
    const auto at = [&](const char* key) -> const Json& { return JsonRead::at(rec, key); };
    h.inventory = JsonRead::items(at("inventory"));
    h.health = JsonRead::real(at("health"), 20.0, 0.0, 20.0);
    h.hunger = JsonRead::real(at("hunger"), 20.0, 0.0, 20.0);
    h.stats = at("stats").is_object() ? at("stats") : Json::object();
    // A negative time left is raised to 0.
    h.well_fed = std::max(0.0, JsonRead::real(at("well_fed"), 0.0));
    h.tool_wear = SaveRecords::unpack_wear(at("tool_wear"));
    h.weapon_ammo = SaveRecords::unpack_ammo(at("weapon_ammo"));
    h.armor_left = JsonRead::real(at("armor_left"), 0.0, 0.0, Items::ARMOR_LIFE);
    const Json& equip = at("equip");
    if (equip.is_array() && equip.size() == 3) {
        // Set apart from the values because -1 in a slot can mean "nothing worn" as well as "not
        // in the file".
        load.with_equip = true;
        h.equip_armor = JsonRead::item_or_none(equip[0]);
        h.equip_light = JsonRead::item_or_none(equip[1]);
        h.torch_on = JsonRead::flag(equip[2], false);
    }
    h.hazmat_on = JsonRead::flag(at("hazmat_on"), false);
    h.hazmat_left = std::max(0.0, JsonRead::real(at("hazmat_left"), 0.0));
    for (const Json& line : JsonRead::array(at("journal")))
        if (line.is_string()) h.journal.push_back(line.get<std::string>());
    for (const Json& v : JsonRead::array(at("slot_order"))) {
        const int id = JsonRead::item_or_none(v);
        // A repeated id keeps its first place: valid ids 7, 3, 7 leave 7, 3. Ids of 0 or below are
        // dropped.
        if (id > 0 && std::find(h.slot_order.begin(), h.slot_order.end(), id) == h.slot_order.end())
            h.slot_order.push_back(id);
    }
    const Json& pins = at("hotbar_pinned");
    // The size must match exactly, as hotbar_pinned is already nine long and is filled by index
    // below.
    if (pins.is_array() && pins.size() == size_t(HeroRecord::PIN_ENTRIES)) {
        load.with_pins = true;
        for (size_t k = 0; k < pins.size(); ++k) h.hotbar_pinned[k] = JsonRead::item_or_none(pins[k]);
    }
    // An unreadable vector leaves the record's zero, which stands for no place or no facing.
    if (const auto pos = JsonRead::vec3(at("pos"))) h.pos = *pos;
    if (const auto fwd = JsonRead::vec3(at("fwd"))) h.fwd = *fwd;
    return load;
}

// Keeps whole numbers from 0 to PLANETS - 1 and merges repeats: [0, 2.5, 6, 2, 2] gives {0, 2}.
std::set<int> planet_set(const Json& list) {
    std::set<int> out;
    for (const Json& v : JsonRead::array(list)) {
        if (!JsonRead::number(v)) continue;
        const double d = v.get<double>();
        // The range is tested on the double before the cast, since converting an out-of-range
        // double to int is undefined.
        if (d >= 0 && d < Save::PLANETS && std::trunc(d) == d) out.insert(int(d));
    }
    return out;
}

// An edit of the planet in play inside its city square, for older files
// whose city was not yet generated: the edit would cut into the new city.
bool in_city(World& world, int face, int ci, int cj, int cell) {
    // A cell number is column * LAYERS + layer. Dividing drops the layer, so an edit at any height
    // over the city counts. The column then splits into a place within the chunk: if CHUNK were
    // 16, column 35 would be lx 3, lj 2.
    const int col = cell / Geom::LAYERS;
    const int lx = col % Geom::CHUNK;
    const int lj = col / Geom::CHUNK;
    const int i = ci * Geom::CHUNK + lx;
    const int j = cj * Geom::CHUNK + lj;
    // Must come before direction(), which is given the face as read from the journal.
    if (!Geom::valid_face(face)) return false;
    // The added 0.5 asks about the middle of the column instead of its corner.
    return world.terrain().city_local(Geom::direction(face, i + 0.5, j + 0.5)).has_value();
}

// Null when there is no world, no sky part or no sky yet, so saving and loading need just one
// test.
Sky* sky_of(World* world) {
    SkyPart* part = world ? world->part<SkyPart>() : nullptr;
    return part ? part->sky() : nullptr;
}

// Null under the same conditions as sky_of, for the houses part.
HouseLife* house_life_of(World* world) {
    HousesPart* part = world ? world->part<HousesPart>() : nullptr;
    return part ? part->house_life() : nullptr;
}

// Drops the city edits of the planet in play; true when any was dropped.
bool drop_city_edits(World& world) {
    if (!world.terrain().city_site().present) return false;
    // Works on a JSON copy of the whole journal; the journal itself changes only through load_json
    // at the end, and not at all when no edit is dropped.
    Json all = world.blocks().journal().to_json();
    auto it = all.find(world.planet_name());
    if (it == all.end() || !it->is_array()) return false;
    Json kept = Json::array();
    bool dropped = false;
    const Json& flat = *it;
    // The list is flat, five numbers to an edit: face, two chunk indices, cell and a fifth that is
    // carried along unread. Ten numbers are two edits; a tail shorter than five is not read.
    for (size_t e = 0; e + 5 <= flat.size(); e += 5) {
        const int face = flat[e].get<int>(), ci = flat[e + 1].get<int>(), cj = flat[e + 2].get<int>();
        const int cell = flat[e + 3].get<int>();
        if (in_city(world, face, ci, cj, cell)) {
            dropped = true;
            continue;
        }
        for (size_t k = 0; k < 5; ++k) kept.push_back(flat[e + k]);
    }
    if (!dropped) return false;
    *it = std::move(kept);
    // Loads all planets' lists back, not just the filtered one, so the edits of other planets are
    // in what the journal receives.
    world.blocks().journal().load_json(all);
    return true;
}

}  // namespace

Save::Save(fs::path user_dir) : _dir(std::move(user_dir)) {}

double Save::_now() const {
    // A set unix_now replaces the clock, which makes slot names and saved_at predictable.
    if (unix_now) return unix_now();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

fs::path Save::_user_dir() const {
    // Looks the folder up at first use and keeps it; _dir is mutable because const methods come
    // through here.
    if (_dir.empty()) _dir = engine::user_data_dir();
    return _dir;
}

fs::path Save::folder() const { return _user_dir() / std::string(FOLDER); }

fs::path Save::slot_path(std::string_view slot) const {
    // An empty path is the sign for a refused name. Callers that take a slot from outside test for
    // it before touching the disk.
    if (!plain_slot(slot)) return {};
    return folder() / (std::string(slot) + ".json");
}

// ---------------------------------------------------------------- slots

void Save::_migrate_old_single() {
    // Runs at every listing, so a step that fails and leaves the old file in place is simply tried
    // again next time. Once the file is gone the first test ends the call.
    const fs::path old = _user_dir() / std::string(OLD_SINGLE);
    std::error_code ec;
    if (!fs::exists(old, ec)) return;
    const std::optional<std::string> text = engine::read_file(old);
    if (!text) return;
    fs::create_directories(folder(), ec);
    std::optional<Json> doc = JsonRead::parse(*text);
    if (!doc || !doc->is_object()) {
        // Not a world we can read, but perhaps one the player can rescue.
        move_aside(old, "no save document");
        return;
    }
    // One clock reading serves both values: at 1000.7 saved_at is 1000.7 and the slot world_1000,
    // or world_1001 if that file exists.
    const double now = _now();
    (*doc)["world_name"] = std::string(OLD_WORLD);
    (*doc)["saved_at"] = now;
    // Never over a slot started in the same second.
    int64_t second = int64_t(std::floor(now));
    while (fs::exists(slot_path("world_" + std::to_string(second)), ec)) ++second;
    const std::string slot = "world_" + std::to_string(second);
    if (!write_slot(slot, *doc)) return;  // the old file stays for the next listing
    // Removed only once the slot reads back as the same document.
    const std::optional<std::string> back = engine::read_file(slot_path(slot));
    // Compares parsed documents, not bytes, because write_slot may lay the keys out in another
    // order than the old file did.
    const std::optional<Json> back_doc = back ? JsonRead::parse(*back) : std::nullopt;
    if (back_doc && *back_doc == *doc) fs::remove(old, ec);
}

std::vector<SaveMeta> Save::list_saves() {
    // Comes first so that a world from the old single file already shows in this listing.
    _migrate_old_single();
    std::vector<SaveMeta> out;
    std::error_code ec;
    // On a first run the folder does not exist yet, and opening the iterator would fail.
    fs::create_directories(folder(), ec);
    fs::directory_iterator it(folder(), ec), end;
    if (ec) return out;
    for (; it != end; it.increment(ec)) {
        // An error midway ends the walk but keeps the slots already read.
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code ec2;
        if (entry.is_directory(ec2)) continue;
        const std::string name = engine::path_to_utf8(entry.path().filename());
        // The name needs at least one character before ".json", so a file called just ".json" is
        // no slot.
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        const std::optional<std::string> text = engine::read_file(entry.path());
        if (!text) continue;
        const std::optional<Json> doc = JsonRead::parse(*text);
        if (!doc || !doc->is_object()) continue;
        SaveMeta meta;
        meta.slot = name.substr(0, name.size() - 5);
        meta.name = JsonRead::text(JsonRead::at(*doc, "world_name"), UNNAMED);
        meta.planet = int(JsonRead::whole(JsonRead::at(*doc, "planet"), 0, 0, PLANETS - 1));
        meta.saved_at = JsonRead::real(JsonRead::at(*doc, "saved_at"), 0.0);
        out.push_back(std::move(meta));
    }
    // Equal times fall back to the slot name, because directory order is unspecified and read_save
    // relies on the first entry being the newest.
    std::sort(out.begin(), out.end(), [](const SaveMeta& a, const SaveMeta& b) {
        if (a.saved_at != b.saved_at) return a.saved_at > b.saved_at;
        return a.slot > b.slot;
    });
    return out;
}

std::string Save::new_slot(std::string_view world_name) {
    // The fraction is cut off: at 1000.7 the slot is world_1000.
    current_slot = "world_" + std::to_string(int64_t(std::floor(_now())));
    // world_name may be a view of current_name itself, as in the call from save_game; trim copies
    // the text before the assignment overwrites it.
    current_name = trim(world_name);
    if (current_name.empty()) current_name = std::string(NEW_WORLD);
    return current_slot;
}

void Save::delete_slot(std::string_view slot) {
    const fs::path file = slot_path(slot);
    // A refused name is ignored, and a missing file counts as deleted; no result is reported.
    if (file.empty()) return;
    std::error_code ec;
    fs::remove(file, ec);
}

void Save::delete_save() {
    // Since current_slot is kept, a later save_game writes the file anew under the same name.
    if (!current_slot.empty()) delete_slot(current_slot);
}

// Both failures leave their reason in _last_error, and success clears it, so last_error always
// speaks of the latest write.
bool Save::write_slot(std::string_view slot, const Json& doc) {
    const fs::path file = slot_path(slot);
    if (file.empty()) {
        _last_error = "bad slot name";
        return false;
    }
    if (!engine::write_file_atomic(file, ordered_text(doc, KEY_ORDER))) {
        _last_error = "cannot write " + engine::path_to_utf8(file);
        return false;
    }
    _last_error.clear();
    return true;
}

engine::Json Save::read_save() {
    // With no slot chosen, continues the newest world and makes it current, so the next save goes
    // back into the same file. With no slots at all nothing becomes current.
    if (current_slot.empty()) {
        const std::vector<SaveMeta> slots = list_saves();
        if (slots.empty()) return Json::object();
        current_slot = slots.front().slot;
        current_name = slots.front().name;
    }
    const fs::path file = slot_path(current_slot);
    std::error_code ec;
    // A freshly started slot has no file yet; the empty object makes apply_save return false and
    // leave the scene as built.
    if (file.empty() || !fs::exists(file, ec)) return Json::object();
    const std::optional<std::string> text = engine::read_file(file);
    if (!text) return Json::object();
    std::optional<Json> doc = JsonRead::parse(*text);
    if (!doc || !doc->is_object()) {
        // The world then starts afresh under this slot: keep the old bytes.
        move_aside(file, "not a save document");
        return Json::object();
    }
    // Moves the document out of the optional, which spares a deep copy of a possibly large world.
    return std::move(*doc);
}

// ---------------------------------------------------------------- writing

engine::Json Save::build_document(World* world, SaveHero* hero, SolarSystem* system, engine::Node* ship) {
    // Each of the four pointers may be null. Its keys are still written with empty or default
    // values, except "ship", which is left out.
    Json doc = Json::object();
    doc["version"] = WORLD_VERSION;
    // Clamped so that the index written here is one that apply_save accepts.
    doc["planet"] = system ? std::clamp(system->active, 0, PLANETS - 1) : 0;
    Json discovered = Json::array(), observatories = Json::array();
    if (system) {
        for (int p : system->discovered)
            if (p >= 0 && p < PLANETS) discovered.push_back(p);
        for (int p : system->has_observatory)
            if (p >= 0 && p < PLANETS) observatories.push_back(p);
    }
    doc["discovered"] = std::move(discovered);
    doc["observatories"] = std::move(observatories);
    Sky* sky = sky_of(world);
    doc["time_of_day"] = sky ? sky->time_of_day : 0.3;
    doc["night_day"] = sky ? sky->day : 0;

    // Stands in for a missing hero. It must live as long as the reference below, so it cannot be a
    // temporary inside the condition.
    CraftState none;
    const CraftState& crafted = hero ? hero->crafted_set() : none;
    doc["player"] = hero ? hero_json(hero->save_hero(), crafted) : Json::object();

    doc["props"] = SaveRecords::capture_props(world);
    doc["potatoes"] = SaveRecords::capture_potatoes(world);
    doc["saplings"] = SaveRecords::capture_saplings(world);
    doc["pods"] = SaveRecords::capture_pods(world);
    doc["lamps"] = SaveRecords::capture_lamps(world);
    doc["corpses"] = SaveRecords::capture_corpses(world);
    doc["edits"] = world ? SaveRecords::pack_journal(world->blocks().journal()) : Json::object();
    // The crafted set is written twice: as this list and as an object inside "player". On loading,
    // the object wins when present.
    doc["crafted"] = crafted.crafted_list();

    Json others = Json::object(), cleared = Json::array(), stones = Json::object(), wild = Json::object(),
         looted = Json::array();
    if (world) {
        // JSON keys are strings, so planet 3 is stored under "3"; apply_save parses it back.
        for (const auto& [index, record] : world->planet_store) others[std::to_string(index)] = record;
        for (const std::string& name : world->derelict_cleared) cleared.push_back(name);
        for (const auto& [key, t] : world->stone_regions) stones[key] = t;
        for (const auto& [key, day] : world->wild_days) wild[key] = day;
        for (const std::string& key : world->ruin_looted) looted.push_back(key);
    }
    doc["other_planets"] = std::move(others);
    doc["derelict_cleared"] = std::move(cleared);
    doc["stone_regions"] = std::move(stones);
    doc["wild_days"] = std::move(wild);
    doc["ruin_looted"] = std::move(looted);
    HouseLife* houses = house_life_of(world);
    doc["house_life"] = houses ? houses->to_dict() : Json::object();
    doc["mush_picked"] = SaveRecords::capture_mushrooms(world);
    doc["hatched"] = SaveRecords::capture_hatched(world);

    // The ship handed in goes first; the hero's own is asked for only without one.
    engine::Node* own = ship ? ship : hero ? hero->own_ship() : nullptr;
    // A ship queued for deletion still has a valid pointer but is about to go; saving it would
    // bring it back on loading.
    if (own && !own->is_queued_for_deletion()) {
        // In double precision where the ship keeps it: a node's float place
        // is a few tenths of a millimetre off this far from the centre.
        glm::dvec3 at(0.0);
        if (auto* flier = dynamic_cast<SolarShip*>(own)) at = flier->ship_position();
        else if (auto* n3 = dynamic_cast<engine::Node3D*>(own)) at = glm::dvec3(n3->global_position());
        else if (hero) at = hero->own_ship_position();
        // Records the same planet index as the document, which apply_save compares before it makes
        // the ship.
        doc["ship"] = Json{{"pos", SaveRecords::vec3_record(at)}, {"planet", doc["planet"]}};
    }
    doc["world_name"] = current_name;
    // Without a hero the values last loaded or chosen are written, so they survive the save.
    doc["hero"] = Json{{"skin", hero ? hero->hero_skin_code() : current_hero},
                       {"name", hero ? hero->hero_display_name() : current_hero_name}};
    doc["saved_at"] = _now();
    return doc;
}

bool Save::save_game(engine::Node* world_node, engine::Node* player, engine::Node* system_node, engine::Node* ship) {
    World* world = dynamic_cast<World*>(world_node);
    // SaveHero is no Node, so this is a cast across to another base of the same object. A null or
    // unfitting node gives null, which build_document accepts.
    SaveHero* hero = dynamic_cast<SaveHero*>(player);
    SolarSystem* system = dynamic_cast<SolarSystem*>(system_node);
    // Must precede build_document: new_slot trims current_name or fills in the default, and the
    // document records that name.
    if (current_slot.empty()) new_slot(current_name);
    Json doc = build_document(world, hero, system, ship);
    return write_slot(current_slot, doc);
}

// ---------------------------------------------------------------- loading

bool Save::apply_save(const engine::Json& data, engine::Node* world_node, engine::Node* player,
                      engine::Node* system_node) {
    // This test and the one for the world come before the first assignment, so a false result
    // leaves everything as it was.
    if (!data.is_object() || data.empty()) return false;
    World* world = dynamic_cast<World*>(world_node);
    SaveHero* hero = dynamic_cast<SaveHero*>(player);
    SolarSystem* system = dynamic_cast<SolarSystem*>(system_node);
    if (!world) return false;
    const auto at = [&](const char* key) -> const Json& { return JsonRead::at(data, key); };

    // 1-2. Names.
    if (at("world_name").is_string()) current_name = at("world_name").get<std::string>();
    const Json& hero_rec = at("hero");
    if (hero_rec.is_object() && !hero_rec.empty()) {
        current_hero = int(JsonRead::whole(JsonRead::at(hero_rec, "skin"), -1, -1, 1 << 20));
        current_hero_name = JsonRead::text(JsonRead::at(hero_rec, "name"), "");
    } else {
        // Resets what an earlier world may have left here, as the current_* values outlive scenes.
        current_hero = -1;
        current_hero_name.clear();
    }
    if (hero) hero->take_hero(current_hero, current_hero_name);

    // 3-11. The World's tables, all before the planet loads.
    SaveRecords::unpack_journal(world->blocks().journal(), at("edits"));
    world->planet_store.clear();
    for (const auto& [key, record] : JsonRead::object(at("other_planets")).items()) {
        const Json k = JsonRead::parse(key).value_or(Json());
        // Keys that are no integer, such as "abc" or "2.5", are skipped, and so are records that
        // are no objects.
        if (!k.is_number_integer() || !record.is_object()) continue;
        const int64_t index = k.get<int64_t>();
        if (index >= 0 && index < PLANETS) world->planet_store[int(index)] = record;
    }
    world->derelict_cleared.clear();
    for (const Json& name : JsonRead::array(at("derelict_cleared")))
        if (name.is_string()) world->derelict_cleared.insert(name.get<std::string>());
    // The bounds are half the int64_t range, so that subtracting one such day from another cannot
    // overflow.
    for (const auto& [key, day] : JsonRead::object(at("wild_days")).items())
        if (JsonRead::number(day)) world->wild_days[key] = JsonRead::whole(day, 0, INT64_MIN / 2, INT64_MAX / 2);
    for (const auto& [key, t] : JsonRead::object(at("stone_regions")).items())
        if (JsonRead::number(t)) world->stone_regions[key] = JsonRead::real(t, 0.0);
    world->ruin_looted.clear();
    for (const Json& key : JsonRead::array(at("ruin_looted")))
        if (key.is_string()) world->ruin_looted.insert(key.get<std::string>());
    SaveRecords::restore_mushrooms(world, at("mush_picked"));
    // Null exactly when hero is null, which is why the later block under if (hero) may use it
    // untested.
    CraftState* crafted = hero ? &hero->crafted_set() : nullptr;
    if (crafted) {
        crafted->clear();
        for (const Json& v : JsonRead::array(at("crafted"))) {
            const int id = JsonRead::item_or_none(v);
            if (id > 0) crafted->mark_crafted(id);
        }
    }

    // 12. The planet: a planet index outside the table loads the first one.
    const int planet = int(JsonRead::whole(at("planet"), 0, INT32_MIN, INT32_MAX));
    const int active = planet >= 0 && planet < PLANETS ? planet : 0;
    if (system) {
        // A file without the list still knows planet 0, while a list that is present is taken as
        // it is, even if empty.
        system->discovered = at("discovered").is_array() ? planet_set(at("discovered")) : std::set<int>{0};
        system->has_observatory = planet_set(at("observatories"));
        system->active = active;
        system->selected = -1;
        // Without a system no planet is loaded here, and the steps below apply to the one the
        // world already has.
        world->load_planet(PlanetTable::profile_of(active));
    }

    // 13-14. The hatched chickens come after the planet load, which empties
    // the animal registers that own them (they would be freed at once).
    SaveRecords::restore_hatched(world, at("hatched"));
    SaveRecords::restore_pods(world, at("pods"));
    world->wreck_placed = true;

    // 15. Older files: their city-square edits would cut into the city.
    const int version = int(JsonRead::whole(at("version"), 1, INT32_MIN, INT32_MAX));
    if (version < WORLD_VERSION && drop_city_edits(*world)) {
        // Needed only when edits were dropped: chunks that already hold them must go, and the
        // queues are then built anew.
        world->pipeline().free_all_chunks();
        world->pipeline().set_player_chunk(ChunkPipeline::NO_CHUNK);
        world->pipeline().rebuild_queues();
    }

    // 16. The clock.
    if (Sky* sky = sky_of(world)) {
        sky->time_of_day = JsonRead::real(at("time_of_day"), 0.3, 0.0, 1.0);
        // The time is a fraction of a day in [0, 1), so a stored 1.0 is the start of the cycle,
        // 0.0.
        if (sky->time_of_day >= 1.0) sky->time_of_day = 0.0;
        // A file without the day keeps the sky's present one.
        sky->day = JsonRead::whole(at("night_day"), sky->day, 0, INT64_MAX / 2);
        // A step of zero length, taken only after both time and day are set.
        sky->advance(0.0);
    }

    // 17-18. The hero, then the crafted set its record carries.
    const Json& player_rec = JsonRead::object(at("player"));
    const HeroLoad load = read_hero(player_rec);
    if (hero) {
        hero->load_hero(load);
        const Json& set = JsonRead::at(player_rec, "crafted");
        // Replaces the set filled from the top-level list; if the record has no such object, that
        // list stands.
        if (set.is_object()) {
            crafted->clear();
            for (const auto& [key, on] : set.items()) {
                // Only the key counts: "12" marks item 12 whatever its value is.
                const int id = JsonRead::item_or_none(JsonRead::parse(key).value_or(Json()));
                if (id > 0) crafted->mark_crafted(id);
            }
        }
    }

    // 19-20. Objects of the planet in play, then house life.
    SaveRecords::restore_props(world, at("props"));
    SaveRecords::restore_potatoes(world, at("potatoes"));
    SaveRecords::restore_saplings(world, at("saplings"));
    SaveRecords::restore_lamps(world, at("lamps"));
    SaveRecords::restore_corpses(world, at("corpses"));
    if (HouseLife* houses = house_life_of(world)) houses->from_dict(JsonRead::object(at("house_life")));

    // 21. The ship, only on the planet it was left on.
    const Json& ship = at("ship");
    if (hero && ship.is_object()) {
        const std::optional<glm::dvec3> pos = JsonRead::vec3(JsonRead::at(ship, "pos"));
        const int64_t ship_planet = JsonRead::whole(JsonRead::at(ship, "planet"), 0, INT32_MIN, INT32_MAX);
        // A ship left on planet 2 is not made when the document's planet is 4, since its position
        // would mean nothing there.
        if (pos && ship_planet == planet) hero->make_ship(*pos);
    }

    // 22-23. Position: a zero vector is no place on a planet.
    if (hero) {
        // Read again from the record because the optional tells a missing position from a zero
        // one.
        const std::optional<glm::dvec3> pos = JsonRead::vec3(JsonRead::at(player_rec, "pos"));
        if (pos && glm::dot(*pos, *pos) > 1.0) hero->move_to(*pos);
        // The way the hero looked when saved; move_to took one from the up.
        const std::optional<glm::dvec3> fwd = JsonRead::vec3(JsonRead::at(player_rec, "fwd"));
        // The limit is on the squared length, so a facing shorter than about 0.001 counts as none.
        if (pos && fwd && glm::dot(*fwd, *fwd) > 1e-6) hero->turn_to(*fwd);
        // Comes last, when the bag, the pins and the crafted set are all in place.
        hero->refresh_belt();
    }
    return true;
}
