/*
 * Drives the mice, burrows, thefts and the cat around chests that stand in houses. frame is the
 * entry: a scan analyses the houses near the hero into _shapes and keeps one record per chest cell
 * key, then a tick moves the records on by the day clock and creates or frees nodes to match. The
 * records in _data are what is saved; the mice, marks and cat nodes are built from them and can be
 * dropped and rebuilt. In net play the scan, the tick and several queries go to their net variants
 * instead.
 */
#include "houses/house_life.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "creatures/box_figure.h"
#include "houses/house_cat.h"
#include "houses/house_host.h"
#include "houses/house_mouse.h"
#include "houses/house_net.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::Json;
namespace hg = house_grid;

namespace {

// A missing key, a wrong type or a non-object gives def, so records need not hold every field.
double num(const Json& j, const char* key, double def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

// Anything but three numbers gives the zero vector, which callers take as no position by testing
// its length.
glm::dvec3 vec3_of(const Json& j) {
    if (!j.is_array() || j.size() != 3) return glm::dvec3(0.0);
    for (const Json& v : j)
        if (!v.is_number()) return glm::dvec3(0.0);
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

Json json_of(const glm::dvec3& v) { return Json::array({v.x, v.y, v.z}); }

// Counts the goods of all kinds together; negative or non-number entries add nothing.
int stash_total(const Json& stash) {
    int n = 0;
    if (stash.is_object())
        for (const auto& [k, v] : stash.items())
            if (v.is_number()) n += std::max(0, int(v.get<double>()));
    return n;
}

// Replaces only the first %s, skipping its two characters; a text without one comes back
// unchanged.
std::string fill(const char* fmt, std::string_view what) {
    const std::string f(fmt);
    const size_t at = f.find("%s");
    return at == std::string::npos ? f : f.substr(0, at) + std::string(what) + f.substr(at + 2);
}

// The fallback day clock: it starts at 0 on the first call and counts 900000 ms, or 15 minutes, as
// one day. A steady clock ignores changes of the system time.
double program_days() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - start).count() / 900000.0;
}

// A start below 0 marks a house without mice; -1 in cleared and cat_since means it hasn't
// happened. There is no mice field until mice move in.
Json new_house(double t) {
    return Json{{"found", t}, {"start", -1.0}, {"next", 0.0}, {"burrows", Json::array()}, {"stash", Json::object()},
                {"cleared", -1.0}, {"cat_since", -1.0}};
}

// A burrow hole or the hole in the chest: a dark patch with a brown rim.
class HouseMark final : public engine::Node3D {
public:
    // Builds an upright frame at the point: up away from the planet's centre, the normal flattened
    // onto the ground and x at right angles to both.
    HouseMark(const glm::dvec3& at, const glm::dvec3& normal, double r, bool arch) : engine::Node3D("HouseMark") {
        const glm::dvec3 up = glm::normalize(at);
        glm::dvec3 n = normal - up * glm::dot(normal, up);
        // A normal along up leaves nothing after flattening, so a sideways direction replaces it
        // before the division by its length.
        if (glm::length(n) < 1e-6) n = glm::cross(up, glm::dvec3(1, 0, 0));
        n = glm::normalize(n);
        const glm::dvec3 x = glm::cross(up, n);
        // Moved slightly outward so that the patch doesn't share a plane with the surface behind
        // it.
        position = glm::vec3(at + n * 0.004);
        basis = glm::mat3(glm::vec3(x), glm::vec3(up), glm::vec3(n));
        // Both forms rest on the mark's point: with r = 0.17 an arch is 0.34 wide and 0.17 high,
        // while without arch the patch is a square of side 2r.
        const double h = arch ? r : 2.0 * r, cy = arch ? r * 0.5 : r;
        std::vector<ModelBox> boxes = {
            {{0, cy, -0.002}, {2.5 * r, h * 1.15, 0.002}, {0.22, 0.16, 0.1}},
            {{0, cy, 0.0}, {2.0 * r, h, 0.002}, {0.06, 0.045, 0.035}},
        };
        // Seven small flat squares lead from an arch out over the floor, from 0.04 to 0.28 in
        // front of it, growing and alternating between two colours.
        if (arch)
            for (int k = 0; k < 7; ++k) {
                const double s = 0.03 + 0.003 * k;
                boxes.push_back({{-0.3 + 0.1 * k, 0.004, 0.04 + 0.04 * k}, {s, 0.002, s},
                                 k % 2 ? glm::dvec3(0.55, 0.42, 0.28) : glm::dvec3(0.72, 0.56, 0.36)});
            }
        auto* mi = make_child<engine::MeshInstance3D>("Mesh");
        mi->mesh = BoxFigure::boxes_mesh(boxes);
        mi->cast_shadow = false;
    }
};

}  // namespace


void HouseLife::_enter_tree() { set_name("HouseLife"); }

// Day stamps in the records are taken from here and compared with it, so keep using this one clock
// for both.
double HouseLife::now() const {
    if (host)
        if (std::optional<double> d = host->clock_days()) return *d;
    return program_days();
}

// Night begins with the sun a little below the horizon, under -0.05. Without a host, a sky or an
// up direction it is never night.
bool HouseLife::is_night_at(const glm::dvec3& pos) const {
    if (!host || glm::length(pos) < 1e-9) return false;
    const std::optional<double> s = host->sun_height(glm::normalize(pos));
    return s && *s < -0.05;
}

// The same border rule as block_or_edge. Without a world every column on the face is air, so
// nothing is roofed and analyze finds no house.
int HouseLife::_block(int face, int i, int j, int y) const {
    if (i < 0 || j < 0 || i >= Geom::COLS || j >= Geom::COLS) return Vox::STONE;
    return world ? world->get_block_ijy(face, i, j, y) : Vox::AIR;
}

// The reader holds this object's pointer and must not outlive it.
hg::Blocks HouseLife::blocks() const {
    return [this](int f, int i, int j, int y) { return _block(f, i, j, y); };
}

int HouseLife::planet_index() const {
    return world && world->blocks().planet_index ? world->blocks().planet_index() : 0;
}

