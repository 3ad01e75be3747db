/*
 * Builds and runs a pod that stores food and turns it into prints. On entering a tree it builds
 * its look once, from the model file or from plain boxes, and registers a collision box with its
 * World. The stored food drives nearly everything shown: bio_total() gives the prints, and these
 * choose the screen text, LED pattern and glow colour. _process() advances one clock for the
 * lights and the screen, and a second one for the lid. The collision body does not follow the
 * node, so code that moves the pod must end in _place_body().
 */
#include "props/bio_pod.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "world/world.h"

namespace {

// Lines that take turns at the bottom of a healthy screen, 3 s each.
constexpr const char* STATUS_LINES[] = {"СИСТЕМЫ В НОРМЕ", "ГОТОВ К ПЕЧАТИ", "КОНТУР ЖИЗНИ: ОК"};

// Depth-first search that includes n itself. A node with the right name but another type does not
// end the search: its children are still tried. Null in gives null out, so results can be chained.
engine::Node3D* find_named(engine::Node* n, std::string_view name) {
    if (!n) return nullptr;
    if (n->name() == name)
        if (auto* n3 = dynamic_cast<engine::Node3D*>(n)) return n3;
    for (engine::Node* c : n->children())
        if (engine::Node3D* hit = find_named(c, name)) return hit;
    return nullptr;
}

std::shared_ptr<engine::StandardMaterial> flat(const glm::vec4& color, float metallic = 0.0f, bool unshaded = false) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = color;
    m->metallic = metallic;
    m->roughness = 0.5f;
    m->state.unshaded = unshaded;
    // Glass and the scan line take this path. Without depth writes, things behind the surface can
    // still be drawn after it, and with culling off both faces show.
    if (color.a < 1.0f) {
        m->state.transparency = engine::Transparency::AlphaBlend;
        m->state.depth_write = false;
        m->state.cull = engine::CullMode::Disabled;
    }
    return m;
}

engine::MeshInstance3D* add_box(engine::Node* parent, std::string name, const glm::vec3& size, const glm::vec3& centre,
                                std::shared_ptr<engine::StandardMaterial> mat) {
    auto* m = parent->make_child<engine::MeshInstance3D>(std::move(name));
    m->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(size), std::move(mat));
    m->position = centre;
    return m;
}

// Builds a right-handed basis with columns east, up and east x up. The hint is flattened onto the
// plane across up, so it need not be perpendicular or of unit length, but up_in must not be zero.
glm::dmat3 surface_basis(const glm::dvec3& up_in, const glm::dvec3& east_hint) {
    const glm::dvec3 up = glm::normalize(up_in);
    glm::dvec3 east = east_hint - up * glm::dot(east_hint, up);
    // A zero hint, or one parallel to up, leaves no direction to normalise. A world axis replaces
    // it: Y, or X when up lies within about 18 degrees of Y, so the cross product cannot vanish.
    if (glm::dot(east, east) < 1e-12) {
        const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        east = glm::cross(ref, up);
    }
    east = glm::normalize(east);
    return glm::dmat3(east, up, glm::cross(east, up));
}

}  // namespace

Pod::Pod() : engine::Node3D("Pod") {}

Pod::~Pod() = default;

// Sums in 64 bits and clamps at the end, so huge stacks give INT32_MAX rather than wrapping to a
// negative total.
int Pod::bio_total() const {
    int64_t total = 0;
    for (const auto& [item, count] : bio) total += int64_t(count) * Items::bio_value(item);
    return int(std::min<int64_t>(total, INT32_MAX));
}

// Refuses items without food value and counts below one, leaving the store as it was. The caller
// should part with the food only on true.
bool Pod::load_bio(ItemId item, int count) {
    if (Items::bio_value(item) <= 0 || count <= 0) return false;
    Contents::add(bio, item, count);
    return true;
}

