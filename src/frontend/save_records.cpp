/*
 * Turns the objects under a World into JSON records and builds them again from such records. The
 * capture functions gather children by type, or ask the trees or creatures part, and write one
 * list or table per kind; the matching restore function reads the same keys or row positions, so
 * both sides of a pair have to change together. collect_planet and restore_planet bundle six of
 * the kinds, while hatched chickens and picked mushrooms are captured and restored by separate
 * calls. The last functions pack the edit journal and the per-item counts, and filter them on the
 * way back in.
 */
#include "frontend/save_records.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/chicken.h"
#include "creatures/creatures_part.h"
#include "frontend/json_read.h"
#include "items/corpse.h"
#include "items/items.h"
#include "items/potato_plant.h"
#include "planet/edit_journal.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

using engine::Json;

// Matches by dynamic_cast, so classes derived from T are found as well. The pointers are borrowed:
// the World keeps its children, and the list is meant for use right away.
template <class T>
std::vector<T*> children_of(World* world) {
    std::vector<T*> out;
    if (!world) return out;
    for (engine::Node* c : world->children())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

// Writes the position and the three columns of the basis under separate keys, which read_pos and
// read_basis look up one by one.
void put_transform(Json& rec, const glm::dvec3& pos, const glm::dmat3& basis) {
    rec["pos"] = SaveRecords::vec3_record(pos);
    rec["bx"] = SaveRecords::vec3_record(basis[0]);
    rec["by"] = SaveRecords::vec3_record(basis[1]);
    rec["bz"] = SaveRecords::vec3_record(basis[2]);
}

// A record without a readable position ends up at the origin. Lamps and hatched chickens don't go
// through here, because they skip such a record instead.
glm::dvec3 read_pos(const Json& rec) { return JsonRead::vec3_or(JsonRead::at(rec, "pos"), glm::dvec3(0.0)); }

// Each column falls back to its own unit axis, so a record with no basis at all gives the identity
// rather than a zero matrix.
glm::dmat3 read_basis(const Json& rec) {
    glm::dmat3 b(1.0);
    b[0] = JsonRead::vec3_or(JsonRead::at(rec, "bx"), glm::dvec3(1.0, 0.0, 0.0));
    b[1] = JsonRead::vec3_or(JsonRead::at(rec, "by"), glm::dvec3(0.0, 1.0, 0.0));
    b[2] = JsonRead::vec3_or(JsonRead::at(rec, "bz"), glm::dvec3(0.0, 0.0, 1.0));
    return b;
}

}  // namespace

Json SaveRecords::vec3_record(const glm::dvec3& v) { return Json::array({v.x, v.y, v.z}); }

// Builds the axes from the direction away from the origin. For pos (100, 0, 0), up is (1, 0, 0),
// ref is the y axis, east comes out as (0, 0, -1) and the third column as (0, -1, 0).
glm::dmat3 SaveRecords::upright_basis(const glm::dvec3& pos) {
    const double len = glm::length(pos);
    // At the origin there is no direction to normalize, so y stands in and the division by zero is
    // avoided.
    const glm::dvec3 up = len > 1e-9 ? pos / len : glm::dvec3(0.0, 1.0, 0.0);
    // The cross product below shrinks to zero when ref and up are parallel. Near the poles, where
    // up.y is beyond 0.95 either way, the x axis is used instead.
    const glm::dvec3 ref = std::abs(up.y) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    return glm::dmat3(east, up, glm::cross(east, up));
}

Json SaveRecords::cell_record(const BlockCell& cell) {
    // No cell: a negative face (props) or the empty record (older objects).
    if (cell.face < 0 || cell == BlockCell{}) return Json::object();
    return Json{{"face", cell.face}, {"i", cell.i}, {"j", cell.j}, {"y", cell.y}};
}

// A partly filled object still counts as a cell: {"face": 2} reads as face 2 with i, j and y at 0.
// Callers assign only when there is a result, so an empty record leaves the new object's own field
// as it was.
std::optional<BlockCell> SaveRecords::read_cell(const Json& v) {
    if (!v.is_object() || v.empty()) return std::nullopt;
    auto part = [&](const char* key) { return int(JsonRead::whole(JsonRead::at(v, key), 0, INT32_MIN, INT32_MAX)); };
    return BlockCell{part("face"), part("i"), part("j"), part("y")};
}

