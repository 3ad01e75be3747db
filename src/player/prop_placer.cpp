/*
 * Turns an item held by the hero into an object in the world: aim, checks, creation and fitting,
 * then using up the item and, in a networked game, telling the server. Checks made before the
 * object exists just return, while those that need its fitted transform take it back through
 * _refuse, so the item is spent only after the last one. The aimed target gives two cells: `prev`,
 * which the object goes into, and `block`, which mounted things hang on. Positions are measured
 * from the planet's centre, so normalizing one gives the local up.
 */
#include "player/prop_placer.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "world/block_ray.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/terrain.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/cube_props.h"
#include "player/hero_creatures.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "world/world.h"

namespace {

bool is_cookware(int item) { return item == ItemIds::POT || item == ItemIds::PAN; }

glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }

glm::dvec3 cell_centre(const BlockCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

// Distance from the cell's centre back to the surface the prop sits on. A full 0.5 reaches the
// face of the cell; 0.45 leaves the origin 0.05 above it.
double sink_of(int item) {
    if (item == ItemIds::DOOR || item == ItemIds::BED || PropKinds::is_mounted(item) || CubeProps::contains(item))
        return PropPlacer::SINK_FLOOR;
    return PropPlacer::SINK_OTHER;
}

}  // namespace

PropServices* PropPlacer::_services() const { return services; }

glm::dvec3 PropPlacer::facing_axis(const glm::dmat3& b, const glm::dvec3& facing) {
    const glm::dvec3 cands[4] = {b[0], -b[0], b[2], -b[2]};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (glm::dot(cands[k], facing) > glm::dot(cands[best], facing)) best = k;
    return cands[best];
}

// Takes back a prop that was already created. It must run before consume and _report, so that
// neither the bag nor the server has anything to undo. Either argument may be null: no prop to
// remove, or no notice to show.
void PropPlacer::_refuse(PlacedProp* prop, const char* text) {
    if (prop) prop->net_remove();
    if (text) _l.hero.notify(text);
}

// Cookware is placed one unit up the stove's own axis, so that point is tested first; the second
// distance also accepts a pot or pan close to the stove's origin.
PlacedProp* PropPlacer::cookware_on(const PlacedProp& stove) const {
    for (engine::Node* n : _l.planet.children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (!p || p == &stove || p->is_queued_for_deletion() || !is_cookware(p->item)) continue;
        if (glm::length(p->position - (stove.position + stove.basis[1] * 1.0)) <= COOKWARE_NEAR ||
            glm::length(p->position - stove.position) <= COOKWARE_NEAR)
            return p;
    }
    return nullptr;
}

// Scores each stove in reach by how far its top lies from the aim ray, the lowest winning. An
// occupied stove gets 10 added, so a free one 3.0 off the ray beats an occupied one 0.2 off it
// (10.2). An occupied stove can still be returned, which lets place_prop name what stands on it.
PlacedProp* PropPlacer::stove_in_reach() const {
    const glm::dvec3 eye = _l.hero.eye_position();
    const glm::dvec3 aim = glm::normalize(_l.hero.aim_forward());
    const glm::dvec3 hero = _l.hero.position();
    PlacedProp* best = nullptr;
    double best_score = 0.0;
    for (engine::Node* n : _l.planet.children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (!p || p->item != ItemIds::STOVE || p->is_queued_for_deletion()) continue;
        if (glm::length(p->position - hero) > STOVE_REACH) continue;
        const glm::dvec3 top = p->position + p->basis[1] * 1.0;
        // Clamped at zero so that a stove behind the eye is measured from the eye itself, not from
        // the ray's backward extension.
        const double t = std::max(0.0, glm::dot(top - eye, aim));
        double score = glm::length(top - (eye + aim * t));
        if (cookware_on(*p)) score += 10.0;
        if (!best || score < best_score) {
            best = p;
            best_score = score;
        }
    }
    return best;
}

// Returns the world direction together with its matching index step, so callers can move by cells
// and orient by vector without the two disagreeing. The half offsets take the axes at the cell's
// centre.
PropPlacer::GridDir PropPlacer::grid_dir_near(int face, int i, int j, const glm::dvec3& look) {
    const auto axes = Geom::grid_axes(face, i + 0.5, j + 0.5);
    const GridDir cands[4] = {{axes[0], 1, 0}, {-axes[0], -1, 0}, {axes[1], 0, 1}, {-axes[1], 0, -1}};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (glm::dot(cands[k].dir, look) > glm::dot(cands[best].dir, look)) best = k;
    return cands[best];
}