std::optional<glm::dvec3> HouseLife::hero_position() const {
    return world ? world->player_position() : std::nullopt;
}

// In net play the server's nearest body comes first, flagged true when its number is 0. If there
// is none, the local hero is used, with the flag set.
std::optional<HouseLife::Body> HouseLife::nearest_player(const glm::dvec3& pos) const {
    if (is_net() && _server)
        if (const auto b = _server->nearest_body(pos)) return Body{b->first, b->second == 0};
    const std::optional<glm::dvec3> hero = hero_position();
    if (!hero) return std::nullopt;
    return Body{*hero, true};
}

void HouseLife::notify(std::string_view text) {
    if (host) host->notify(text);
}

// The mark lives in the saved tips, so a tip told once stays quiet after loading too.
void HouseLife::_tell_once(const std::string& id, std::string_view text) {
    Json& tips = _data["tips"];
    if (tips.contains(id)) return;
    tips[id] = true;
    notify(text);
}

// Queues a tip unless it was told or already waits. The told mark is set only when frame shows it,
// so a waiting tip is not saved as told.
void HouseLife::_tell_once_after(const std::string& id, std::string_view text) {
    if (_data["tips"].contains(id)) return;
    for (const LaterTip& t : _later_tips)
        if (t.id == id) return;
    _later_tips.push_back({id, std::string(text), TIP_DELAY});
}

// Stores the cat's present position first, as the tick writes it only now and then. In net play
// there is nothing to save here and the result is empty.
engine::Json HouseLife::to_dict() {
    if (is_net()) return Json::object();
    _store_cat();
    return _data;
}

void HouseLife::from_dict(const engine::Json& d) {
    // Must run before _data is replaced: it stores the cat's position, which would otherwise
    // overwrite the one just loaded.
    _remove_house_nodes();
    _shapes.clear();
    // Only planets and tips are taken over, and only as objects, so that later code can index both
    // without a check.
    _data = Json{{"planets", Json::object()}, {"tips", Json::object()}};
    if (d.is_object()) {
        if (auto it = d.find("planets"); it != d.end() && it->is_object()) _data["planets"] = *it;
        if (auto it = d.find("tips"); it != d.end() && it->is_object()) _data["tips"] = *it;
    }
    // With the planet given up, the next frame takes it anew.
    _planet.clear();
    _planet_taken = false;
    _scan_left = 1.0;
}

// Creates the current planet's record if needed and repairs houses and cat to objects, so even a
// mere look may add an entry. Null before a planet is taken. The pointer reaches into _data and
// must not be kept across from_dict.
engine::Json* HouseLife::planet_record() {
    if (_planet.empty() && !_planet_taken) return nullptr;
    Json& p = _data["planets"][_planet];
    if (!p.is_object()) p = Json::object();
    if (!p.contains("houses") || !p["houses"].is_object()) p["houses"] = Json::object();
    if (!p.contains("cat") || !p["cat"].is_object()) p["cat"] = Json::object();
    return &p;
}

// Unlike planet_record this never creates the house; null means there is no such record.
engine::Json* HouseLife::house_record(const std::string& key) {
    Json* p = planet_record();
    if (!p) return nullptr;
    auto it = (*p)["houses"].find(key);
    return it == (*p)["houses"].end() ? nullptr : &*it;
}

// Props waiting for deletion are left out, so a chest just removed no longer counts as standing.
std::vector<PlacedProp*> HouseLife::_props() const {
    std::vector<PlacedProp*> out;
    if (!world || !world->tree()) return out;
    for (engine::Node* n : world->tree()->get_nodes_in_group(PlacedProp::PROPS_GROUP))
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && !p->is_queued_for_deletion()) out.push_back(p);
    return out;
}

// Walks all props, so _tick turns to it only when the shape has no live chest node.
PlacedProp* HouseLife::_chest_at(const std::string& key) const {
    for (PlacedProp* p : _props())
        if (p->item == Items::CHEST && hg::cell_key(cell_of(p->position)) == key) return p;
    return nullptr;
}

// ---- the driver ----------------------------------------------------------

void HouseLife::frame(double delta) {
    if (!world || !host || !world->player) return;
    if (world->tut_on || world->tutorial_present) return;
    // The net is linked before the planet is taken, so that _take_planet can already send its
    // hello over it.
    if (!_net && _server)
        if (HouseNet* n = _server->house_net()) _link_net(n);
    const std::string name = world->profile.name;
    // The flag is tested as well as the name because a planet's name may be empty, just like
    // _planet after from_dict.
    if (!_planet_taken || name != _planet) _take_planet(name);
    _scan_left -= delta;
    // The scan comes before the tick, so a tick in the same frame works on fresh shapes. Both
    // timers restart at their full value: a long frame causes one run, not several.
    if (_scan_left <= 0.0) {
        _scan_left = SCAN_EVERY;
        if (is_net()) _net_scan();
        else _scan();
    }
    _tick_left -= delta;
    if (_tick_left <= 0.0) {
        _tick_left = 1.0;
        if (is_net()) _net_tick();
        else _tick();
    }
    _voice_call(delta);
    for (LaterTip& t : _later_tips) t.left -= delta;
    // Erasing moves the next tip into place k, so k advances only when nothing was erased. The tip
    // is copied because it is used after the erase.
    for (size_t k = 0; k < _later_tips.size();)
        if (_later_tips[k].left <= 0.0) {
            const LaterTip t = _later_tips[k];
            _later_tips.erase(_later_tips.begin() + long(k));
            _tell_once(t.id, t.text);
        } else {
            ++k;
        }
}

// The old nodes go while _planet still names the old planet, since the cat's position is stored
// under that name.
void HouseLife::_take_planet(const std::string& name) {
    _remove_house_nodes();
    _shapes.clear();
    _planet = name;
    _planet_taken = true;
    _scan_left = 1.0;
    if (_net) _net->client_hello(planet_index());
}