bool Pod::spend_print() {
    if (prints_left() <= 0) return false;
    std::vector<ItemId> kinds;
    // The kinds are copied out because taking units changes bio, which must not happen while
    // iterating over it. The copy can then also be sorted by value.
    for (const auto& [item, count] : bio) kinds.push_back(item);
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](ItemId a, ItemId b) { return Items::bio_value(a) < Items::bio_value(b); });
    int need = BIO_PER_PRINT;
    for (ItemId item : kinds) {
        const int value = Items::bio_value(item);
        while (need > 0 && Contents::take(bio, item, 1) == 1) need -= value;
        if (need <= 0) break;
    }
    return true;
}

// Works once: a second call does not restart the swing. The lid exists only after the look is
// built, so a call before the pod enters a tree does nothing.
void Pod::open_lid() {
    if (_open || !_lid) return;
    _open = true;
    _lid_t = 0.0;
}

// Radians, from 0 up to 62 degrees. Halfway through, at 0.6 s, the ease is 1 - 0.5^3 = 0.875,
// which gives 54.25 degrees: the lid starts fast and settles slowly.
double Pod::lid_angle() const {
    if (!_open) return 0.0;
    const double t = std::clamp(_lid_t / LID_TIME, 0.0, 1.0);
    const double ease = 1.0 - std::pow(1.0 - t, 3.0);  // cubic ease-out
    return LID_OPEN_DEG * std::numbers::pi / 180.0 * ease;
}

engine::Node* Pod::_drop_parent() const { return world ? world : parent(); }

// Returns true when the pod is gone or going, false for the first five hits.
bool Pod::hit(engine::Node* /*by*/, const std::function<void(std::string_view)>& tell) {
    // queue_free() leaves the object alive for a while, so a further hit can still arrive.
    // Stopping here keeps the drops from being made twice.
    if (is_queued_for_deletion()) return true;
    if (++_hits < HITS_TOTAL) return false;
    engine::Node* into = _drop_parent();
    const glm::dvec3 origin = position_d(), up = up_d();
    const glm::dvec3 east = glm::dvec3(basis[0]);
    const glm::dvec3 north = glm::cross(east, up);
    auto drop = [&](ItemId item, int count) {
        if (!into) return;
        // Each stack lands at a random angle, 0.8 to 1.8 units from the pod, in the plane spanned
        // by east and north, so the items do not pile up on one point.
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double r = _rng.randf_range(0.8, 1.8);
        into->make_child<DropItem>(item, count, origin + (east * std::cos(a) + north * std::sin(a)) * r);
    };
    drop(Items::POD, 1);
    for (const auto& [item, count] : bio) drop(item, count);
    bio.clear();
    if (tell) tell("Капсула свёрнута: её можно поставить в другом месте");
    queue_free();
    return true;
}

// Up points away from the world origin, which is the planet's centre here. A pod at the origin
// itself gets +Y, as a zero vector cannot be normalised.
glm::dvec3 Pod::up_d() const {
    const glm::dvec3 p = position_d();
    return glm::dot(p, p) > 1e-9 ? glm::normalize(p) : glm::dvec3(0, 1, 0);
}

// The zero hint makes surface_basis() choose the heading, so it depends on the position alone. Set
// the position first.
void Pod::align_to_surface() {
    basis = glm::mat3(surface_basis(up_d(), glm::dvec3(0.0)));
    _place_body();
}

void Pod::align_to_grid(const glm::dvec3& east, const glm::dvec3& up) {
    if (glm::dot(up, up) < 1e-12) return;
    basis = glm::mat3(surface_basis(up, east));
    _place_body();
}

void Pod::set_object_transform(const glm::dvec3& p, const glm::dmat3& b) {
    position = glm::vec3(p);
    basis = glm::mat3(b);
    _place_body();
}