// The pad is centred on a grid corner, not on a cell, because six columns have no middle one. The
// corner is the one of the aimed cell lying towards the hero's facing: with cell.i = 10 and a
// facing along the first axis, ci is 11 and columns 8 to 13 are checked; otherwise ci is 10 and
// they are 7 to 12. The aimed cell is inside the square both ways. The prop moves only after all
// 36 columns pass.
bool PropPlacer::snap_pad_to_grid(PlacedProp& prop, const BlockCell& cell) const {
    const auto axes = Geom::grid_axes(cell.face, cell.i + 0.5, cell.j + 0.5);
    const glm::dvec3 f = _l.hero.facing();
    const int ci = cell.i + (glm::dot(f, axes[0]) > 0.0 ? 1 : 0);
    const int cj = cell.j + (glm::dot(f, axes[1]) > 0.0 ? 1 : 0);
    for (int a = ci - 3; a <= ci + 2; ++a)
        for (int b = cj - 3; b <= cj + 2; ++b) {
            // The square may not run over the edge of a face, since indices outside 0..COLS-1 name
            // no column of this face.
            if (a < 0 || a >= Geom::COLS || b < 0 || b >= Geom::COLS) return false;
            const int ground = _l.world.get_block({cell.face, a, b, cell.y - 1});
            if (!Vox::is_solid(ground) || Vox::is_leaves(ground) || ground == Vox::WATER) return false;
            if (_l.world.get_block({cell.face, a, b, cell.y}) != Vox::AIR) return false;
        }
    // Whole indices give the corner between columns, where the other calls add 0.5 for a centre.
    const glm::dvec3 at = Geom::direction(cell.face, ci, cj) * (Geom::layer_radius(cell.y) + 0.05);
    const auto corner = Geom::grid_axes(cell.face, ci, cj);
    const glm::dvec3 up = up_at(at);
    // The grid axis need not be exactly square to the up direction, so its upward part is removed
    // first; otherwise the basis would be skewed.
    const glm::dvec3 x = glm::normalize(corner[0] - up * glm::dot(corner[0], up));
    prop.set_transform(at, glm::dmat3(x, up, glm::cross(x, up)));
    return true;
}

// Tells wall from floor by the sideways part of the offset between the aimed block and the target
// cell. Aiming at a side gives about 1, aiming at a top about 0, and 0.3 separates the two.
void PropPlacer::_fit_controller(PlacedProp& prop, const BlockCell& aimed, const glm::dvec3& spot) {
    const glm::dvec3 w = cell_centre(aimed);
    const glm::dvec3 u = up_at(spot);
    glm::dvec3 o = spot - w;
    o -= u * glm::dot(o, u);
    if (glm::length(o) > 0.3) {
        // A wall beside the cell: hang on it, facing away from it.
        const double h = glm::length(o) / 2;
        // `h` is half the distance between the centres, so the shared face. With centres 1.0 apart
        // the controller moves 0.5 - 0.125 = 0.375 towards the wall, leaving its origin 0.125 in
        // front of the face.
        o = glm::normalize(o);
        prop.set_transform(spot - o * (h - CONTROLLER_BACK) - u * CONTROLLER_WALL_DROP,
                           glm::dmat3(glm::cross(-o, u), u, o));
        // Recorded so that drop_ladders_on can find the controller when this block breaks.
        prop.support = aimed;
        return;
    }
    // On the floor: back against a wall behind it, if there is one.
    const glm::dvec3 z = prop.basis[2];
    // Probes one unit behind the prop, raised by half a unit so that the point falls in the layer
    // of the cell and not in the floor.
    const BlockCell behind = Geom::block_at(prop.position + u * 0.5 - z * 1.0);
    if (!Vox::is_solid(_l.world.get_block(behind))) return;
    glm::dvec3 d = cell_centre(behind) - spot;
    d -= u * glm::dot(d, u);
    const double back = glm::length(d) / 2 - CONTROLLER_BACK;
    prop.set_transform(prop.position - z * back, prop.basis);
}