// Frees the mouse, mark and cat nodes but keeps their records. A reference may already be empty,
// hence the test on each.
void HouseLife::_remove_house_nodes() {
    _store_cat();
    for (auto& [key, list] : _mice)
        for (engine::NodeRef& r : list)
            if (engine::Node* n = r.get()) n->queue_free();
    _mice.clear();
    for (auto& [key, list] : _marks)
        for (engine::NodeRef& r : list)
            if (engine::Node* n = r.get()) n->queue_free();
    _marks.clear();
    if (engine::Node* c = _cat.get()) c->queue_free();
    _cat = {};
    if (_ns) _net_reset();
}

// ---- queries of the analysed houses ---------------------------------------

bool HouseLife::in_house(const std::string& key, const BlockCell& c) const {
    auto it = _shapes.find(key);
    return it != _shapes.end() && it->second.shape.has(c);
}

// The range includes both ends, hence size - 1. An unknown house gives the cell 0, 0, 0, 0, so
// make sure the house is analysed first.
BlockCell HouseLife::random_cell(const std::string& key) {
    auto it = _shapes.find(key);
    if (it == _shapes.end() || it->second.shape.list.empty()) return BlockCell{0, 0, 0, 0};
    const auto& list = it->second.shape.list;
    return list[size_t(_rng.randi_range(0, int64_t(list.size()) - 1))];
}

std::vector<glm::dvec3> HouseLife::path(const std::string& key, const BlockCell& from, const BlockCell& to) const {
    auto it = _shapes.find(key);
    if (it == _shapes.end()) return {};
    return hg::house_path(it->second.shape, from, to);
}

std::vector<glm::dvec3> HouseLife::walk_path(const glm::dvec3& from, const glm::dvec3& to) const {
    if (!world) return {};
    // The cells of the props that stand in the way (doors, gates and beds let a walker by).
    std::unordered_set<BlockCell> blocked;
    // Blocked cells are gathered once, so the search asks a set instead of walking all props for
    // each cell.
    const BlockCell a = cell_of(from);
    for (PlacedProp* p : _props()) {
        if (p->item == Items::DOOR || p->item == Items::GATE || p->item == Items::BED) continue;
        const BlockCell c = cell_of(p->position);
        // 80 covers all the search can reach from the start: 64 cells to the target, 1 for a
        // replaced target and a margin of 12 make 77.
        if (c.face == a.face && std::abs(c.i - a.i) <= 80 && std::abs(c.j - a.j) <= 80) blocked.insert(c);
    }
    return hg::walk_path(blocks(), [&blocked](const BlockCell& c) { return blocked.count(c) != 0; }, from, to);
}

// A row is [face, i, j, y, side]; rows of another length are skipped. The mouth lies 0.4 from the
// cell's middle toward the wall, on the floor in front of it.
std::vector<BurrowSpot> HouseLife::burrows(const std::string& key) const {
    std::vector<BurrowSpot> out;
    Json rows;
    if (is_net()) rows = _net_burrows(key);
    else {
        // house_record isn't const, as it may fill in the planet's record on the way.
        auto* self = const_cast<HouseLife*>(this);
        if (const Json* rec = self->house_record(key)) rows = rec->value("burrows", Json::array());
    }
    if (!rows.is_array()) return out;
    for (const Json& r : rows) {
        if (!r.is_array() || r.size() != 5) continue;
        BurrowSpot b;
        b.cell = {int(r[0].get<double>()), int(r[1].get<double>()), int(r[2].get<double>()), int(r[3].get<double>())};
        // Clamped because the side indexes DI and DJ.
        b.d = std::clamp(int(r[4].get<double>()), 0, 3);
        b.mouth = floor_point(b.cell) + hg::dir_vec(b.cell, b.d) * 0.4;
        b.wall = {b.cell.face, b.cell.i + hg::DI[b.d], b.cell.j + hg::DJ[b.d], b.cell.y};
        out.push_back(b);
    }
    return out;
}

// Finds the first side of the chest that is open to the house and caches it in the shape. A rescan
// replaces the shape and so drops the cached hole, which keeps it in step with the blocks.
std::optional<ChestHole> HouseLife::chest_hole(const std::string& key) {
    auto it = _shapes.find(key);
    if (it == _shapes.end()) return std::nullopt;
    Shape& s = it->second;
    if (s.hole) return s.hole;
    const BlockCell c = s.shape.c;
    // Values for a chest with no open side: its own cell, side 0 and its floor point.
    ChestHole h{c, hg::dir_vec(c, 0), floor_point(c)};
    for (int d = 0; d < 4; ++d) {
        const BlockCell n{c.face, c.i + hg::DI[d], c.j + hg::DJ[d], c.y};
        if (s.shape.has(n)) {
            h.cell = n;
            h.dir = hg::dir_vec(c, d);
            h.point = floor_point(c) + h.dir * 0.62;
            break;
        }
    }
    s.hole = h;
    return h;
}

// 0.55 above the first bed whose cell belongs to the house; the zero vector means there is no bed.
glm::dvec3 HouseLife::bed_point(const std::string& key) const {
    auto it = _shapes.find(key);
    if (it == _shapes.end()) return glm::dvec3(0.0);
    for (PlacedProp* p : _props())
        if (p->item == Items::BED && it->second.shape.has(cell_of(p->position)))
            return p->position + glm::normalize(p->position) * 0.55;
    return glm::dvec3(0.0);
}

