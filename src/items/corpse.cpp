/*
 * A grave that keeps a dead player's loot, lies on the ground as a solid box under a beam of
 * light, and crumbles away. Offline, taking changes the loot here at once; online the same calls
 * only send requests through net, and net_items later brings the new loot. Placement goes through
 * settle, a stored record or a given transform, and the beam and label must be placed again after
 * each change of basis. Once dissolve has set its flag, opening and taking are refused and
 * _process only plays the crumbling until the node frees itself.
 */
#include "items/corpse.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/physics/physics_world.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/font.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/image.h"
#include "engine/render/label_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/drop_item.h"
#include "items/grave_links.h"
#include "items/items.h"
#include "items/items_part.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/world.h"

namespace {

// Contents as they arrive from a file or the server, without ids below 1.
Inventory clean_loot(const engine::Json& doc) {
    Inventory out = Contents::from_json(doc);
    // from_json accepts any whole number as a key, so "0" and "-5" get as far as this line.
    std::erase_if(out, [](const auto& e) { return e.first <= 0; });
    return out;
}

// The Russian plural: 1, 21, 31 → one; 2..4, 22..24 → few; else many.
const char* plural(int64_t n, const char* one, const char* few, const char* many) {
    // The last two digits catch the teens: 11 and 112 end in 1 and 2 but take the "many" form,
    // while 21 takes "one" and 22 "few".
    const int64_t d = n % 10, h = n % 100;
    if (d == 1 && h != 11) return one;
    if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return few;
    return many;
}

// Up is the direction away from the origin, the planet's centre. Almost exactly at the centre
// there is no such direction, and normalising would divide by zero, so a fixed axis is used.
glm::dvec3 radial(const glm::dvec3& p) { return glm::dot(p, p) > 1e-12 ? glm::normalize(p) : glm::dvec3(0, 1, 0); }

glm::dmat3 upright(const glm::dvec3& up) {
    // Within about 18 degrees of the Y axis the cross product with Y gets too short to give a
    // reliable east, so X takes over as the reference.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    return glm::dmat3(east, up, glm::cross(east, up));
}

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bounces in like a dropped box: the standard four-piece bounce ease-out.
double bounce_out(double t) {
    // Expects t from 0 to 1. Each arc ends at 1, the moment of touching the ground, so the pieces
    // join without a jump and the last one finishes exactly at 1.
    const double n = 7.5625, d = 2.75;
    auto arc = [&](double at, double top) { return n * (t - at) * (t - at) + top; };
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) return arc(1.5 / d, 0.75);
    if (t < 2.5 / d) return arc(2.25 / d, 0.9375);
    return arc(2.625 / d, 0.984375);
}

std::shared_ptr<engine::Texture> beam_gradient() {
    // 4 × 64, the first row at the beam's top: alpha 0 there, 0.55 at 85 %, 0.75 at the foot.
    std::vector<uint8_t> rgba;
    for (int row = 0; row < 64; ++row) {
        // Dividing by 63 puts the last row at exactly t = 1, where alpha is 0.75 and the stored
        // byte is 191. Both slopes give 0.55 at t = 0.85, so no edge shows.
        const double t = row / 63.0;
        const double a = t < 0.85 ? 0.55 * t / 0.85 : 0.55 + 0.2 * (t - 0.85) / 0.15;
        for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {255, 255, 255, uint8_t(std::lround(a * 255.0))});
    }
    return std::make_shared<engine::Texture>(engine::Image::from_rgba8(4, 64, std::move(rgba)));
}

}  // namespace

Corpse::Corpse() : engine::Node3D("Corpse") {}

Corpse::~Corpse() = default;