// Checks run from cheap block lookups to those that need the finished prop, and the first failure
// ends the action. After the launch pad check nothing can refuse any more, so consuming, reporting
// and the notices come last.
void PropPlacer::place_prop(int item) {
    ViewTarget target = _l.reach.cube_prop_aim();
    if (!target) target = _l.hero.target();
    if (!target) return;
    const BlockCell cell = target->prev;
    const glm::dvec3 spot = cell_centre(cell);
    const int here = _l.world.get_block(cell);
    // A fish trap needs water in its cell; the other props need air.
    if (item == ItemIds::FISH_TRAP) {
        if (here != Vox::WATER) return _l.hero.notify(TEXT_TRAP_WATER);
    } else if (here != Vox::AIR) {
        return;
    }
    if (!_l.world.may_touch(spot)) return _l.hero.notify(_l.world.touch_refusal(spot));
    if (item == ItemIds::LADDER && !Vox::is_solid(_l.world.get_block(target->block)))
        return _l.hero.notify(TEXT_LADDER_WALL);
    PlacedProp* stove = nullptr;
    if (is_cookware(item)) {
        stove = stove_in_reach();
        if (!stove)
            return _l.hero.notify(engine::strf(TEXT_ONLY_ON_STOVE, item == ItemIds::PAN ? "Сковородку" : "Кастрюлю"));
        // Reached when stove_in_reach had only occupied stoves to offer or their penalty was still
        // the lowest score.
        if (const PlacedProp* on = cookware_on(*stove))
            return _l.hero.notify(
                engine::strf(TEXT_STOVE_TAKEN, engine::Utf8::lower(Items::name_of(on->item)).c_str()));
    }
    const glm::dvec3 u = up_at(spot);
    // The ray starts 0.6 above the cell's centre, just past its top, so the panel's own cell
    // cannot block it.
    if (item == ItemIds::SOLAR_PANEL && BlockRay::cast(spot + u * 0.6, u, SKY_RAY, [this](int f, int i, int j, int y) {
            return _l.world.get_block({f, i, j, y});
        }))
        return _l.hero.notify(TEXT_SOLAR_SKY);
    if (item == ItemIds::WIND_TURBINE) {
        const BlockCell above{cell.face, cell.i, cell.j, cell.y + 1};
        if (_l.world.get_block(above) != Vox::AIR || _l.world.prop_occupies(above, false))
            return _l.hero.notify(TEXT_TURBINE_TALL);
    }
    const bool mounted = PropKinds::is_mounted(item);
    // Cookware skips this test because it ends up on the stove, not in the aimed cell. Wire skips
    // it because one cell can hold wires on several faces; wire_on_face checks the single face
    // instead.
    if (!is_cookware(item) && item != ItemIds::COPPER_WIRE && _l.world.prop_occupies(cell, mounted))
        return _l.hero.notify(TEXT_CELL_TAKEN);
    // The outward normal of the aimed face for mounted items, and plain up for the rest. Up also
    // stays when the two centres coincide, as a zero vector cannot be normalized.
    glm::dvec3 mount = u;
    if (mounted) {
        const glm::dvec3 d = spot - cell_centre(target->block);
        if (glm::length(d) > 0.01) mount = glm::normalize(d);
    }
    if (item == ItemIds::COPPER_WIRE && _l.world.wire_on_face(cell, mount)) return _l.hero.notify(TEXT_WIRE_THERE);

    auto* prop = _l.planet.make_child<PlacedProp>();
    prop->services = _services();
    if (mounted) prop->wire_mount = mount;
    // Sinks along the mount, not along up, so that a mounted item on a wall moves towards the
    // wall.
    prop->position = spot - mount * sink_of(item);
    prop->setup(item);
    prop->set_cell(cell);
    // Overrides the position taken from the aimed cell: cookware always stands on the stove that
    // was found, one unit up its axis, where cookware_on looks for it.
    if (stove) prop->position = stove->position + stove->basis[1] * 1.0;
    // The block these hang on; drop_ladders_on compares a ladder's support with the broken cell.
    if (item == ItemIds::COPPER_WIRE || item == ItemIds::LADDER) prop->support = target->block;
    prop->align_to_surface();

    if (PropKinds::is_facing(item)) {
        const glm::dvec3 f = facing_axis(prop->basis, _l.hero.facing());
        const glm::dvec3 pu = prop->basis[1];
        // Stairs point their z axis the way the hero faces; the other facing props point it back
        // at the hero. The x axis is flipped along with it to keep the basis right-handed.
        if (item == ItemIds::STAIRS)
            prop->set_transform(prop->position, glm::dmat3(glm::cross(-f, pu), pu, f));
        else
            prop->set_transform(prop->position, glm::dmat3(glm::cross(f, pu), pu, -f));
        // Moves the door from the middle of the cell to its far edge, as seen by the hero.
        if (item == ItemIds::DOOR) prop->set_transform(prop->position + f * 0.5, prop->basis);
        if (item == ItemIds::BED) {
            const glm::dvec3 s = prop->basis[0];
            if (_l.world.body_in_cell(spot)) return _refuse(prop, TEXT_BED_CELLS);
            glm::dvec3 second;
            // The second cell is sought along the bed's x axis, first on the plus side, then on
            // the minus side. The bed then shifts half a unit that way, so its origin lies between
            // the two cells. Without the bed_cell_free link no bed can be placed.
            if (_l.bed_cell_free && _l.bed_cell_free(spot + s))
                second = s;
            else if (_l.bed_cell_free && _l.bed_cell_free(spot - s))
                second = -s;
            else
                return _refuse(prop, TEXT_BED_CELLS);
            prop->set_transform(prop->position + second * 0.5, prop->basis);
        }
        if (item == ItemIds::LADDER) prop->set_transform(prop->position + f * 0.5, prop->basis);
    }
    if (item == ItemIds::CONTROLLER) _fit_controller(*prop, target->block, spot);
    if (item == ItemIds::LAUNCH_PAD && !snap_pad_to_grid(*prop, cell)) return _refuse(prop, TEXT_PAD_GROUND);

    _l.hero.consume(item);
    _report(*prop);
    _l.hero.note_stat("placed");
    PropServices* s = _services();
    if (item == ItemIds::BED && s && s->networked()) {
        s->net->set_home(prop->position);
        _l.hero.notify(TEXT_HOME);
    }
    _l.hero.notify(engine::strf(TEXT_PLACED, std::string(Items::name_of(item)).c_str()));
}

