/*
 * Lays out a ruin's eight loot crates and its note, drops them onto the ground and empties a crate
 * into the body that touches it. setup must run first: it fixes the centre and frame, draws crate
 * kinds, turns and contents from one generator, and restores crates already looted. Objects whose
 * ground isn't found yet wait in a list that _process retries through _settle. _process also
 * checks the taker against each crate, calls loot on contact and swings the lid. Empty contents
 * mark a crate as looted, and the world's set of keys remembers it beyond this object.
 */
#include "structures/ruins.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/render/gltf_scene.h"
#include "items/items.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "planet/terrain.h"
#include "structures/log_note.h"
#include "structures/surface_frame.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

using I = ItemIds;

struct LootRow {
    std::string_view kind;
    ItemId item;  // 0: one of the iron tools, by a further draw
    int lo, hi;
    double chance;  // 1: always
};

// Row order is draw order, so moving or adding rows changes what a given seed yields. Each kind
// has at least two rows of chance 1, so a fresh roll is never empty and can't be mistaken for a
// looted crate.
constexpr LootRow LOOT[] = {
    {"supply", I::RATION, 1, 3, 1.0},     {"supply", I::POTATO, 2, 5, 1.0},
    {"supply", Vox::PLANKS, 3, 6, 0.6},   {"supply", I::ROPE, 1, 2, 0.5},
    {"tools", I::IRON_INGOT, 2, 4, 1.0},  {"tools", I::METAL_FRAGMENT, 4, 8, 1.0},
    {"tools", I::COPPER_INGOT, 1, 3, 0.6}, {"tools", I::CHIP, 1, 1, 0.4},
    {"tools", 0, 1, 1, 0.25},             {"med", I::STIM, 1, 2, 1.0},
    {"med", I::RATION, 1, 2, 1.0},        {"med", I::HAZMAT, 1, 1, 0.4},
    {"tech", I::CHIP, 2, 4, 1.0},         {"tech", I::COPPER_WIRE, 2, 4, 1.0},
    {"tech", I::SILICON_WAFER, 1, 2, 0.5}, {"tech", I::HULL_PLATE, 1, 2, 0.45},
    {"tech", I::ENERGY_CELL, 1, 1, 0.25}, {"tech", I::GOLD_INGOT, 1, 2, 0.2},
};
constexpr ItemId IRON_TOOLS[3] = {I::PICK_IRON, I::AXE_IRON, I::SHOVEL_IRON};

// The lid's swing: out past open and back (an overshooting ease-out).
double back_out(double t) {
    constexpr double c1 = 1.70158, c3 = c1 + 1.0;
    const double u = t - 1.0;
    // Starts at 0 and ends at exactly 1. Halfway, u = -0.5 gives 1 - 0.338 + 0.425 = 1.088,
    // already past open; the peak is about 1.1 near t = 0.58.
    return 1.0 + c3 * u * u * u + c1 * u * u;
}

// Depth-first search for the first 3D node whose name ends in "Lid", the given node included. The
// length test comes first because size() - 3 would wrap around on a shorter name.
engine::Node3D* find_lid(engine::Node* n) {
    if (auto* n3 = dynamic_cast<engine::Node3D*>(n)) {
        const std::string& name = n3->name();
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, "Lid") == 0) return n3;
    }
    for (engine::Node* c : n->children())
        if (engine::Node3D* l = find_lid(c)) return l;
    return nullptr;
}

}  // namespace

bool RuinCrate::touches(const PickupTaker& body) const {
    const glm::dvec3 c = place + axes[1] * LIFT;
    const glm::dvec3 d = body.taker_centre() - c;
    // The offset is measured along the crate's own axes, so a turned crate is tested as a plain
    // box, widened by the body's radius sideways and by half its height vertically.
    const glm::dvec3 local(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));
    const double r = body.taker_radius(), h = body.taker_height() * 0.5;
    return std::abs(local.x) < HALF.x + r && std::abs(local.y) < HALF.y + h && std::abs(local.z) < HALF.z + r;
}

void RuinCrate::set_lid_angle(double a) {
    if (!lid) return;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    // Turns about the lid's local x axis, starting from the rest pose each time. The angle is
    // therefore absolute, and repeated calls don't accumulate.
    lid->basis = lid_rest * glm::mat3(1, 0, 0, 0, c, s, 0, -s, c);
}