std::vector<std::string> Pod::screen_lines() const {
    const int prints = prints_left();
    if (prints <= 0)
        return {"БИОПРИНТЕР", "ПЕЧАТЕЙ ТЕЛА: 0", engine::strf("БИОМАССА: %d", bio_total()), "ЗАГРУЗИТЕ ЕДУ!"};
    // The clock picks the line: at 7 s, floor(7 / 3) = 2 shows the third one, and at 9 s it is the
    // first again.
    const int turn = int(std::floor(_t / 3.0)) % 3;
    return {"БИОПРИНТЕР", engine::strf("ПЕЧАТЕЙ ТЕЛА: %d", prints), engine::strf("БИОМАССА: %d", bio_total()),
            STATUS_LINES[turn]};
}

// With a print left, one LED is lit for a quarter second in turn: at 0.6 s, floor(2.4) = 2 lights
// LED 2. Without one, LED 0 blinks red, half a second on and half off, and the others stay dark.
glm::vec3 Pod::led_color(int k) const {
    if (prints_left() > 0) return int(std::floor(4.0 * _t)) % 4 == k ? LED_ON : LED_OFF;  // a running light
    return k == 0 && int(std::floor(2.0 * _t)) % 2 == 0 ? LED_RED : LED_OFF;
}

glm::vec3 Pod::glow_color() const { return prints_left() > 0 ? glm::vec3(0.2f, 0.85f, 1.0f) : glm::vec3(1.0f, 0.55f, 0.15f); }

// Swings between 0.8 and 3.2, about once every 2.9 s.
double Pod::glow_energy() const { return 0.8 + 2.4 * (0.5 + 0.5 * std::sin(2.2 * _t)); }

engine::Json Pod::to_record() const {
    const glm::dvec3 p = position_d();
    const glm::dmat3 b(basis);
    return {{"pos", {p.x, p.y, p.z}},
            {"basis", {b[0].x, b[0].y, b[0].z, b[1].x, b[1].y, b[1].z, b[2].x, b[2].y, b[2].z}},
            {"bio", Contents::to_json(bio)}};
}

Inventory Pod::clean_bio(const engine::Json& doc) {
    Inventory out = Contents::from_json(doc);
    std::erase_if(out, [](const auto& e) { return e.first <= 0; });
    return out;
}

// Counts prints without building a pod. A record that is not an object or has no "bio" gives 0.
// Partial bodies are dropped: 30 points make 2 prints.
int Pod::record_prints(const engine::Json& record) {
    if (!record.is_object() || !record.contains("bio")) return 0;
    int64_t total = 0;
    for (const auto& [item, count] : clean_bio(record["bio"])) total += int64_t(count) * Items::bio_value(item);
    return int(std::min<int64_t>(total / BIO_PER_PRINT, INT32_MAX));
}

// ---------------------------------------------------------------- scene

void Pod::_enter_tree() {
    // Seeded from the position in tenths of a unit, so a pod entering at the same spot scatters
    // its drops the same way.
    _rng.set_seed(int64_t(engine::hash_ints({int(position.x * 10.0f), int(position.y * 10.0f), int(position.z * 10.0f)})));
    // A pod that leaves the tree and comes back still has its children, so the look is not built
    // twice.
    if (children().empty()) {
        const std::filesystem::path model = engine::resource_path(MODEL);
        std::error_code ec;
        if (std::filesystem::exists(model, ec)) _build_model();
        // _has_model is set only after a successful load, so both a missing file and one that
        // fails to load end in the box look.
        if (!_has_model) _build_box();
    }
    // A pod restored with an empty store needs fresh cleared before it enters, or it is given two
    // rations.
    if (fresh && bio.empty()) bio[Items::RATION] = 2;
    fresh = false;
    _place_body();
}

void Pod::_exit_tree() {
    if (_body == engine::NO_BODY) return;
    if (auto* w = dynamic_cast<World*>(parent())) w->physics().remove_body(_body);
    _body = engine::NO_BODY;
}