// Finds the doors and gates that lead out of the house and gives each a point inside, one outside
// and one further out. A door counts only when one of its sides holds more house cells than the
// other.
std::vector<DoorPass> HouseLife::doors_of(const std::string& key) const {
    std::vector<DoorPass> out;
    auto it = _shapes.find(key);
    if (it == _shapes.end()) return out;
    const hg::HouseShape& s = it->second.shape;
    const glm::dvec3 centre = floor_point(s.c);
    for (PlacedProp* p : _props()) {
        if (p->item != Items::DOOR && p->item != Items::GATE) continue;
        // A cheap cut at 7 * 1.6 + 2 = 13.2 from the chest, before any cells are worked out.
        if (glm::length(p->position - centre) > 7 * 1.6 + 2.0) continue;
        const glm::dvec3 up = glm::normalize(p->position);
        // The door's facing laid flat on the ground; one pointing straight up has no sides to
        // compare.
        glm::dvec3 z = p->basis[2] - up * glm::dot(p->basis[2], up);
        if (glm::length(z) < 1e-6) continue;
        z = glm::normalize(z);
        BlockCell near[2], far[2];
        int count[2] = {0, 0};
        // Samples each side at 0.55 and 1.6. If both cells in front belong to the house and none
        // behind, the count is 2 to 0 and the front is indoors. Equal counts decide nothing, as
        // with a door between two parts of one room.
        for (int k = 0; k < 2; ++k) {
            const double sgn = k == 0 ? 1.0 : -1.0;
            near[k] = cell_of(p->position + z * (0.55 * sgn));
            far[k] = cell_of(p->position + z * (1.6 * sgn));
            count[k] = int(s.has(near[k])) + int(s.has(far[k]));
        }
        if (count[0] == count[1]) continue;
        const int in = count[0] > count[1] ? 0 : 1, outside = 1 - in;
        // The near cell is preferred on both sides. The far one is used when the near one lies on
        // the wrong side of the house's edge, for example when the fill ran through the doorway.
        const BlockCell ci = s.has(near[in]) ? near[in] : far[in];
        const BlockCell co = s.has(near[outside]) ? far[outside] : near[outside];
        if (s.has(co) || !s.has(ci)) continue;
        DoorPass d{p, floor_point(ci), floor_point(co), {}};
        glm::dvec3 t = d.out - d.in;
        t -= up * glm::dot(t, up);
        // Goes on 1.6 past the outer point, along the flattened line from inside to outside.
        d.far = d.out + (glm::length(t) > 1e-6 ? glm::normalize(t) : glm::dvec3(0.0)) * 1.6;
        out.push_back(d);
    }
    return out;
}

// ---- mice ---------------------------------------------------------------------

std::vector<HouseMouse*> HouseLife::mice_of(const std::string& key) const {
    std::vector<HouseMouse*> out;
    auto it = _mice.find(key);
    if (it == _mice.end()) return out;
    // Nodes already freed and mice that are dead but still in the list are passed over.
    for (const engine::NodeRef& r : it->second)
        if (auto* m = dynamic_cast<HouseMouse*>(r.get()); m && !m->dead()) out.push_back(m);
    return out;
}

std::vector<HouseMouse*> HouseLife::mice_near(const glm::dvec3& pos, double r) const {
    std::vector<HouseMouse*> out;
    for (const auto& [key, list] : _mice) {
        const std::optional<BlockCell> c = hg::parse_key(key);
        // Skips whole houses by the distance of their chest, on the assumption that a mouse stays
        // within 30 of it.
        if (!c || glm::length(floor_point(*c) - pos) >= r + 30.0) continue;
        for (HouseMouse* m : mice_of(key))
            if (glm::length(m->position_d() - pos) < r) out.push_back(m);
    }
    return out;
}

// The house's entry in _mice stays even when its list runs empty. _tick spawns only where there is
// no entry, so a lost mouse isn't replaced at once.
void HouseLife::mouse_gone(HouseMouse& mouse) {
    const std::string key = mouse.house;
    auto it = _mice.find(key);
    if (it != _mice.end())
        std::erase_if(it->second, [&mouse](const engine::NodeRef& r) { return r.get() == &mouse; });
    if (is_net()) {
        _net_mouse_gone(key);
        return;
    }
    // The record loses one mouse, never going below 0, and the wait for regrowth starts over from
    // now.
    if (Json* rec = house_record(key)) {
        (*rec)["mice"] = std::max(0, int(num(*rec, "mice", MICE)) - 1);
        (*rec)["regrow"] = now();
    }
}

// Dropping the entry is also what lets _tick spawn the mice anew, with the current count and
// burrows.
void HouseLife::_free_mice(const std::string& key) {
    auto it = _mice.find(key);
    if (it == _mice.end()) return;
    for (engine::NodeRef& r : it->second)
        if (engine::Node* n = r.get()) n->queue_free();
    _mice.erase(it);
}

void HouseLife::_remove_marks(const std::string& key) {
    auto it = _marks.find(key);
    if (it == _marks.end()) return;
    for (engine::NodeRef& r : it->second)
        if (engine::Node* n = r.get()) n->queue_free();
    _marks.erase(it);
}

void HouseLife::_make_marks(const std::string& key) {
    // An entry in _marks means the marks are made; _remove_marks has to clear it before they can
    // be built again.
    if (_marks.count(key) || !world) return;
    std::vector<engine::NodeRef>& list = _marks[key];
    // The direction is negated so that the mark faces from the wall into the room.
    for (const BurrowSpot& b : burrows(key))
        list.emplace_back(world->make_child<HouseMark>(hg::edge_point(b.cell, b.d), -hg::dir_vec(b.cell, b.d), 0.17, true));
    if (std::optional<ChestHole> h = chest_hole(key)) {
        auto it = _shapes.find(key);
        PlacedProp* chest = it != _shapes.end() ? dynamic_cast<PlacedProp*>(it->second.chest.get()) : nullptr;
        // chest_hole answers only for an analysed house, so the shape exists here even when the
        // chest's node is gone and its floor point has to serve.
        const glm::dvec3 base = chest ? chest->position + h->dir * 0.5 : floor_point(it->second.shape.c) + h->dir * 0.5;
        list.emplace_back(world->make_child<HouseMark>(base + glm::normalize(base) * 0.03, h->dir, 0.07, false));
    }
}

void HouseLife::_spawn_mice(const std::string& key) {
    if (!world) return;
    // Without burrows no entry is made in _mice, so a later tick tries again.
    const std::vector<BurrowSpot> bs = burrows(key);
    if (bs.empty()) return;
    int n = MICE;
    if (is_net()) n = _net_mice_wanted(key);
    else if (const Json* rec = house_record(key)) n = int(num(*rec, "mice", MICE));
    std::vector<engine::NodeRef>& list = _mice[key];
    for (int k = 0; k < n; ++k) {
        auto* m = world->make_child<HouseMouse>();
        m->life = this;
        m->house = key;
        // Burrows are shared out in turn: with 2 of them the third mouse goes back to the first.
        // The random part plus 2 per mouse keeps them from starting in step.
        m->start_hidden(bs[size_t(k) % bs.size()], rand_range(1.0, 8.0) + 2.0 * k);
        list.emplace_back(m);
    }
}