void RuinCrate::set_lid_open() {
    open = true;
    // A negative lid_t means no swing is running, so the lid is simply set open without animation.
    lid_t = -1.0;
    set_lid_angle(Ruins::LID_OPEN);
}

std::vector<RuinLoot> Ruins::roll(std::string_view kind, engine::Rng& g) {
    std::vector<RuinLoot> out;
    for (const LootRow& row : LOOT) {
        if (row.kind != kind) continue;
        // A certain row takes no chance draw; the test stops before calling randf.
        if (row.chance < 1.0 && !(g.randf() < row.chance)) continue;
        ItemId item = row.item;
        if (item == 0) item = IRON_TOOLS[g.next_u32() % 3];
        out.push_back({item, int(g.randi_range(row.lo, row.hi))});
    }
    return out;
}

// Planet 2, crate 5 gives "2:5". Without a world, or with no planet_index set, the planet counts
// as 0.
std::string Ruins::looted_key(int index) const {
    const int planet = world && world->blocks().planet_index ? world->blocks().planet_index() : 0;
    return std::to_string(planet) + ":" + std::to_string(index);
}

double Ruins::radiation_at(const glm::dvec3& pos) const {
    const double d = glm::length(pos - centre);
    // Falls off in a straight line: full RAD_DPS at the centre, half of it at half the radius,
    // zero from the edge outwards.
    return d >= RAD_RADIUS ? 0.0 : RAD_DPS * (1.0 - d / RAD_RADIUS);
}

void Ruins::setup(World* w, const glm::dvec3& at, engine::Rng& g) {
    world = w;
    centre = at;
    const SurfaceFrame f = SurfaceFrame::at(at);
    // Columns are east, up and south, which keeps the frame right-handed.
    frame = glm::dmat3(f.east, f.up, -f.north);
    // Two tech crates, one of each other kind, three more by chance; shuffled.
    std::vector<std::string_view> kinds = {"tech", "tech", "tools", "med", "supply"};
    // The cut points give supply 38%, tools 28%, med 18% and tech 16%; a draw of 0.7 makes a med
    // crate.
    while (kinds.size() < 8) {
        const double r = g.randf();
        kinds.push_back(r < 0.38 ? "supply" : r < 0.66 ? "tools" : r < 0.84 ? "med" : "tech");
    }
    // Shuffles from the back, each slot swapping with itself or an earlier one, so the guaranteed
    // kinds don't always take the same spots.
    for (int k = 7; k >= 1; --k) std::swap(kinds[size_t(k)], kinds[size_t(g.randi_range(0, k))]);

    for (int i = 0; i < 8; ++i) {
        auto* crate = static_cast<RuinCrate*>(add_child(std::make_unique<RuinCrate>()));
        crate->index = i;
        crate->kind = std::string(kinds[size_t(i)]);
        const glm::dvec2 spot = CRATE_SPOTS[size_t(i)];
        // Lies on the flat plane through the centre; the height is corrected later by _settle.
        crate->place = at + f.east * spot.x + f.north * spot.y;
        double turn = g.randf_range(-0.6, 0.6);
        if (g.randf() < 0.5) turn += M_PI;
        const SurfaceFrame cf = SurfaceFrame::at(crate->place);
        const glm::dvec3 e = cf.east * std::cos(turn) + cf.north * std::sin(turn);
        crate->axes = glm::dmat3(e, cf.up, glm::cross(e, cf.up));
        crate->position = glm::vec3(crate->place);
        crate->basis = glm::mat3(crate->axes);
        for (const Kind& k : CRATE_KINDS)
            if (k.kind == crate->kind) {
                crate->title = std::string(k.title);
                const std::filesystem::path model = engine::resource_path(k.model);
                std::error_code ec;
                if (std::filesystem::is_regular_file(model, ec)) {
                    engine::GltfScene scene = engine::load_glb(model);
                    engine::Node* root = crate->add_child(std::move(scene.root));
                    crate->lid = find_lid(root);
                    // The rest pose must be saved before the looted check below, since opening the
                    // lid turns it from this basis. Without a model or lid the crate can still be
                    // looted, only nothing swings.
                    if (crate->lid) crate->lid_rest = crate->lid->basis;
                }
            }
        // Rolled for every crate, looted or not, so the draws stay the same.
        crate->contents = roll(crate->kind, g);
        if (w && w->ruin_looted.count(looted_key(i))) {
            crate->contents.clear();
            crate->set_lid_open();
        }
        crates.push_back(crate);
        _waiting.push_back(crate);
    }

    // The note is chosen by hashing the place in thousandths, not by a draw, so the same place
    // gives the same text. The remainder 0 to 2 becomes log_index 3 to 5, past the three texts
    // that index 0 joins.
    const int64_t h = std::llabs(int64_t(engine::hash_ints(
                          {std::llround(at.x * 1000.0), std::llround(at.y * 1000.0), std::llround(at.z * 1000.0)}))) %
                      3;
    auto n = std::make_unique<LogNote>();
    n->log_index = 3 + int(h);
    const double lx = g.randf_range(-4.0, 4.0), lz = g.randf_range(-4.0, 4.0);
    n->set_place(at + f.east * lx + f.up * 0.15 - f.north * lz);
    // The note becomes a child of the world, not of the ruin, and is only referred to from here.
    // Without a world it's dropped, though its two draws have been made.
    if (w) {
        auto* placed = static_cast<LogNote*>(w->add_child(std::move(n)));
        placed->align_to_surface();
        _note = placed;
        _note_waiting = true;
    }
    _settle();
}