// Does nothing offline. The id, builder and online flag are set before row() is called, and the
// prop is entered in both tables before the request goes out.
void PropPlacer::_report(PlacedProp& prop) {
    PropServices* s = _services();
    if (!s || !s->networked()) return;
    prop.net_id = s->net->new_prop_id();
    prop.built_by = s->net->account();
    prop.set_online(true);
    s->net_props[prop.net_id] = &prop;
    // Until the server answers, the item comes back if it refuses the spot.
    s->pending_props[prop.net_id] = prop.item;
    s->net->ask_prop(prop.planet, prop.net_id, prop.row());
}

void PropPlacer::place_lamp() {
    const ViewTarget& target = _l.hero.target();
    if (!target) return;
    const BlockCell cell = target->prev;
    if (_l.world.get_block(cell) != Vox::AIR) return;
    const glm::dvec3 centre = cell_centre(cell);
    auto* lamp = _l.planet.make_child<PlacedLamp>();
    lamp->services = _services();
    // Half a unit below the cell's centre puts the lamp on the cell's floor.
    lamp->position = centre - up_at(centre) * 0.5;
    lamp->align_to_surface();
    _l.hero.consume(ItemIds::LAMP);
    if (PropServices* s = _services(); s && s->networked()) {
        lamp->net_id = s->net->new_prop_id();
        s->net_lamps[lamp->net_id] = lamp;
        s->net->ask_lamp_put(lamp->planet, lamp->net_id, lamp->position);
    }
    _l.hero.notify(TEXT_LAMP);
}