double Corpse::now_unix() const {
    // A clock set from outside replaces the system clock for the death time, the age text and the
    // lock alike.
    if (clock_unix) return clock_unix();
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

int Corpse::bio_total() const {
    // Summed in 64 bits and capped at the end, because each count alone may already be at the int
    // limit.
    int64_t n = 0;
    for (const auto& [item, count] : loot) n += count;
    return int(std::min<int64_t>(n, INT32_MAX));
}

std::string Corpse::ago_text() const {
    // A clock that runs behind the time of death would give a negative age; it counts as 0. Units
    // are cut and not rounded, so 7199 seconds read as 1 hour.
    const int64_t s = std::max<int64_t>(int64_t(std::floor(now_unix() - died_unix)), 0);
    const int64_t m = s / 60, h = m / 60, d = h / 24;
    if (m < 1) return "погиб только что";
    if (m < 60) return engine::strf("погиб %lld %s назад", (long long)m, plural(m, "минуту", "минуты", "минут"));
    if (h < 24) return engine::strf("погиб %lld %s назад", (long long)h, plural(h, "час", "часа", "часов"));
    return engine::strf("погиб %lld %s назад", (long long)d, plural(d, "день", "дня", "дней"));
}

std::string Corpse::grave_title() const {
    const std::string who = owner_name.empty() ? "Неизвестный" : owner_name;
    if (cause.empty()) return engine::strf("Могилка: %s · %s", who.c_str(), ago_text().c_str());
    return engine::strf("Могилка: %s · %s · %s", who.c_str(), cause_text().c_str(), ago_text().c_str());
}

std::string Corpse::label_text() const {
    std::string text = owner_name.empty() ? "Неизвестный" : owner_name;
    if (!cause.empty()) text += "\nПричина: " + cause;
    return text + "\n" + ago_text();
}

bool Corpse::locked_for(int64_t account) const {
    // Account 0 means that no owner is known, and such a grave is open to everybody at once. The
    // owner is never locked out.
    if (owner_acc == 0 || owner_acc == account) return false;
    return now_unix() - died_unix < LOCK_SEC;
}

int Corpse::lock_minutes_left() const {
    // Meant for a grave that is still locked: 90 seconds left give 2 minutes, but after the lock
    // has run out the lower bound still gives 1.
    const double left = LOCK_SEC - (now_unix() - died_unix);
    return std::max(int(std::ceil(left / 60.0)), 1);  // a started minute counts whole
}

// A negative net_id marks a grave the server does not know; it is handled locally even during a
// network game.
bool Corpse::_online() const { return net_id >= 0 && net && net->in_game(); }

// ---------------------------------------------------------------- opening and taking

void Corpse::use(GraveVisitor* by) {
    if (_dissolving || !by) return;
    if (_online()) {
        if (locked_for(net->own_account())) {
            by->notify(engine::strf("Могилка игрока %s. Открыть её смогут все через %d мин",
                                    owner_name.empty() ? "кто-то" : owner_name.c_str(), lock_minutes_left()));
            return;
        }
        // The window has to wait for the server's loot, so the visitor is remembered here and
        // net_items opens the panel for them.
        _open_for = by;
        net->ask_corpse_open(net->planet(), net_id);
        return;
    }
    _open_window(by);
}

void Corpse::_open_window(GraveVisitor* by) {
    if (!by || !by->has_panel()) return;
    if (by->panel_object() == this) {
        by->refresh_panel();
        return;
    }
    if (by->panel_object()) by->toggle_pod_panel(nullptr);
    by->toggle_pod_panel(this);
    // Nothing here closes the lid again: _update_label does so once the local hero's panel no
    // longer shows this grave.
    _lid_open = true;
}

void Corpse::net_items(const engine::Json& new_loot) {
    loot = clean_loot(new_loot);  // text, non-numeric and negative entries are dropped
    if (_open_for) {
        GraveVisitor* by = _open_for;
        // Cleared before the window opens, so this answer is used up and later loot updates only
        // refresh an open panel.
        _open_for = nullptr;
        _open_window(by);
        return;
    }
    GraveVisitor* hero = local_hero ? local_hero() : nullptr;
    if (hero && hero->panel_object() == this) hero->refresh_panel();
}

void Corpse::grave_take(ItemId item, int n, GraveVisitor* by) {
    if (_dissolving || !by) return;
    const int held = Contents::count(loot, item);
    if (held <= 0) return;
    // The smallest limit wins: asking for 10 with 6 held and room for 4 takes 4. The early return
    // above keeps the "no room" message from appearing for an item the grave does not have.
    n = std::min({n, held, by->grave_bag_room(item)});
    if (n <= 0) {
        by->notify("Нет места в сумке");
        return;
    }
    // Neither the bag nor the loot changes here when online; both wait for the server, or the
    // items could be counted twice.
    if (_online()) {
        net->ask_corpse_take_item(net->planet(), net_id, item, n);
        return;
    }
    by->grave_give(item, n);
    Contents::take(loot, item, n);
    by->notify(engine::strf("Забрали: %s x%d", std::string(Items::name_of(item)).c_str(), n));
    // Taking the last item ends the grave, and dissolve closes the panel itself, so a refresh is
    // needed only while something is left.
    if (loot.empty()) dissolve();
    else if (by->panel_object() == this) by->refresh_panel();
}

// From the container panel: the visitor is the hero whose panel it is,
// reached through the node when it is one, else the world's local hero.
void Corpse::grave_take(ItemId item, int n, engine::Node* by) {
    GraveVisitor* v = dynamic_cast<GraveVisitor*>(by);
    grave_take(item, n, v ? v : local_hero ? local_hero() : nullptr);
}

void Corpse::grave_take_all(engine::Node* by) {
    GraveVisitor* v = dynamic_cast<GraveVisitor*>(by);
    if (!v && local_hero) v = local_hero();
    // With no visitor found nothing happens. Passing null to the other overload means something
    // else: offline it scatters the loot on the ground.
    if (v) grave_take_all(v);
}

void Corpse::grave_take_all(GraveVisitor* by) {
    if (_dissolving) return;
    if (_online()) {
        net->ask_corpse_take(net->planet(), net_id);
        return;
    }
    _give_all(by);
}

void Corpse::_give_all(GraveVisitor* by) {
    std::vector<std::string> listed;
    // Used only when there is no visitor: the loot then goes into the world as separate drops
    // under this parent.
    engine::Node* into = _drop_parent();
    const glm::dvec3 origin = position_d(), x(basis[0]), z(basis[2]);
    for (const auto& [item, count] : loot) {
        if (by) {
            by->grave_give(item, count);
            listed.push_back(engine::strf("%s x%d", std::string(Items::name_of(item)).c_str(), count));
        } else if (into) {
            // Drops land in a ring 0.6 to 1.6 from the grave's origin. The ring lies in the plane
            // of the grave's own x and z axes, so it follows the slope of the ground.
            const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi), r = _rng.randf_range(0.6, 1.6);
            into->make_child<DropItem>(item, count, origin + (x * std::cos(a) + z * std::sin(a)) * r);
        }
    }
    loot.clear();
    if (by) {
        if (listed.empty()) {
            by->notify("В могилке ничего нет");
        } else {
            std::string text = "Забрали своё: ";
            for (size_t k = 0; k < listed.size(); ++k) text += (k ? ", " : "") + listed[k];
            by->notify(text);
        }
    }
    dissolve();
}