// ---- offline scan and tick ----------------------------------------------------

void HouseLife::_scan() {
    // Brings _shapes and the house records in line with the chests that stand now. All chests are
    // listed, but only those in reach of the hero are analysed.
    Json* planet = planet_record();
    const std::optional<glm::dvec3> hero = hero_position();
    if (!planet || !hero) return;
    Json& houses = (*planet)["houses"];
    const double t = now();
    std::set<std::string> chests;
    for (PlacedProp* p : _props()) {
        if (p->item != Items::CHEST) continue;
        const BlockCell c = cell_of(p->position);
        const std::string key = hg::cell_key(c);
        chests.insert(key);
        if (glm::length(p->position - *hero) > SCAN_REACH) continue;
        std::optional<hg::HouseShape> shape = hg::analyze(blocks(), c);
        if (!shape) {
            _shapes.erase(key);
            // A failed house test drops only a record without mice. An infested one stays, so
            // opening a wall doesn't lose its stash.
            if (houses.contains(key) && num(houses[key], "start", -1.0) < 0.0) houses.erase(key);
            continue;
        }
        _shapes[key] = Shape{std::move(*shape), engine::NodeRef(p), std::nullopt};
        if (!houses.contains(key)) houses[key] = new_house(t);
    }
    // Keys are collected first because erasing would break the iteration.
    std::vector<std::string> gone;
    for (const auto& [key, rec] : houses.items())
        if (!chests.count(key)) gone.push_back(key);
    for (const std::string& key : gone) {
        const std::optional<BlockCell> c = hg::parse_key(key);
        // Far from the hero a missing chest settles nothing, and the record is kept.
        if (!c || glm::length(floor_point(*c) - *hero) > FORGET_REACH) continue;
        _spill(houses[key]["stash"], floor_point(*c));
        _free_mice(key);
        _remove_marks(key);
        houses.erase(key);
        _shapes.erase(key);
    }
}

// Moves each house record on: late spills, moving in, clearing, regrowth, thefts, broken burrows
// and last the nodes. The order counts: steps that free mice or marks come before the spawning, so
// both can be rebuilt in the same tick.
void HouseLife::_tick() {
    Json* planet = planet_record();
    const std::optional<glm::dvec3> hero = hero_position();
    if (!planet || !hero) return;
    const double t = now();
    const Json& cat = (*planet)["cat"];
    const bool tamed = cat.value("tamed", false);
    const std::string cat_house = cat.value("house", std::string());
    std::vector<std::string> keys;
    for (const auto& [key, rec] : (*planet)["houses"].items()) keys.push_back(key);
    for (const std::string& key : keys) {
        Json* recp = house_record(key);
        if (!recp) continue;
        Json& rec = *recp;
        const bool analysed = house_ready(key);
        const std::optional<BlockCell> cell = hg::parse_key(key);
        const double dist = cell ? glm::length(floor_point(*cell) - *hero) : 1e9;
        // The tamed cat's home is guarded: mice neither regrow nor move in there.
        const bool guarded = tamed && cat_house == key;
        // Goods left from a clearing the hero was too far away for, dropped once the hero is
        // within 40.
        if (rec.value("spill_later", false) && analysed && dist <= 40.0) {
            rec.erase("spill_later");
            if (auto h = chest_hole(key)) _spill(rec["stash"], h->point);
        }
        if (num(rec, "start", -1.0) < 0.0) {
            const double cleared = num(rec, "cleared", -1.0);
            // An analysed shape is required because _move_in picks the burrows from its
            // candidates.
            if (t - num(rec, "found", t) >= START_DAYS && (cleared < 0.0 || t - cleared >= RETURN_DAYS) && !guarded &&
                analysed)
                _move_in(key, rec, t);
            continue;
        }
        const int mice = int(num(rec, "mice", MICE));
        if (guarded) {
            // The guard's time starts at the first tick that sees it. The house is cleared when no
            // mouse is left or after CLEAR_DAYS, whichever comes first.
            if (num(rec, "cat_since", -1.0) < 0.0) rec["cat_since"] = t;
            if (mice <= 0 || t - num(rec, "cat_since", t) >= CLEAR_DAYS) {
                _clear(key, rec, t);
                continue;
            }
        } else if (mice < MICE) {
            // One mouse comes back per REGROW_DAYS. Freeing the present ones makes the spawning
            // below bring the new number.
            const double regrow = num(rec, "regrow", -1.0);
            if (regrow < 0.0) rec["regrow"] = t;
            else if (t - regrow >= REGROW_DAYS) {
                rec["regrow"] = t;
                rec["mice"] = mice + 1;
                _free_mice(key);
            }
        }
        if (int(num(rec, "mice", MICE)) <= 0) {
            // Without mice the next theft keeps being pushed ahead, so no backlog is worked off
            // when they return.
            rec["next"] = t + STEAL_DAYS;
            continue;
        }
        if (t >= num(rec, "next", 0.0)) {
            PlacedProp* chest = nullptr;
            if (auto it = _shapes.find(key); it != _shapes.end()) chest = dynamic_cast<PlacedProp*>(it->second.chest.get());
            if (!chest) chest = _chest_at(key);
            int steps = 0;
            // Makes up for thefts that fell due in the meantime: 5 STEAL_DAYS behind means 4 to 8
            // steps, as each adds 0.7 to 1.3 of one. At 20 steps the rest is dropped and the next
            // theft counts from t. The date moves on even when no chest is found.
            while (t >= num(rec, "next", 0.0) && steps < 20) {
                rec["next"] = num(rec, "next", 0.0) + STEAL_DAYS * rand_range(0.7, 1.3);
                if (chest) _theft(key, rec, *chest);
                ++steps;
            }
            if (steps >= 20) rec["next"] = t + STEAL_DAYS;
        }
        if (analysed) _burrow_check(key, rec);
        // Spawning and freeing have separate limits; while neither applies, the nodes stay as they
        // are.
        const bool near = analysed && dist < NEAR_MICE;
        const bool far = !analysed || dist >= FAR_MICE;
        if (near && mice_of(key).empty() && !_mice.count(key)) _spawn_mice(key);
        else if (far && _mice.count(key)) _free_mice(key);
        if (near && int(num(rec, "mice", MICE)) > 0) {
            _make_marks(key);
            _tell_once("mice", TEXT_MICE);
        }
    }
    if (!(*planet)["cat"].empty()) _keep_cat();
    // A clearing the hero was away for is reported once, as soon as an analysed house is within
    // 30.
    if (_data["tips"].contains("cleared_pending"))
        for (const auto& [key, s] : _shapes)
            if (glm::length(floor_point(s.shape.c) - *hero) <= 30.0) {
                _data["tips"].erase("cleared_pending");
                notify(TEXT_CLEARED_AWAY);
                break;
            }
}