// ---------------------------------------------------------------- capture

Json SaveRecords::capture_props(World* world) {
    Json list = Json::array();
    for (PlacedProp* p : children_of<PlacedProp>(world)) {
        Json rec = Json::object();
        rec["item"] = p->item;
        put_transform(rec, p->position, p->basis);
        rec["open"] = p->open;
        rec["mount"] = vec3_record(p->wire_mount);
        rec["bio"] = Contents::to_json(p->bio);
        rec["support"] = cell_record(p->support);
        rec["cell"] = cell_record(p->cell);
        rec["charge"] = p->stored_charge;
        Json smelt = Json::array();
        // Each job is a bare row of output item, count, time left and total time. restore_props
        // reads them by index, so the order is part of the format.
        for (const PlacedProp::SmeltJob& j : p->smelt_jobs) smelt.push_back(Json::array({j.out, j.count, j.left, j.total}));
        rec["smelt"] = std::move(smelt);
        list.push_back(std::move(rec));
    }
    return list;
}

Json SaveRecords::capture_pods(World* world) {
    Json list = Json::array();
    for (Pod* p : children_of<Pod>(world)) {
        Json rec = Json::object();
        put_transform(rec, p->position, p->basis);
        rec["bio"] = Contents::to_json(p->bio);
        list.push_back(std::move(rec));
    }
    return list;
}

Json SaveRecords::capture_potatoes(World* world) {
    Json list = Json::array();
    for (PotatoPlant* p : children_of<PotatoPlant>(world)) {
        // No basis is stored, since restore_potatoes works it out from the position. The support
        // and the cell are optional here, and an absent one is written as {}, which read_cell
        // turns back into nothing.
        list.push_back(Json{{"pos", vec3_record(p->object_position())},
                            {"grow_left", p->grow_left()},
                            {"wild", p->wild},
                            {"support", p->support ? cell_record(*p->support) : Json::object()},
                            {"cell", p->cell ? cell_record(*p->cell) : Json::object()}});
    }
    return list;
}

Json SaveRecords::capture_saplings(World* world) {
    Json list = Json::array();
    const TreesPart* trees = world ? world->part<TreesPart>() : nullptr;
    if (!trees) return list;
    for (const TreesPart::SaplingRecord& r : trees->saplings()) {
        if (!r.node || r.gone) continue;  // its marker was dug up: the sapling is gone
        // The cell is written flat under "f", not as a cell_record, so read_cell doesn't fit these
        // records and a cell of all zeros is still written in full.
        list.push_back(Json{{"f", r.cell.face}, {"i", r.cell.i}, {"j", r.cell.j}, {"y", r.cell.y}, {"left", r.left}});
    }
    return list;
}

Json SaveRecords::capture_lamps(World* world) {
    Json list = Json::array();
    // A lamp is just its position as a bare array, with no object around it. Lamps already queued
    // for deletion are still among the children and have to be left out, or they would come back
    // on restore.
    for (PlacedLamp* l : children_of<PlacedLamp>(world))
        if (!l->is_queued_for_deletion()) list.push_back(vec3_record(l->position));
    return list;
}

Json SaveRecords::capture_corpses(World* world) {
    Json list = Json::array();
    for (Corpse* c : children_of<Corpse>(world)) {
        // A corpse is worth a record only while it holds loot and has not risen.
        if (c->loot.empty() || c->risen) continue;
        Json rec = Json::object();
        put_transform(rec, c->position, c->basis);
        rec["loot"] = Contents::to_json(c->loot);
        rec["who"] = c->owner_name;
        rec["t"] = c->died_unix;
        rec["why"] = c->cause;
        list.push_back(std::move(rec));
    }
    return list;
}

Json SaveRecords::capture_hatched(World* world) {
    Json list = Json::array();
    // Unlike the mushrooms below, the chickens are asked for only while the World is inside the
    // tree; otherwise the list stays empty.
    CreaturesPart* creatures = world && world->is_inside_tree() ? world->part<CreaturesPart>() : nullptr;
    if (!creatures) return list;
    for (const Chicken* c : creatures->animals().chickens()) {
        if (!c->hatched || c->removed() || c->mob_dead()) continue;
        const glm::dvec3 p = c->position();
        // A row of seven values read back by position: x, y, z, chick, age, rooster, coat. A new
        // value belongs at the end, because restore_hatched accepts longer rows and ignores the
        // rest.
        list.push_back(Json::array({p.x, p.y, p.z, c->chick, c->age, c->rooster, c->coat}));
    }
    return list;
}