bool Corpse::hit(GraveVisitor* by) {
    if (_dissolving) return true;
    // For a visitor with a panel a hit simply opens the grave. Bots, visitors without a panel and
    // hits that come from nobody wear it down instead.
    if (by && by->has_panel() && !by->is_bot()) {
        use(by);
        return true;
    }
    // False means the grave still stands. The hit that brings the count to HITS_TOTAL releases the
    // loot, online through a request to the server.
    if (++_hits < HITS_TOTAL) return false;
    if (_online()) net->ask_corpse_take(net->planet(), net_id);
    else _give_all(by);
    return true;
}

void Corpse::set_owner_info(const std::string& nick, int64_t acc, double ago) {
    owner_name = nick;
    // A negative account becomes 0, which locked_for reads as "no owner", so it can never lock the
    // grave.
    owner_acc = std::max<int64_t>(acc, 0);
    // This must come before the clamp, which lets NaN through; died_unix would then be NaN and
    // spoil every age computed from it.
    if (!std::isfinite(ago)) ago = 0.0;
    ago = std::clamp(ago, 0.0, MAX_AGO);
    // The caller passes an age and not a time of day, so the death is placed on this machine's
    // clock even if another machine's clock differs.
    died_unix = now_unix() - ago;
    // Only a fresh death shows the fall; a grave that is learned of later simply lies there.
    if (ago < 3.0) play_fall();
    _tick = 0.0;  // the label refreshes on the next frame
}