// Safe to repeat, since the old body is removed before the new one is added. Outside a tree or
// without a World as parent it does nothing; _enter_tree() calls it again, so a transform set
// earlier still counts.
void Pod::_place_body() {
    auto* w = dynamic_cast<World*>(parent());
    if (!w || !is_inside_tree()) return;
    engine::PhysicsWorld& physics = w->physics();
    if (_body != engine::NO_BODY) physics.remove_body(_body);
    engine::BoxBodyDesc desc;
    desc.placement.basis = glm::dmat3(basis);
    // The node's position is at the pod's base, while the box is placed by its centre, hence the
    // shift of half the height along the pod's own up axis.
    desc.placement.position = position_d() + glm::dvec3(basis[1]) * (HEIGHT * 0.5);
    desc.half_extents = glm::dvec3(LENGTH, HEIGHT, WIDTH) * 0.5;
    desc.user = static_cast<engine::Node*>(this);  // the reach rays compare it with the World's children
    _body = physics.add_box(desc);
}

void Pod::_build_model() {
    engine::GltfScene scene = engine::load_glb(engine::resource_path(MODEL));
    if (!scene.ok) return;
    scene.root->set_name("Model");
    engine::Node3D* root = static_cast<engine::Node3D*>(add_child(std::move(scene.root)));
    _has_model = true;
    _lid = find_named(root, LID_NODE);
    for (const char* glow : GLOW_NODES) {
        auto* m = dynamic_cast<engine::MeshInstance3D*>(find_named(root, glow));
        if (!m || !m->mesh || m->mesh->surface_count() == 0) continue;
        // Each glowing mesh gets its own copy of the material. _process() rewrites the emission
        // every frame, and changing the loaded material directly would affect whatever else uses
        // it.
        auto copy = std::make_shared<engine::StandardMaterial>();
        if (auto* had = dynamic_cast<engine::StandardMaterial*>(m->active_material(0).get())) *copy = *had;
        copy->emission = glow_color();
        copy->emission_energy = float(glow_energy());
        m->set_surface_override_material(0, copy);
        _glow_mats.push_back(copy);
    }
    if (_lid) _lid_rest = _lid->basis;
    _build_screen();
}

void Pod::_build_screen() {
    _screen = make_child<engine::Label3D>("Screen");
    _screen->font = engine::Font::shared_default();
    _screen->font_size = 24.0f;
    _screen->pixel_size = 0.0009f;
    _screen->billboard = engine::BillboardMode::Disabled;
    _screen->position = SCREEN_AT + glm::vec3(-SCREEN_W * 0.5f + 0.02f, 0.0f, 0.0f);
    _scan = add_box(this, "Scan", {SCREEN_W - 0.02f, 0.004f, 0.0005f}, SCREEN_AT + glm::vec3(0, 0, 0.001f),
                    flat({0.35f, 0.9f, 1.0f, 0.35f}, 0.0f, true));
    for (int k = 0; k < 4; ++k) {
        // flat() makes a new material for each LED, which lets _process() colour them separately.
        _leds[size_t(k)] = add_box(this, "Led" + std::to_string(k), {0.026f, 0.026f, 0.002f},
                                   {LED_AT_X, LED_AT_Y[size_t(k)], LED_AT_Z}, flat(glm::vec4(LED_OFF, 1.0f), 0.0f, true));
        _leds[size_t(k)]->cast_shadow = false;
    }
    _refresh_screen();
}