// Lays the pod across the aimed cell and one neighbour: first the one nearest the hero's facing,
// then the opposite one. The two sideways neighbours are not tried.
void PropPlacer::place_pod() {
    if (_l.hero.count_of(ItemIds::POD) <= 0) return;
    const ViewTarget& target = _l.hero.target();
    if (!target) return;
    const BlockCell cell = target->prev;
    if (_l.world.get_block(cell) == Vox::WATER) return _l.hero.notify(TEXT_POD_WATER);
    // Online every death wakes at the home bed: a pod would print no body.
    if (_online()) return _l.hero.notify(TEXT_POD_ONLINE);
    const glm::dvec3 centre = cell_centre(cell);
    GridDir dir = grid_dir_near(cell.face, cell.i, cell.j, _l.hero.facing());
    const auto free_beside = [&](const GridDir& d) {
        const int i = cell.i + d.di, j = cell.j + d.dj;
        if (i < 0 || i >= Geom::COLS || j < 0 || j >= Geom::COLS) return false;  // no pod across a face's edge
        return _l.bed_cell_free && _l.bed_cell_free(Geom::block_center(cell.face, i, j, cell.y));
    };
    if (!free_beside(dir)) {
        dir = {-dir.dir, -dir.di, -dir.dj};
        if (!free_beside(dir)) return _l.hero.notify(TEXT_POD_CELLS);
    }
    const glm::dvec3 other = Geom::block_center(cell.face, cell.i + dir.di, cell.j + dir.dj, cell.y);
    // Halfway between the two cells, then lowered towards the floor along the up direction of that
    // midpoint.
    glm::dvec3 at = (centre + other) * 0.5;
    at -= up_at(at) * POD_SINK;
    // Not fresh before it enters the tree, where a fresh pod loads its two
    // rations: a placed pod starts empty.
    auto made = std::make_unique<Pod>();
    made->world = &_l.planet;
    made->fresh = false;
    made->position = glm::vec3(at);
    // Ownership passes to the planet here; the raw pointer is kept only for the last adjustments.
    auto* pod = static_cast<Pod*>(_l.planet.add_child(std::move(made)));
    pod->align_to_grid(other - centre, up_at(at));
    pod->open_lid();
    _l.hero.consume(ItemIds::POD);
    _l.hero.notify(TEXT_POD_PLACED);
}

// Either sign is enough: a networked link in the shared services, or the platform's client flag.
// Null services therefore do not prove that the game is offline.
bool PropPlacer::_online() const {
    const PropServices* s = _services();
    return (s && s->networked()) || _l.planet.platform().online_client;
}

void PropPlacer::place_big(int item) {
    if (item == ItemIds::LAMP) return place_lamp();
    if (item == ItemIds::POD) return place_pod();
    if (item != ItemIds::SHIP && item != ItemIds::OBSERVATORY) return;
    if (_l.hero.count_of(item) <= 0) return;
    const ViewTarget& target = _l.hero.target();
    if (!target) return _l.hero.notify(TEXT_AIM_GROUND);
    const glm::dvec3 spot = free_spot_above(cell_centre(target->prev));
    // The zero vector means that no spot was found; it is the planet's centre and can never be a
    // real result.
    if (glm::length(spot) <= 0.0) return _l.hero.notify(TEXT_CRAMPED);
    if (item == ItemIds::OBSERVATORY) {
        if (!_big) return;
        const std::optional<std::vector<std::string>> opened = _big->make_observatory(spot);
        // No value means nothing was built, so the item stays in the bag. An empty list means the
        // observatory stands but opened no planets, and the item is spent.
        if (!opened) return;
        _l.hero.consume(item);
        std::string names;
        for (const std::string& n : *opened) names += (names.empty() ? "" : ", ") + n;
        _l.hero.notify(names.empty() ? std::string(TEXT_OBSERVATORY_NONE) : TEXT_OBSERVATORY_OPENED + names);
        return;
    }
    if (!_big || !_big->make_ship(spot)) return;
    _l.hero.consume(item);
    _l.hero.notify(TEXT_SHIP_PLACED);
}

// Probes rings around the hero at 8, 11, 14, 6 and 17 units, at each one ahead, right, left and
// behind. The first clear spot decides: if the maker refuses it, the search ends and the item is
// kept.
bool PropPlacer::place_ship() {
    if (_l.hero.count_of(ItemIds::SHIP) <= 0) return false;
    if (PropServices* s = _services(); s && s->networked()) {
        _l.hero.notify(TEXT_SHIP_ONLINE);
        return false;
    }
    const glm::dvec3 hero = _l.hero.position();
    const glm::dvec3 u = up_at(hero);
    glm::dvec3 f = _l.hero.facing();
    f -= u * glm::dot(f, u);
    // Looking straight up or down leaves no level direction to build the probes from.
    if (glm::length(f) < 1e-9) return false;
    f = glm::normalize(f);
    const glm::dvec3 right = glm::cross(f, u);
    for (double d : {8.0, 11.0, 14.0, 6.0, 17.0})
        for (const glm::dvec3& dir : {f, right, -right, -f}) {
            const glm::dvec3 spot = free_spot_above(hero + dir * d);
            if (glm::length(spot) <= 0.0) continue;
            if (!_big || !_big->make_ship(spot)) return false;
            _l.hero.consume(ItemIds::SHIP);
            return true;
        }
    return false;
}