// ---------------------------------------------------------------- lying on the ground

bool Corpse::_solid(const glm::dvec3& p) const { return block_at && Vox::is_solid(BlockId(block_at(p))); }

glm::dvec3 Corpse::_ground(const glm::dvec3& p) const {
    const glm::dvec3 u = radial(p);
    // Probes from 0.55 above the point down to 5.2 below it in steps of 0.25, fine enough not to
    // skip a block one unit high. If nothing solid is found, or no block_at is set, the point
    // comes back unchanged.
    for (int k = 0; k < 24; ++k) {
        const glm::dvec3 cell = p + u * (0.6 - 0.25 * k) - u * 0.05;
        // A block's radius is that of its lower face, so adding 1.0 gives the top the grave rests
        // on.
        if (_solid(cell)) return u * (Geom::layer_radius(Geom::block_at(cell).y) + 1.0);
    }
    return p;
}

double Corpse::_drop_at(const glm::dvec3& e, const glm::dvec3& g) const {
    // Positive results mean the ground at e lies lower than at g, so a ledge one block high gives
    // about 1.0. The fixed -1.0 puts an obstacle below the -0.3 limit that settle tests.
    if (_solid(e + radial(e) * 0.35)) return -1.0;  // a wall or a step up
    return glm::length(g) - glm::length(_ground(e));
}

void Corpse::settle(const glm::dvec3& feet, const glm::dvec3& facing) {
    // A point this close to the planet's centre has no usable up direction, so the grave keeps its
    // place.
    if (!finite(feet) || glm::dot(feet, feet) < 1.0) return;
    glm::dvec3 g = _ground(feet);
    glm::dvec3 u = radial(g);
    // Looks slightly above the surface, which gives the cell the grave lies in and not the block
    // beneath it.
    const BlockCell col = Geom::block_at(g + u * 0.3);
    const auto axes = Geom::grid_axes(col.face, col.i + 0.5, col.j + 0.5);
    const glm::dvec3 candidates[] = {axes[0], -axes[0], axes[1], -axes[1]};
    // Only the part of the facing along the ground matters. Without a usable facing this is the
    // zero vector, each candidate scores 0 and the first axis is kept.
    glm::dvec3 f = finite(facing) ? facing - u * glm::dot(facing, u) : glm::dvec3(0.0);
    glm::dvec3 x = candidates[0];
    double best = -2.0;
    for (const glm::dvec3& c : candidates)
        if (const double d = glm::dot(c, f); d > best + 1e-12) best = d, x = c;
    // The ends are probed a little inside the box, so a block that barely touches the tip does not
    // count.
    const double reach = 0.784;  // 80 % of half the length
    // Moves half a unit away from a blocked end, at most three times. A wall at +x gives h1 = -1
    // and h2 = 0, so the grave shifts towards -x. With both ends blocked or both free, moving
    // would not help and the loop stops.
    for (int k = 0; k < 3; ++k) {
        const double h1 = _drop_at(g + x * reach, g), h2 = _drop_at(g - x * reach, g);
        if (h1 < -0.3 && h2 >= -0.3) g = _ground(g - x * 0.5);
        else if (h2 < -0.3 && h1 >= -0.3) g = _ground(g + x * 0.5);
        else break;
    }
    // Up differs slightly at the shifted point, so x is made perpendicular to it again; otherwise
    // the basis would be skewed.
    u = radial(g);
    x = glm::normalize(x - u * glm::dot(x, u));
    const glm::dvec3 z = glm::cross(x, u);
    const double h1 = _drop_at(g + x * reach, g), h2 = _drop_at(g - x * reach, g);
    glm::dvec3 bx = x, by = u;
    double lower = 0.0;
    // Tilts only when exactly one end hangs over a drop. With both ends hanging, or neither, the
    // grave stays level.
    if ((h1 > 0.3) != (h2 > 0.3)) {
        const double drop = std::max(h1, h2);
        // A drop of 1.0 over the 1.96 length gives a sine of 0.51, about 31 degrees. The cap of
        // 0.56 holds deeper drops at about 34 degrees, so the grave does not stand on end over a
        // pit.
        const double t = std::asin(std::min(drop / SIZE.x, 0.56));
        const double side = h1 > 0.3 ? 1.0 : -1.0;  // the end that goes down
        bx = x * std::cos(t) - u * std::sin(t) * side;
        by = u * std::cos(t) + x * std::sin(t) * side;
        // Turning about the centre lifts the upper end by half the length times the sine. Sinking
        // the centre by the same amount puts that end back on the ledge.
        lower = std::sin(t) * 0.98;
    }
    basis = glm::mat3(glm::dmat3(bx, by, z));
    position = glm::vec3(g - u * lower);
    _place_beam();
    // The physics box does not follow the node by itself, so an existing one is rebuilt at the new
    // place.
    if (_body != engine::NO_BODY) _add_body();
}