void Pod::_build_box() {
    // A dark metal tub: floor, four walls, the bed, a control panel with two
    // small lights, and a glass lid on a pivot at one end.
    auto metal = flat({0.55f, 0.58f, 0.62f, 1.0f}, 0.1f);
    auto bed = flat({0.3f, 0.34f, 0.38f, 1.0f}, 0.2f);
    auto* body = make_child<engine::Node3D>("Body");
    add_box(body, "Floor", {2.0f, 0.2f, 1.0f}, {0.0f, 0.1f, 0.0f}, metal);
    add_box(body, "WallN", {2.0f, 0.55f, 0.1f}, {0.0f, 0.475f, 0.45f}, metal);
    add_box(body, "WallS", {2.0f, 0.55f, 0.1f}, {0.0f, 0.475f, -0.45f}, metal);
    add_box(body, "WallE", {0.1f, 0.55f, 0.8f}, {0.95f, 0.475f, 0.0f}, metal);
    add_box(body, "WallW", {0.1f, 0.55f, 0.8f}, {-0.95f, 0.475f, 0.0f}, metal);
    add_box(body, "Bed", {1.7f, 0.08f, 0.7f}, {0.0f, 0.24f, 0.0f}, bed);
    add_box(body, "Panel", {0.5f, 0.28f, 0.04f}, {0.42f, 0.47f, 0.52f}, metal);
    add_box(body, "LightGreen", {0.04f, 0.04f, 0.01f}, {0.3f, 0.52f, 0.545f}, flat({0.2f, 1.0f, 0.35f, 1.0f}, 0.0f, true));
    add_box(body, "LightRed", {0.025f, 0.025f, 0.01f}, {0.38f, 0.52f, 0.545f}, flat({1.0f, 0.25f, 0.2f, 1.0f}, 0.0f, true));
    _lid = make_child<engine::Node3D>("Lid");
    // The lid node sits on the hinge line at one end of the tub, and its parts are offset along +x
    // from it. Turning this node about z therefore lifts the far end; the glass, 0.95 from the
    // hinge, lies centred over the tub when shut.
    _lid->position = {-0.95f, 0.8f, 0.0f};
    _lid_rest = _lid->basis;
    add_box(_lid, "BarN", {1.9f, 0.06f, 0.06f}, {0.95f, 0.0f, 0.43f}, metal);
    add_box(_lid, "BarS", {1.9f, 0.06f, 0.06f}, {0.95f, 0.0f, -0.43f}, metal);
    add_box(_lid, "BarE", {0.06f, 0.06f, 0.86f}, {1.87f, 0.0f, 0.0f}, metal);
    add_box(_lid, "BarW", {0.06f, 0.06f, 0.86f}, {0.03f, 0.0f, 0.0f}, metal);
    add_box(_lid, "Glass", {1.78f, 0.01f, 0.8f}, {0.95f, 0.0f, 0.0f}, flat({0.55f, 0.65f, 0.75f, 0.35f}));
}

void Pod::_refresh_screen() {
    if (!_screen) return;
    const std::vector<std::string> lines = screen_lines();
    _screen_text.clear();
    for (size_t k = 0; k < lines.size(); ++k) _screen_text += (k ? "\n" : "") + lines[k];
    _screen->text = _screen_text;
    _screen->modulate = glm::vec4(screen_warns() ? TEXT_WARN : TEXT_OK, 1.0f);
}

void Pod::_process(double delta) {
    _t += delta;
    if (_open && _lid && _lid_t < LID_TIME) {
        _lid_t = std::min(_lid_t + delta, LID_TIME);
        // The turn is always applied to the saved rest basis, not to the last frame's result, so
        // rounding errors do not add up and a tilt from the model is kept.
        _lid->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(lid_angle()), glm::vec3(0, 0, 1))) * _lid_rest;
    }
    if (!_screen) return;  // the box model has no screen to animate
    _screen_left -= delta;
    // The countdown starts at zero, so the first frame refreshes. After that new food shows on the
    // screen within about half a second, while LEDs and glow follow at once.
    if (_screen_left <= 0.0) {
        _screen_left = SCREEN_EVERY;
        _refresh_screen();
    }
    if (_scan) {
        // The scan line runs from 0.075 above the screen's centre to 0.075 below it in about 1.67
        // s, then jumps back to the top.
        const double phase = std::fmod(_t * 0.6, 1.0);
        _scan->position = SCREEN_AT + glm::vec3(0.0f, float(0.075 - 0.15 * phase), 0.001f);
    }
    for (int k = 0; k < 4; ++k)
        if (auto* led = _leds[size_t(k)]; led && led->mesh)
            if (auto m = std::dynamic_pointer_cast<engine::StandardMaterial>(led->mesh->surface_material(0)))
                m->albedo_color = glm::vec4(led_color(k), 1.0f);
    for (auto& m : _glow_mats) {
        m->emission = glow_color();
        m->emission_energy = float(glow_energy());
    }
}