// Starts an infestation. The burrows follow from a hash of the key, so the same house with the
// same candidates gets the same ones.
void HouseLife::_move_in(const std::string& key, Json& rec, double t) {
    auto it = _shapes.find(key);
    if (it == _shapes.end()) return;
    const auto& cands = it->second.shape.cands;
    const int64_t s = hg::text_hash(key);
    const int n = int(cands.size());
    Json rows = Json::array();
    // One burrow for fewer than 4 candidates, otherwise two. With 10 candidates and a hash of 12
    // the picks are 2 and (12 + 7919) mod 10 = 1. analyze refuses a house without candidates, so n
    // is at least 1.
    for (int k = 0; k < (n < 4 ? 1 : 2); ++k) {
        const hg::Candidate& c = cands[size_t(hg::pick_index(s, k, n))];
        rows.push_back(Json::array({c.cell.face, c.cell.i, c.cell.j, c.cell.y, c.d}));
    }
    if (rows.size() == 2 && rows[0] == rows[1]) rows.erase(1);
    rec["burrows"] = rows;
    rec["mice"] = MICE;
    rec.erase("regrow");
    rec["start"] = t;
    // The first theft comes after half the usual wait.
    rec["next"] = t + STEAL_DAYS * 0.5;
    rec["cat_since"] = -1.0;
    _prewarm();
    Json& cat = (*planet_record())["cat"];
    // A planet gets one cat, at the first move-in that finds a spot for it. If none is found the
    // record stays empty and the next move-in tries again.
    if (cat.empty()) {
        const glm::dvec3 spot = _cat_spot(floor_point(it->second.shape.c));
        if (glm::length(spot) > 1.0)
            cat = Json{{"pos", json_of(spot)}, {"home", json_of(spot)}, {"tamed", false}, {"house", ""},
                       {"coat", int(_rng.randi_range(0, 2))}};
    }
}

// Moves one item from the chest into the stash, until that holds STASH_MAX. Food goes first;
// otherwise it is a random kind held at least twice that is no tool, so the last of a kind is left
// unless it is food.
void HouseLife::_theft(const std::string& key, Json& rec, PlacedProp& chest) {
    Json& stash = rec["stash"];
    if (!stash.is_object()) stash = Json::object();
    if (stash_total(stash) >= STASH_MAX) return;
    int take = -1;
    for (const auto& [item, count] : chest.bio)
        if (count > 0 && Items::is_food(item)) {
            take = item;
            break;
        }
    if (take < 0) {
        std::vector<int> goods;
        for (const auto& [item, count] : chest.bio)
            if (count >= 2 && !Items::is_tool_item(item)) goods.push_back(item);
        if (goods.empty()) return;
        take = goods[size_t(_rng.randi_range(0, int64_t(goods.size()) - 1))];
    }
    Contents::take(chest.bio, take, 1);
    // JSON keys are text, so the item number is written out here and read back by _spill.
    const std::string k = std::to_string(take);
    stash[k] = int(num(stash, k.c_str(), 0.0)) + 1;
    if (host) host->chest_changed(chest);
    const std::optional<glm::dvec3> hero = hero_position();
    // Only a hero within 30 notices. The text comes once per infestation, as _clear resets
    // told_theft, while the squeak goes with each theft noticed.
    if (hero && glm::length(chest.position - *hero) <= 30.0) {
        if (!rec.value("told_theft", false)) {
            rec["told_theft"] = true;
            notify(fill(TEXT_THEFT, Items::name_of(take)));
            _tell_once_after("cat_hint", TEXT_CAT_HINT);
        }
        std::vector<HouseMouse*> live = mice_of(key);
        if (!live.empty()) live[size_t(_rng.randi_range(0, int64_t(live.size()) - 1))]->squeak();
    }
}

// A burrow is broken once its wall block is no longer solid. bs is a copy of the rows, so they can
// be erased inside the loop.
void HouseLife::_burrow_check(const std::string& key, Json& rec) {
    const std::vector<BurrowSpot> bs = burrows(key);
    bool broken = false;
    for (const BurrowSpot& b : bs) {
        if (Vox::is_solid(_block(b.wall.face, b.wall.i, b.wall.j, b.wall.y))) continue;
        broken = true;
        Json& rows = rec["burrows"];
        const int n = std::max<int>(1, int(rows.size()));
        Json share = Json::object();
        Json& stash = rec["stash"];
        // Kinds are listed first because the loop below erases entries of the stash.
        std::vector<std::string> kinds;
        for (const auto& [k, v] : stash.items()) kinds.push_back(k);
        for (const std::string& k : kinds) {
            const int count = int(num(stash, k.c_str(), 0.0));
            // The share is rounded up: 5 items over 2 burrows drop 3 at the first and leave 2,
            // which the last burrow gives up in full.
            const int part = (count + n - 1) / n;
            if (part > 0) share[k] = part;
            if (count - part <= 0) stash.erase(k);
            else stash[k] = count - part;
        }
        // Must be asked before _spill, which empties share.
        const bool any = !share.empty();
        _spill(share, b.mouth);
        const Json row = Json::array({b.cell.face, b.cell.i, b.cell.j, b.cell.y, b.d});
        for (size_t k = 0; k < rows.size(); ++k)
            if (rows[k] == row) {
                rows.erase(k);
                break;
            }
        if (any) notify(TEXT_BURROW);
    }
    if (!broken) return;
    // Marks and mice are dropped so that _tick can rebuild them for the burrows now in the record.
    _remove_marks(key);
    auto it = _shapes.find(key);
    // When the last burrow is gone the mice get a new one at a random candidate, so breaking
    // burrows alone doesn't drive them out.
    if (rec["burrows"].empty() && it != _shapes.end() && !it->second.shape.cands.empty()) {
        const auto& cands = it->second.shape.cands;
        const hg::Candidate& c = cands[size_t(_rng.randi_range(0, int64_t(cands.size()) - 1))];
        rec["burrows"].push_back(Json::array({c.cell.face, c.cell.i, c.cell.j, c.cell.y, c.d}));
    }
    _free_mice(key);
}