void Corpse::align_to_surface() {
    basis = glm::mat3(upright(radial(position_d())));
    _place_beam();
}

void Corpse::set_object_transform(const glm::dvec3& p, const glm::dmat3& b) {
    position = glm::vec3(p);
    basis = glm::mat3(b);
    _place_beam();
}

void Corpse::play_fall() {
    // Zero or more means the fall is running; _process sets it to -1 at the end. The roll starts
    // at up to 8 degrees either way.
    _fall_t = 0.0;
    _fall_roll = _rng.randf_range(-8.0, 8.0) * std::numbers::pi / 180.0;
}

// ---------------------------------------------------------------- crumbling

void Corpse::dissolve() {
    if (_dissolving) return;
    // Set before the panel is closed, so a call that comes back into the grave from there finds it
    // already dissolving.
    _dissolving = true;
    // Forgets a pending request, so a late answer from the server cannot open a window on a
    // crumbling grave.
    _open_for = nullptr;
    if (GraveVisitor* hero = local_hero ? local_hero() : nullptr; hero && hero->panel_object() == this)
        hero->toggle_pod_panel(nullptr);
    // The box goes at once, so nobody bumps into a grave that is only an effect by now. _add_body
    // refuses to bring it back while the flag is set.
    _remove_body();
    if (_label) _label->visible = false;
    _dissolve_t = 0.0;
    if (is_inside_tree()) {
        _crumbs = make_child<engine::CpuParticles3D>("Crumble", int64_t(engine::hash_ints({net_id, _hits})));
        _crumbs->one_shot = true;
        _crumbs->amount = CRUMBLE_CUBES;
        _crumbs->lifetime = 1.5;
        _crumbs->explosiveness = 0.15f;
        _crumbs->emission_shape = engine::EmissionShape::Box;
        _crumbs->emission_box_extents = glm::vec3(SIZE * 0.5);
        _crumbs->position = glm::vec3(0.0f, float(SIZE.y * 0.5), 0.0f);
        _crumbs->direction = {0, 1, 0};
        _crumbs->spread_degrees = 70.0f;
        _crumbs->initial_velocity_min = 0.4f;
        _crumbs->initial_velocity_max = 1.8f;
        // The sign is positive along the radial direction, so the cubes drift up and away from the
        // planet instead of falling.
        _crumbs->gravity = glm::vec3(radial(position_d()) * 1.3);
        _crumbs->damping_min = 0.4f;
        _crumbs->damping_max = 1.0f;
        _crumbs->scale_min = 0.6f;
        _crumbs->scale_max = 1.2f;
        _crumbs->scale_curve = {{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
        _crumbs->color_ramp = {{0.0f, {0.2f, 0.78f, 1.0f, 1.0f}}, {0.5f, {0.35f, 0.6f, 0.8f, 1.0f}},
                               {1.0f, {0.22f, 0.26f, 0.32f, 1.0f}}};
        auto cube = std::make_shared<engine::StandardMaterial>();
        cube->vertex_color_as_albedo = true;
        cube->state.unshaded = true;
        _crumbs->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(0.07f)), cube);
        _crumbs->restart();
    }
    // Without an explicit world the parent is tried. If neither is a World, or it has no items
    // part, the last step is skipped.
    auto* in = dynamic_cast<World*>(world ? world : parent());
    const ItemsPart* items = in ? in->part<ItemsPart>() : nullptr;
    if (items) {
        const glm::dvec3 p = position_d();
        // Widened first: the hash may be the one value whose negation overflows.
        const int64_t h = engine::hash_ints({int64_t(p.x * 100), int64_t(p.y * 100), int64_t(p.z * 100)});
        items->grave_crumble(p, int(std::abs(h) % 1000));
    }
}