// Scans the column through the probe from 3 units below to 9 above, lowest first, for a layer with
// ground under it and clear space on it. For a probe at radius 100 the first step has r = 97 and
// tests the block at 96; a hit at r = 100 returns radius 101.5.
glm::dvec3 PropPlacer::free_spot_above(const glm::dvec3& probe) const {
    const double len = glm::length(probe);
    if (len <= 0.0) return glm::dvec3(0.0);
    const glm::dvec3 d = probe / len;
    for (int k = -3; k <= 9; ++k) {
        const double r = len + k;
        const int below = _l.world.get_block(Geom::block_at(d * (r - 1.0)));
        if (below == Vox::AIR || below == Vox::WATER) continue;
        if (area_clear(d, r)) return d * (r + 1.5);
    }
    return glm::dvec3(0.0);
}

// Samples a 3 by 3 pattern, 4.4 by 5.2 units across, on four layers starting at r. Anything but
// air, water included, rules the spot out.
bool PropPlacer::area_clear(const glm::dvec3& d, double r) const {
    glm::dvec3 east = glm::cross(d, glm::dvec3(0.0, 1.0, 0.0));
    // Near the poles of the y axis the cross product almost vanishes, so the x axis serves as the
    // reference instead.
    if (glm::length(east) < 0.03) east = glm::cross(d, glm::dvec3(1.0, 0.0, 0.0));
    east = glm::normalize(east);
    const glm::dvec3 north = glm::cross(east, d);
    for (int h = 0; h <= 3; ++h)
        for (double a : {-2.2, 0.0, 2.2})
            for (double b : {-2.6, 0.0, 2.6})
                if (_l.world.get_block(Geom::block_at(d * (r + h) + east * a + north * b)) != Vox::AIR) return false;
    return true;
}

void PropPlacer::drop_ladders_on(const BlockCell& cell) { drop_ladders_on(_l.planet, cell); }

void PropPlacer::drop_ladders_on(World& planet, const BlockCell& cell) {
    // Gathered first: outside a scene tree a collapsing prop goes at once.
    std::vector<PlacedProp*> hanging;
    for (engine::Node* n : planet.children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (!p || p->is_queued_for_deletion()) continue;
        // Matches the support cell stored at placing, so a prop that merely stands near the broken
        // block is left alone.
        if ((p->item == ItemIds::LADDER || p->item == ItemIds::CONTROLLER) && p->has_support() && p->support == cell)
            hanging.push_back(p);
    }
    for (PlacedProp* p : hanging) p->collapse();
}

void PropPlacer::drop_item(int item, bool all) {
    const int have = _l.hero.bag_count(item);
    if (have <= 0) return;
    const int n = all ? have : 1;
    for (int k = 0; k < n; ++k) _l.hero.consume(item);
    _l.hero.refresh_belt();
    const glm::dvec3 u = _l.hero.up();
    glm::dvec3 f = _l.hero.facing();
    f -= u * glm::dot(f, u);
    // With a vertical gaze `f` stays close to zero, and the item lands at the hero's feet instead
    // of 1.6 ahead.
    if (glm::length(f) > 1e-9) f = glm::normalize(f);
    glm::dvec3 spot = _l.hero.position() + f * 1.6 + u * 0.2;
    const glm::dvec3 ground =
        Terrain::ground_point(spot, [this](int fc, int i, int j, int y) { return _l.world.get_block({fc, i, j, y}); });
    // A zero vector from the ground search means no ground was found; the spot ahead of the hero
    // is kept.
    if (glm::dot(ground, ground) > 0.0) spot = ground;
    _l.planet.make_child<DropItem>(item, n, spot);
    if (item == ItemIds::GRASS_TUFT && creatures) creatures->call_chickens(spot, CHICKEN_CALL);
    _l.hero.notify(engine::strf(TEXT_DROPPED, std::string(Items::name_of(item)).c_str(), n));
}