// Ends an infestation and notes the day, which starts the RETURN_DAYS wait. The goods drop at once
// only if the house is analysed and the hero within 60; otherwise spill_later keeps them in the
// record for _tick.
void HouseLife::_clear(const std::string& key, Json& rec, double t) {
    const std::optional<glm::dvec3> hero = hero_position();
    auto it = _shapes.find(key);
    const bool near = it != _shapes.end() && hero && glm::length(floor_point(it->second.shape.c) - *hero) <= 60.0;
    if (near) {
        // The burrows have to be read before the record's list is emptied below.
        const std::vector<BurrowSpot> bs = burrows(key);
        glm::dvec3 at = bs.empty() ? chest_hole(key)->point : bs.front().mouth;
        _spill(rec["stash"], at);
    } else if (stash_total(rec["stash"]) > 0) {
        rec["spill_later"] = true;
    }
    rec["start"] = -1.0;
    rec["burrows"] = Json::array();
    rec["cleared"] = t;
    rec["cat_since"] = -1.0;
    rec["told_theft"] = false;
    _free_mice(key);
    _remove_marks(key);
    if (near) notify(TEXT_CLEARED);
    else _data["tips"]["cleared_pending"] = true;
}

// Drops the goods just above the point and leaves the stash an empty object in every case, even
// without a world to drop them into.
void HouseLife::_spill(Json& stash, const glm::dvec3& at) {
    if (!world || !stash.is_object()) {
        stash = Json::object();
        return;
    }
    const glm::dvec3 up = glm::length(at) > 1e-9 ? glm::normalize(at) : glm::dvec3(0, 1, 0);
    for (const auto& [k, v] : stash.items()) {
        const int count = v.is_number() ? int(v.get<double>()) : 0;
        if (count <= 0) continue;
        int item = 0;
        // stoi throws on a key that is no number or doesn't fit an int; such an entry is skipped.
        try {
            item = std::stoi(k);
        } catch (...) {
            continue;
        }
        world->add_child(std::make_unique<DropItem>(ItemId(item), count, at + up * 0.2));
    }
    stash = Json::object();
}

// ---- the cat ------------------------------------------------------------------

HouseCat* HouseLife::cat_node() const {
    if (is_net()) return _net_own_cat();
    return dynamic_cast<HouseCat*>(_cat.get());
}

// Offline there is at most one cat, so its distance plays no part; the result may be null.
HouseCat* HouseLife::nearest_cat(const glm::dvec3& pos) const {
    if (is_net()) return _net_nearest_cat(pos);
    return cat_node();
}

bool HouseLife::cat_near(const glm::dvec3& pos, double r) const {
    HouseCat* c = cat_node();
    return c && glm::length(c->position() - pos) < r;
}

// Tests a sphere around each cat against the ray. dir must have unit length, since t is compared
// with distances. Cats behind the origin or beyond the best hit so far are passed over.
HouseCat* HouseLife::cat_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) const {
    std::vector<HouseCat*> cats;
    if (is_net()) cats = _net_cats();
    else if (HouseCat* c = cat_node()) cats.push_back(c);
    HouseCat* best = nullptr;
    double best_t = reach;
    for (HouseCat* c : cats) {
        const glm::dvec3 p = c->position();
        const glm::dvec3 centre = p + glm::normalize(p) * (0.21 * HouseCat::SIZE);
        const double t = glm::dot(centre - origin, dir);
        if (t < 0.0 || t > best_t) continue;
        if (glm::length(origin + dir * t - centre) <= 0.35 * HouseCat::SIZE) {
            best = c;
            best_t = t;
        }
    }
    return best;
}

// Normalises the ray for cat_on_ray, then lets the cat's distance limit the mice, so a mouse
// behind the cat isn't chosen.
HandStrikeable* HouseLife::animal_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) const {
    const double l = glm::length(dir);
    if (l < 1e-9) return nullptr;
    const glm::dvec3 d = dir / l;
    HandStrikeable* best = cat_on_ray(origin, d, reach);
    double best_t = best ? glm::dot(dynamic_cast<HouseCat*>(best)->position() - origin, d) : reach;
    for (const auto& [key, list] : _mice)
        for (HouseMouse* m : mice_of(key)) {
            if (!m->is_out()) continue;
            const glm::dvec3 p = m->position_d();
            const glm::dvec3 centre = p + glm::normalize(p) * (0.04 * HouseMouse::SCALE);
            const double t = glm::dot(centre - origin, d);
            if (t < 0.0 || t > best_t) continue;
            // The fixed 0.05 on top of the scaled radius makes so small a target easier to hit.
            if (glm::length(origin + d * t - centre) <= 0.09 * HouseMouse::SCALE + 0.05) {
                best = m;
                best_t = t;
            }
        }
    return best;
}