// ---------------------------------------------------------------- records

engine::Json Corpse::to_record() const {
    // The owner's account and net_id are not written, so they have to be set again by other means
    // after loading.
    const glm::dvec3 p = position_d();
    const glm::dmat3 b(basis);
    return {{"pos", {p.x, p.y, p.z}},
            {"basis", {b[0].x, b[0].y, b[0].z, b[1].x, b[1].y, b[1].z, b[2].x, b[2].y, b[2].z}},
            {"loot", Contents::to_json(loot)},
            {"who", owner_name},
            {"t", died_unix},
            {"why", cause}};
}

void Corpse::from_record(const engine::Json& rec) {
    if (!rec.is_object()) return;
    // Gives true only for an array of exactly n finite numbers. After a failure out may be partly
    // filled, so it must be used only on true.
    auto reals = [&](const char* key, size_t n, std::vector<double>& out) {
        const auto it = rec.find(key);
        if (it == rec.end() || !it->is_array() || it->size() != n) return false;
        out.clear();
        for (const engine::Json& v : *it) {
            if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
            out.push_back(v.get<double>());
        }
        return true;
    };
    std::vector<double> v;
    if (reals("pos", 3, v)) position = glm::vec3(float(v[0]), float(v[1]), float(v[2]));
    if (reals("basis", 9, v)) {
        const glm::dvec3 x(v[0], v[1], v[2]), y(v[3], v[4], v[5]), z(v[6], v[7], v[8]);
        // Rejects collapsed axes, which could not be normalised, and then keeps the current basis.
        if (glm::length(x) > 0.5 && glm::length(y) > 0.5 && glm::length(z) > 0.5)
            basis = glm::mat3(glm::dmat3(glm::normalize(x), glm::normalize(y), glm::normalize(z)));
    } else {
        // Needs the position read above, because the fallback stands the grave upright at that
        // point.
        basis = glm::mat3(upright(radial(position_d())));
    }
    // This field and those below are read separately: one that is missing or has the wrong type
    // keeps its current value and does not spoil the rest.
    if (rec.contains("loot")) loot = clean_loot(rec["loot"]);
    if (rec.contains("who") && rec["who"].is_string()) owner_name = rec["who"].get<std::string>();
    if (rec.contains("why") && rec["why"].is_string()) cause = rec["why"].get<std::string>();
    // A negative time becomes 0, which _enter_tree treats as unset and replaces with the current
    // time.
    if (rec.contains("t") && rec["t"].is_number() && std::isfinite(rec["t"].get<double>()))
        died_unix = std::max(rec["t"].get<double>(), 0.0);
}

// ---------------------------------------------------------------- scene

void Corpse::_enter_tree() {
    if (died_unix <= 0.0) died_unix = now_unix();
    // Seeded from the place and the time of death, so both should be set before the grave joins
    // the tree. The same grave then scatters its loot in the same way.
    _rng.set_seed(int64_t(engine::hash_ints({int64_t(position.x * 10.0f), int64_t(position.y * 10.0f),
                                             int64_t(position.z * 10.0f), int64_t(died_unix)})));
    // The visible nodes survive leaving the tree and are built once. The physics box is removed on
    // exit, so it is added on each entry.
    if (!_body_node) _build();
    _add_body();
    _place_beam();
}

void Corpse::_exit_tree() { _remove_body(); }