// Capturing also changes the live table: entries are pruned against today's day first, so only
// what survives that is written.
Json SaveRecords::capture_mushrooms(World* world) {
    Json table = Json::object();
    CreaturesPart* creatures = world ? world->part<CreaturesPart>() : nullptr;
    if (!creatures) return table;
    WildMushrooms& wild = creatures->animals().mushrooms();
    wild.prune_mush_picked(creatures->today());
    for (const auto& [key, day] : wild.mush_picked) table[key] = day;
    return table;
}

// ---------------------------------------------------------------- restore

void SaveRecords::restore_pods(World* world, const Json& list) {
    if (!world) return;
    for (const Json& rec : JsonRead::array(list)) {
        // What it held, and nothing else: the two rations a new pod loads
        // are gone unless the record holds them.
        auto made = std::make_unique<Pod>();
        made->world = world;
        // These fields are set before add_child, so the pod already has its restored contents when
        // it joins the World.
        made->fresh = false;
        made->bio = JsonRead::items(JsonRead::at(rec, "bio"));
        // Ownership moves to the World here. The pointer that comes back is to the same object,
        // which is why the static_cast to Pod holds.
        auto* pod = static_cast<Pod*>(world->add_child(std::move(made)));
        pod->set_object_transform(read_pos(rec), read_basis(rec));
        pod->open_lid();
    }
}

// Builds each prop in steps: transform, setup for the item, then the saved state on top. The
// smelting check and the choice of open state both read prop->item, so they have to come after
// setup.
void SaveRecords::restore_props(World* world, const Json& list) {
    if (!world) return;
    for (const Json& rec : JsonRead::array(list)) {
        auto* prop = world->make_child<PlacedProp>();
        prop->set_object_transform(read_pos(rec), read_basis(rec));
        if (const auto mount = JsonRead::vec3(JsonRead::at(rec, "mount"))) prop->wire_mount = *mount;
        prop->setup(int(JsonRead::whole(JsonRead::at(rec, "item"), 0, 0, INT32_MAX)));
        if (const auto c = read_cell(JsonRead::at(rec, "support"))) prop->support = *c;
        if (const auto c = read_cell(JsonRead::at(rec, "cell"))) prop->cell = *c;
        for (const auto& [id, n] : JsonRead::items(JsonRead::at(rec, "bio"))) Contents::add(prop->bio, id, n);
        // A negative charge is raised to 0.
        prop->stored_charge = std::max(0.0, JsonRead::real(JsonRead::at(rec, "charge"), 0.0));
        for (const Json& row : JsonRead::array(JsonRead::at(rec, "smelt"))) {
            // Whether the prop smelts doesn't depend on the row, so one failed check ends the loop
            // for all of them.
            if (!PropKinds::offers_smelting(prop->item)) break;
            if (!row.is_array() || row.size() != 4) continue;
            // All four entries must be numbers before any is used. Otherwise a row with text for
            // its time left would pass with the fallback value.
            bool numbers = true;
            for (const Json& v : row) numbers = numbers && JsonRead::number(v).has_value();
            if (!numbers) continue;
            const int out = JsonRead::item_or_none(row[0]);
            const int count = int(JsonRead::whole(row[1], 0, 0, JsonRead::COUNT_MAX));
            const double total = std::max(0.0, JsonRead::real(row[3], 0.0));
            if (out < 0 || count <= 0) continue;
            // back() is the new job only if start_smelt accepted it, hence the condition. The time
            // left is then put between 0 and total: a row with 12 left of 10 resumes with 10.
            if (prop->start_smelt(out, count, total))
                prop->smelt_jobs.back().left = std::clamp(JsonRead::real(row[2], total), 0.0, total);
        }
        // Restored as a state, not a use: a use would ask the owner and the network.
        if (JsonRead::flag(JsonRead::at(rec, "open"), false))
            prop->apply_net_state(prop->item == ItemIds::POWER_SWITCH ? "sw" : "door", 1);
    }
}