// Tries 12 random places 20 to 30 from the centre and returns the top of the ground at the first
// that fits, or the zero vector when none does.
glm::dvec3 HouseLife::_cat_spot(const glm::dvec3& centre) {
    if (!world || glm::length(centre) < 1e-9) return glm::dvec3(0.0);
    const glm::dvec3 up = glm::normalize(centre);
    // The reference axis must not run nearly along up, or the cross product shrinks toward zero.
    const glm::dvec3 ref = std::abs(up.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 e = glm::normalize(glm::cross(ref, up));
    for (int k = 0; k < 12; ++k) {
        const double a = rand_range(0.0, 2.0 * M_PI);
        const glm::dvec3 dir = e * std::cos(a) + glm::cross(up, e) * std::sin(a);
        const glm::dvec3 p = centre + dir * rand_range(20.0, 30.0);
        const BlockCell c = Geom::block_at(p);
        glm::dvec3 ground(0.0);
        // Goes down from 8 layers above the point to 23 below, as far as the first block that
        // isn't air. Water or leaves rule the place out; on another block the cat stands at the
        // lower edge of layer y + 1.
        for (int y = c.y + 8; y >= c.y - 23 && y > 0; --y) {
            const int b = _block(c.face, c.i, c.j, y);
            if (b == Vox::AIR) continue;
            if (b == Vox::WATER || Vox::is_leaves(b)) break;
            ground = Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * Geom::layer_radius(y + 1);
            break;
        }
        if (glm::length(ground) > 1.0) return ground;
    }
    return glm::dvec3(0.0);
}

// The cat's node appears within NEAR_CAT of the hero and goes beyond FAR_CAT, while its record
// stays. A position shorter than 1 means the record holds none.
void HouseLife::_keep_cat() {
    Json& rec = (*planet_record())["cat"];
    const glm::dvec3 pos = vec3_of(rec.value("pos", Json()));
    const std::optional<glm::dvec3> hero = hero_position();
    if (glm::length(pos) < 1.0 || !hero) return;
    HouseCat* cat = dynamic_cast<HouseCat*>(_cat.get());
    if (!cat) {
        if (glm::length(pos - *hero) <= NEAR_CAT) _spawn_cat(rec);
        return;
    }
    const glm::dvec3 home = vec3_of(rec.value("home", Json()));
    // A cat more than 8 nearer to the planet's centre than its home is put back there. Otherwise
    // this step stores the position only while the cat is on the floor, not in mid-fall.
    if (glm::length(home) > 1.0 && glm::length(cat->position()) < glm::length(home) - 8.0) {
        cat->place_at(home + glm::normalize(home) * 0.3);
    } else if (cat->on_floor()) {
        rec["pos"] = json_of(cat->position());
    }
    if (glm::length(cat->position() - *hero) > FAR_CAT) {
        cat->queue_free();
        _cat = {};
    }
}

// The record must hold a real position, which _keep_cat checks, because it is normalised here
// without a test.
void HouseLife::_spawn_cat(const Json& rec) {
    if (!world) return;
    _prewarm();
    auto* cat = world->make_child<HouseCat>(*this, int(num(rec, "coat", 0.0)));
    cat->tamed = rec.value("tamed", false);
    cat->house = rec.value("house", std::string());
    cat->home = vec3_of(rec.value("home", Json()));
    glm::dvec3 p = vec3_of(rec.value("pos", Json()));
    const glm::dvec3 up = glm::normalize(p);
    // If the stored place is solid now, the cat is raised to the first free layer of the 8 above.
    // If none is free, the place stays as it was.
    if (Vox::is_solid(world->get_block_at(p + up * 0.2))) {
        const BlockCell c = Geom::block_at(p);
        for (int y = c.y + 1; y < c.y + 9; ++y)
            if (!Vox::is_solid(_block(c.face, c.i, c.j, y))) {
                p = Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * Geom::layer_radius(y);
                break;
            }
    }
    cat->place_at(p + glm::normalize(p) * 0.3);
    cat->init_facing();
    _cat = engine::NodeRef(cat);
}

// An empty record is left empty, since that is how _move_in sees that the planet has no cat yet.
void HouseLife::_store_cat() {
    HouseCat* cat = dynamic_cast<HouseCat*>(_cat.get());
    if (!cat || is_net() || !_planet_taken) return;
    Json& rec = (*planet_record())["cat"];
    if (rec.empty()) return;
    rec["pos"] = json_of(cat->position());
}

// Gives the cat a home: the nearest analysed house by weighted distance, or the spot it stands on
// when none is close enough. _tick then treats that house as guarded.
void HouseLife::cat_tamed(HouseCat& cat) {
    if (is_net()) return;
    Json* planet = planet_record();
    if (!planet) return;
    Json& rec = (*planet)["cat"];
    rec["tamed"] = true;
    std::string best;
    double best_d = 40.0;
    for (const auto& [key, s] : _shapes) {
        double d = glm::length(floor_point(s.shape.c) - cat.position());
        // A house with mice counts at half its distance: one 30 away weighs 15 and beats a house
        // without mice at 20. It also comes into question up to 80 away instead of 40.
        if (const Json* hr = house_record(key); hr && num(*hr, "start", -1.0) >= 0.0) d *= 0.5;
        if (d < best_d) {
            best_d = d;
            best = key;
        }
    }
    const glm::dvec3 home = best.empty() ? cat.position() : floor_point(_shapes.at(best).shape.c);
    rec["house"] = best;
    rec["home"] = json_of(home);
    rec["pos"] = json_of(cat.position());
    cat.house = best;
    cat.home = home;
    notify(TEXT_TAMED);
    _tell_once_after("call_cat", host && host->touch_device() ? TEXT_CALL_TOUCH : TEXT_CALL_KEY);
}

void HouseLife::_voice_call(double delta) {
    // The pause runs down even when nobody calls. A heard call sets it to 2.0, so steady talking
    // doesn't call the cat in every frame.
    _voice_left = std::max(0.0, _voice_left - delta);
    HouseCat* cat = cat_node();
    if (!cat || _voice_left > 0.0 || cat->puppet || !host || !host->talking()) return;
    if (host->voice_level() < VOICE_LEVEL) return;
    const std::optional<glm::dvec3> hero = hero_position();
    if (!hero || glm::length(cat->position() - *hero) > VOICE_RANGE) return;
    _voice_left = 2.0;
    cat->hear_voice();
}

// The flag is set only when there is a host, so an early call without one doesn't use up the
// single prewarming.
void HouseLife::_prewarm() {
    if (_prewarmed || !host) return;
    _prewarmed = true;
    host->prewarm_sounds();
}