void Corpse::_add_body() {
    if (!physics || _dissolving) return;
    if (_body != engine::NO_BODY) physics->remove_body(_body);
    engine::BoxBodyDesc desc;
    desc.placement.basis = glm::dmat3(basis);
    // The node's origin is at the bottom of the box and the physics box is placed by its centre,
    // hence half the height along the grave's own up axis.
    desc.placement.position = position_d() + glm::dvec3(basis[1]) * (SIZE.y * 0.5);
    desc.half_extents = SIZE * 0.5;
    desc.user = static_cast<engine::Node*>(this);  // the reach rays compare it with the World's children
    _body = physics->add_box(desc);
}

void Corpse::_remove_body() {
    if (physics && _body != engine::NO_BODY) physics->remove_body(_body);
    // The id is forgotten after removal, so a second call, such as dissolve followed by leaving
    // the tree, does not remove the body twice.
    _body = engine::NO_BODY;
}

void Corpse::_build() {
    std::error_code ec;
    const std::filesystem::path model = engine::resource_path(MODEL);
    // The error code overload does not throw. A model that is missing or fails to load leads to
    // the plain box further down.
    if (std::filesystem::exists(model, ec)) {
        engine::GltfScene scene = engine::load_glb(model);
        if (scene.ok) {
            scene.root->set_name("Body");
            _body_node = static_cast<engine::Node3D*>(add_child(std::move(scene.root)));
            _has_model = true;
            if (scene.find_animation(LID_CLIP)) {
                _lid_anim = std::make_unique<engine::AnimationPlayer>(std::move(scene.animations), _body_node);
                // The clip is started once and held at time 0, the closed lid. From then on
                // _move_lid sets the time by seeking.
                _lid_anim->play(LID_CLIP, false);
                _lid_anim->seek(0.0);
                _lid_anim->advance(0.0);
            }
        }
    }
    if (!_body_node) {
        _body_node = make_child<engine::Node3D>("Body");
        auto metal = std::make_shared<engine::StandardMaterial>();
        metal->albedo_color = {0.2f, 0.22f, 0.26f, 1.0f};
        // Less metal than the model's 0.8: without reflections to show, a fully
        // metallic box renders as a black hole in the grass.
        metal->metallic = 0.3f;
        metal->roughness = 0.45f;
        auto* box = _body_node->make_child<engine::MeshInstance3D>("Box");
        box->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(SIZE)), metal);
        box->position = glm::vec3(0.0f, float(SIZE.y * 0.5), 0.0f);
    }
    // Each grave makes its own material because _process fades its alpha; a shared one would dim
    // the beams of other graves too.
    _beam_mat = std::make_shared<engine::StandardMaterial>();
    _beam_mat->albedo_color = glm::vec4(BEAM_COLOR, 1.0f);
    _beam_mat->albedo_texture = beam_gradient();
    _beam_mat->state.unshaded = true;
    _beam_mat->state.blend = engine::BlendMode::Add;
    _beam_mat->state.transparency = engine::Transparency::AlphaBlend;
    _beam_mat->state.depth_write = false;
    _beam_mat->state.cull = engine::CullMode::Disabled;
    _beam = make_child<engine::MeshInstance3D>("Beam");
    _beam->mesh =
        engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::cylinder(0.06f, 0.16f, float(BEAM_H), 8, 1), _beam_mat);
    _beam->cast_shadow = false;
    _light = make_child<engine::OmniLight3D>("BeamLight");
    _light->color = BEAM_COLOR;
    _light->energy = 0.9f;
    _light->range = 3.5f;
    _label = make_child<engine::Label3D>("Label");
    _label->font_size = 44.0f;
    _label->pixel_size = 0.004f;
    _label->outline_size = 10.0f;
    _label->modulate = {0.85f, 0.95f, 1.0f, 1.0f};
    _label->outline_modulate = {0.02f, 0.05f, 0.08f, 0.9f};
    // Stays hidden until _update_label finds the local hero close enough, and the font is fetched
    // only then.
    _label->visible = false;
}

glm::dvec3 Corpse::beam_base() const { return position_d() + radial(position_d()) * 0.75; }