void SaveRecords::restore_potatoes(World* world, const Json& list) {
    if (!world) return;
    for (const Json& rec : JsonRead::array(list)) {
        auto* potato = world->make_child<PotatoPlant>();
        potato->world = world;
        const glm::dvec3 pos = read_pos(rec);
        // The plant always stands along the local up at its position, whatever way it was turned
        // when captured.
        potato->set_object_transform(pos, upright_basis(pos));
        potato->set_grow_left(std::max(0.0, JsonRead::real(JsonRead::at(rec, "grow_left"), 0.0)));
        potato->wild = JsonRead::flag(JsonRead::at(rec, "wild"), false);
        if (const auto c = read_cell(JsonRead::at(rec, "support"))) potato->support = *c;
        if (const auto c = read_cell(JsonRead::at(rec, "cell"))) potato->cell = *c;
    }
}

void SaveRecords::restore_saplings(World* world, const Json& list) {
    TreesPart* trees = world ? world->part<TreesPart>() : nullptr;
    if (!trees) return;
    for (const Json& rec : JsonRead::array(list)) {
        auto part = [&](const char* key) { return int(JsonRead::whole(JsonRead::at(rec, key), 0, INT32_MIN, INT32_MAX)); };
        // A cell that is loaded and not air refuses it; a negative time draws a fresh one.
        trees->plant_sapling(part("f"), part("i"), part("j"), part("y"),
                             JsonRead::real(JsonRead::at(rec, "left"), TreesPart::DEFAULT_LEFT));
    }
}

void SaveRecords::restore_lamps(World* world, const Json& list) {
    if (!world) return;
    for (const Json& rec : JsonRead::array(list)) {
        const std::optional<glm::dvec3> pos = JsonRead::vec3(rec);
        // A lamp is nothing but its position, so an unreadable one is dropped and not placed at
        // the origin.
        if (!pos) continue;
        auto* lamp = world->make_child<PlacedLamp>();
        lamp->set_object_transform(*pos, upright_basis(*pos));
    }
}

void SaveRecords::restore_corpses(World* world, const Json& list) {
    if (!world) return;
    for (const Json& rec : JsonRead::array(list)) {
        // Skipped outright, since the defaults would otherwise leave a nameless corpse at the
        // origin.
        if (!rec.is_object()) continue;
        auto grave = std::make_unique<Corpse>();
        grave->world = world;
        // Name, time and cause are filled in before add_child; the transform and the loot follow
        // once the corpse is in the World.
        grave->owner_name = JsonRead::text(JsonRead::at(rec, "who"), "");
        grave->died_unix = JsonRead::real(JsonRead::at(rec, "t"), 0.0);
        grave->cause = JsonRead::text(JsonRead::at(rec, "why"), "");
        Corpse* c = static_cast<Corpse*>(world->add_child(std::move(grave)));
        c->set_object_transform(read_pos(rec), read_basis(rec));
        for (const auto& [id, n] : JsonRead::items(JsonRead::at(rec, "loot"))) Contents::add(c->loot, id, n);
    }
}

void SaveRecords::restore_hatched(World* world, const Json& list) {
    CreaturesPart* creatures = world ? world->part<CreaturesPart>() : nullptr;
    if (!creatures) return;
    for (const Json& row : JsonRead::array(list)) {
        if (!row.is_array() || row.size() < 7) continue;
        const std::optional<glm::dvec3> pos = JsonRead::vec3(Json::array({row[0], row[1], row[2]}));
        // Compares the squared length, so positions less than 1 from the origin are refused. There
        // the direction that gives the local up is of little use.
        if (!pos || glm::dot(*pos, *pos) < 1.0) continue;  // no place on a planet
        const int coat = int(JsonRead::whole(row[6], 0, 0, 2));  // the three coat rows
        const double age = std::max(0.0, JsonRead::real(row[4], 0.0));
        creatures->animals().spawn_hatched(*pos, JsonRead::flag(row[3], false), JsonRead::flag(row[5], false), coat, age);
    }
}