void Ruins::loot(RuinCrate& crate, PickupTaker& body) {
    if (crate.contents.empty()) return;
    const std::vector<RuinLoot> got = std::move(crate.contents);
    // A moved-from vector has no promised content; the explicit clear is what marks the crate as
    // looted.
    crate.contents.clear();
    std::string parts;
    for (const RuinLoot& l : got) {
        body.give(l.item, l.count);
        if (!parts.empty()) parts += ", ";
        parts += engine::strf("%s x%d", std::string(Items::name_of(l.item)).c_str(), l.count);
    }
    body.pickup_grabbed();
    if (body.has_hud())
        body.pickup_notice(engine::strf("%s: %s", crate.title.empty() ? "Ящик" : crate.title.c_str(), parts.c_str()));
    crate.open = true;
    // Starts the swing, which _process carries on.
    crate.lid_t = 0.0;
    if (world) {
        world->burst(crate.place + crate.axes[1] * 0.6, glm::dvec3(0.62, 0.56, 0.45), 16, 0.08, 2.2);
        world->ruin_looted.insert(looted_key(crate.index));
    }
}

void Ruins::_settle() {
    if (!world) return;
    auto block = [this](int f, int i, int j, int y) { return world->get_block_ijy(f, i, j, y); };
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        // Only the length of the found point is used: the crate keeps its direction from the
        // planet's centre and takes on the ground's distance. A zero point means no ground yet,
        // and the crate stays on the list.
        const glm::dvec3 g = Terrain::ground_point((*it)->place, block);
        if (glm::dot(g, g) <= 0.0) {
            ++it;
            continue;
        }
        (*it)->place = glm::normalize((*it)->place) * glm::length(g);
        (*it)->position = glm::vec3((*it)->place);
        // erase already returns the next element, so the loop header doesn't advance the iterator.
        it = _waiting.erase(it);
    }
    auto* note = static_cast<LogNote*>(_note.get());
    // A note that was picked up or is about to be deleted also ends the waiting; otherwise
    // _process would keep retrying for it.
    if (_note_waiting && note && !note->is_queued_for_deletion()) {
        const glm::dvec3 g = Terrain::ground_point(note->place, block);
        if (glm::dot(g, g) > 0.0) {
            note->set_place(glm::normalize(note->place) * glm::length(g));
            _note_waiting = false;
        }
    } else {
        _note_waiting = false;
    }
}

void Ruins::_process(double delta) {
    if (!_waiting.empty() || _note_waiting) {
        _settle_t += delta;
        if (_settle_t >= SETTLE_EVERY) {
            _settle_t = 0.0;
            _settle();
        }
    }
    PickupTaker* body = nullptr;
    if (world)
        if (ItemsPart* items = world->part<ItemsPart>()) body = items->taker();
    for (RuinCrate* c : crates) {
        if (body && !c->contents.empty() && c->touches(*body)) loot(*c, *body);
        // Runs with or without a taker, so a lid finishes opening after the player has left.
        if (c->lid_t >= 0.0 && c->lid) {
            c->lid_t += delta;
            // Held at 1 so that a long frame ends on LID_OPEN exactly.
            const double t = std::min(c->lid_t / LID_TIME, 1.0);
            c->set_lid_angle(LID_OPEN * back_out(t));
            if (t >= 1.0) c->lid_t = -1.0;
        }
    }
}