void Corpse::_place_beam() {
    // Beam, light and label stand along the radial direction, whatever the
    // grave's own tilt: their local transforms undo the grave's basis.
    if (!_beam) return;
    // The transpose equals the inverse only for a basis of perpendicular unit axes, so the grave's
    // basis must carry no scale.
    const glm::dmat3 inv = glm::transpose(glm::dmat3(basis));
    const glm::dvec3 u = radial(position_d());
    const glm::dmat3 along = upright(u);
    _beam->basis = glm::mat3(inv * along);
    // A cylinder is placed by its centre, so half of BEAM_H is added to put its foot 0.75 above
    // the grave, the point beam_base returns.
    _beam->position = glm::vec3(inv * (u * (0.75 + BEAM_H * 0.5)));
    _light->position = glm::vec3(inv * (u * 1.1));
    _label->position = glm::vec3(inv * (u * 1.35));
}

bool Corpse::label_shown() const { return _label && _label->visible; }

void Corpse::_update_label() {
    GraveVisitor* hero = local_hero ? local_hero() : nullptr;
    const bool near = hero && glm::distance(hero->visitor_position(), position_d()) < LABEL_DIST;
    if (_label) {
        _label->visible = near;
        // The text holds a running age, so it is made anew at each check while the hero is near,
        // and not at all for distant graves.
        if (near) {
            if (!_label->font) _label->font = engine::Font::shared_default();
            _label->text = label_text();
        }
    }
    // Covers each way a panel can go away, including a switch to another object, without the panel
    // having to report back.
    if (_lid_open && !(hero && hero->panel_object() == this)) _lid_open = false;
}

double Corpse::lid_opening() const {
    if (!_lid_anim || _lid_anim->length() <= 0.0) return 0.0;
    return std::clamp(_lid_t / _lid_anim->length(), 0.0, 1.0);
}

void Corpse::_move_lid(double delta) {
    if (!_lid_anim) return;
    const double want = _lid_open ? _lid_anim->length() : 0.0;
    if (_lid_t == want) return;
    // The lid moves at the clip's own speed from wherever it is, so closing it halfway simply
    // reverses. Clamping lands exactly on want, which makes the equality test above end the
    // movement.
    _lid_t = want > _lid_t ? std::min(want, _lid_t + delta) : std::max(want, _lid_t - delta);
    _lid_anim->seek(_lid_t);
    _lid_anim->advance(0.0);
}

void Corpse::_process(double delta) {
    if (_dissolving) {
        _dissolve_t += delta;
        const double flat = std::min(_dissolve_t / 1.3, 1.0);
        // The body flattens to 2 % of its height in 1.3 seconds, slowly at first: halfway through,
        // about 75 % is left. The beam and light fade faster, within one second.
        if (_body_node) _body_node->scale.y = float(1.0 - (1.0 - 0.02) * flat * flat);  // quadratic ease-in
        const double fade = std::max(1.0 - _dissolve_t, 0.0);
        if (_beam_mat) _beam_mat->albedo_color.a = float(fade);
        if (_light) _light->energy = float(0.9 * fade);
        // Frames may still arrive after the node has been queued, so it is queued only once.
        if (_dissolve_t >= CRUMBLE_TIME && !is_queued_for_deletion()) queue_free();
        return;
    }
    _move_lid(delta);
    if (_fall_t >= 0.0 && _body_node) {
        _fall_t += delta;
        const double drop = bounce_out(std::min(_fall_t / 0.75, 1.0));
        const double r = std::min(_fall_t / 0.6, 1.0);
        // This works out to _fall_roll times (1 - r) squared: halfway through, a quarter of the
        // roll is left, and at 0.6 seconds the body is level.
        const double roll = _fall_roll * (1.0 - (1.0 - (1.0 - r) * (1.0 - r)));
        _body_node->position = glm::vec3(0.0f, float(1.6 * (1.0 - drop)), 0.0f);
        _body_node->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(roll), glm::vec3(1, 0, 0)));
        // Tested after the pose is set, so the last frame already has the body at height 0 with no
        // roll.
        if (_fall_t >= 0.75) _fall_t = -1.0;
    }
    // The label and lid checks run once per LABEL_EVERY and not every frame; setting _tick to 0
    // forces one on the next frame.
    _tick -= delta;
    if (_tick > 0.0) return;
    _tick = LABEL_EVERY;
    _update_label();
}