void SaveRecords::restore_mushrooms(World* world, const Json& table) {
    CreaturesPart* creatures = world ? world->part<CreaturesPart>() : nullptr;
    if (!creatures) return;
    std::map<std::string, int64_t>& picked = creatures->animals().mushrooms().mush_picked;
    // The saved table replaces the live one, so without this the picks from before the restore
    // would mix with the saved ones.
    picked.clear();
    // Entries whose day is not a number are dropped. Halving the int64 limits means the difference
    // between two days at opposite ends still fits in an int64.
    for (const auto& [key, day] : JsonRead::object(table).items())
        if (JsonRead::number(day)) picked[key] = JsonRead::whole(day, 0, INT64_MIN / 2, INT64_MAX / 2);
}

Json SaveRecords::collect_planet(World* world) {
    return Json{{"props", capture_props(world)},     {"potatoes", capture_potatoes(world)},
                {"saplings", capture_saplings(world)}, {"pods", capture_pods(world)},
                {"lamps", capture_lamps(world)},     {"corpses", capture_corpses(world)}};
}

// Adds objects and removes none, so a second call on the same World would double its pods, props
// and other children. The keys must match those written by collect_planet.
void SaveRecords::restore_planet(World* world, const Json& record) {
    if (!world) return;
    restore_pods(world, JsonRead::at(record, "pods"));
    restore_props(world, JsonRead::at(record, "props"));
    restore_potatoes(world, JsonRead::at(record, "potatoes"));
    restore_saplings(world, JsonRead::at(record, "saplings"));
    restore_lamps(world, JsonRead::at(record, "lamps"));
    restore_corpses(world, JsonRead::at(record, "corpses"));
}

// ---------------------------------------------------------------- journal and packed maps

Json SaveRecords::pack_journal(const EditJournal& journal) { return journal.to_json(); }

// Rebuilds every planet's flat list with plain integers before handing it to the journal. A planet
// whose value is not an array is left out.
void SaveRecords::unpack_journal(EditJournal& journal, const Json& packed) {
    // Whole reals (3.0) count as the integers they are; other entries fail
    // the journal's own checks and are skipped there.
    Json clean = Json::object();
    for (const auto& [name, flat] : JsonRead::object(packed).items()) {
        if (!flat.is_array()) continue;
        Json list = Json::array();
        // Integer division cuts the list to whole groups of five: 12 entries give 12 / 5 * 5 = 10,
        // and the last two are ignored.
        const size_t whole_groups = flat.size() / 5 * 5;
        for (size_t k = 0; k < whole_groups; ++k) {
            const Json& v = flat[k];
            const std::optional<double> d = JsonRead::number(v);
            // The bound keeps the value well inside 32 bits, and NaN fails the comparison with its
            // own truncation. So 3.0 becomes 3, while 3.5 and 2e9 are refused.
            if (d && std::trunc(*d) == *d && std::abs(*d) < 1e9) list.push_back(int64_t(*d));
            else list.push_back(nullptr);
        }
        clean[name] = std::move(list);
    }
    journal.load_json(clean);
}

// JSON object keys are text, so the ids are written as decimal strings.
Json SaveRecords::pack_counts(const std::map<int, int>& counts) {
    Json doc = Json::object();
    for (const auto& [id, n] : counts) doc[std::to_string(id)] = n;
    return doc;
}

// Values out of range are dropped, not clamped. For a tool with durability 100, 40 is kept, while
// 0, 100 and 130 leave no entry; items without a durability never get one.
std::map<int, int> SaveRecords::unpack_wear(const Json& raw) {
    std::map<int, int> out;
    for (const auto& [id, n] : JsonRead::int_map(raw)) {
        const int full = Items::durability_of(id);
        if (full > 0 && n > 0 && n < full) out[id] = n;
    }
    return out;
}

std::map<int, int> SaveRecords::unpack_ammo(const Json& raw) {
    std::map<int, int> out;
    for (const auto& [id, n] : JsonRead::int_map(raw)) {
        const WeaponRow* w = Items::weapon(id);
        if (!w) continue;
        // Here a value too high is cut down and kept: 50 shots for a cell of 30 become 30. A
        // negative count becomes 0 and is then dropped.
        const int shots = std::clamp(n, 0, w->shots_per_cell);
        if (shots > 0) out[id] = shots;
    }
    return out;
}
