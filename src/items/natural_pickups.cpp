/*
 * Turns touches and blows into items. Apples and beach stones test the hero's body each frame and
 * hand over their item directly, while mushrooms wait for take_damage() and leave a DropItem
 * beside them under the same parent. In both paths _picked is set first, so a thing yields once
 * even if it is touched or struck again before it is freed. Looks and yields of mushrooms come
 * from spot_hash() of the place, so the same spot gives the same result.
 */
#include "items/natural_pickups.h"

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "items/drop_item.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"

void TouchPickup::_process(double) {
    if (_picked) return;
    if (PickupTaker* body = _taker_touching(_reach, _touch_lift)) touch(*body);
}

void TouchPickup::touch(PickupTaker& body) {
    if (_picked) return;
    _picked = true;
    body.give(_gives, 1);
    body.pickup_grabbed();
    queue_free();
}

Apple::Apple() : TouchPickup("Apple", ItemIds::APPLE, REACH) {}

void Apple::_enter_tree() {
    Pickup::_enter_tree();
    // The pictures come from the host, which Pickup::_enter_tree() has to find first.
    if (_host) _show_picture(_host->pictures().apple(), PICTURE_HEIGHT, 0.0);
}

BeachStone::BeachStone() : TouchPickup("BeachStone", ItemIds::SHARP_STONE, REACH) {}

void BeachStone::_enter_tree() {
    Pickup::_enter_tree();
    if (_host) _show_picture(_host->pictures().stone(), PICTURE_HEIGHT, LIFT);
}

bool Mushroom::is_cluster(ItemId k) {
    return k == ItemIds::MUSH_OPENOK || k == ItemIds::MUSH_GALERINA || k == ItemIds::MUSH_FALSE_OPENOK;
}

// A cluster whose hash leaves 25 gets 0.75 * (0.9 + 0.2 * 0.25) = 0.7125 m.
double Mushroom::height_at(ItemId k, const glm::dvec3& pos) {
    const double base = is_cluster(k) ? 0.75 : k == ItemIds::MUSH_FALSE_PUFF ? 0.45 : 0.6;
    return base * (0.9 + 0.2 * (double(spot_hash(pos) % 100) / 100.0));
}

// A cluster gives 2 on an even hash and 3 on an odd one; other kinds give 1.
int Mushroom::count_at(ItemId k, const glm::dvec3& pos) { return is_cluster(k) ? 2 + int(spot_hash(pos) % 2) : 1; }

void Mushroom::_enter_tree() {
    Pickup::_enter_tree();
    _apply_look();
}

// Runs on entering, after aligning and on request, because the height depends on both kind and
// place and either may be set later.
void Mushroom::_apply_look() {
    if (!_host) return;
    const double h = height_at(kind, place);
    _show_picture(_host->pictures().mushroom(kind), h, h * 0.5);
}

std::optional<double> Mushroom::reach_hit(const glm::dvec3& from, const glm::dvec3& dir, double max) const {
    if (_picked) return std::nullopt;
    return ray_sphere(from, dir, max, place, REACH);
}

// The strength of the blow plays no part: a single hit gathers it.
void Mushroom::take_damage(double, const glm::dvec3&) {
    if (_picked) return;
    _picked = true;
    if (_host) _host->mushroom_picked(place);
    if (engine::Node* p = parent()) {
        auto* d = p->make_child<DropItem>();
        // Kind and place are read here while the mushroom still stands, so the count matches what
        // count_at() tells for the spot.
        d->setup(kind, count_at(kind, place));
        d->set_place(place + axes[1] * 0.2);
        d->align_to_surface();
    }
    if (_host) _host->twig_snap(place, spot_hash(place) % 1000);
    queue_free();
}

// Each call first frees what the last one made, so aligning twice doesn't double the pictures or
// the light.
void GlowMushroom::_build() {
    for (engine::Sprite3D* s : _pictures) s->queue_free();
    _pictures.clear();
    if (_light) _light->queue_free();
    const int64_t seed = spot_hash(place);
    _variant = int(seed % 2);
    engine::Rng rng(seed);
    const std::shared_ptr<engine::Texture> picture = _host ? _host->pictures().glow(_variant) : nullptr;
    const int n = int(rng.randi_range(3, 5));
    for (int k = 0; k < n; ++k) {
        // Size, x and z are drawn in this order from the spot's seed; another order or an extra
        // draw would change the look of every cluster.
        const double s = rng.randf_range(0.45, 0.85);
        const double x = rng.randf_range(-0.45, 0.45);
        const double z = rng.randf_range(-0.45, 0.45);
        if (!picture) continue;  // without the file there is only the light
        auto* sp = make_child<engine::Sprite3D>("Glow");
        sp->texture = picture;
        // Metres per pixel: a size of 0.6 m with a picture 16 pixels high gives 0.0375.
        sp->pixel_size = float(s / picture->height());
        sp->billboard = engine::BillboardMode::Enabled;
        sp->filter = engine::TextureFilter::Nearest;
        sp->shaded = false;
        sp->position = glm::vec3(float(x), float(s * 0.5), float(z));
        _pictures.push_back(sp);
    }
    _light = make_child<engine::OmniLight3D>("GlowLight");
    _light->color = _variant == 0 ? glm::vec3(0.35f, 0.95f, 0.9f) : glm::vec3(0.7f, 0.5f, 1.0f);
    _light->energy = 0.9f;
    _light->range = 5.5f;
    _light->attenuation = 1.4f;
    _light->shadow_enabled = false;
    _light->position = glm::vec3(0.0f, 0.6f, 0.0f);
    _light->add_to_group(LIGHT_GROUP);
    _sprite->visible = false;  // its pictures are its own children
}

std::optional<double> GlowMushroom::reach_hit(const glm::dvec3& from, const glm::dvec3& dir, double max) const {
    if (_picked) return std::nullopt;
    // Lifted 0.35 m with a radius of 0.7 m, the sphere reaches from 0.35 m below the origin to
    // 1.05 m above it.
    return ray_sphere(from, dir, max, place + axes[1] * REACH_LIFT, REACH);
}

void GlowMushroom::take_damage(double, const glm::dvec3&) {
    if (_picked) return;
    _picked = true;
    // The offset keeps the yield from repeating the draws that shaped the cluster, yet the spot
    // still gives the same 1 or 2 each time.
    engine::Rng rng(spot_hash(place) + 17);
    if (engine::Node* p = parent()) {
        auto* d = p->make_child<DropItem>();
        d->setup(ItemIds::GLOW_SHROOM, int(rng.randi_range(1, 2)));
        d->set_place(place + axes[1] * 0.2);
        d->align_to_surface();
    }
    queue_free();
}
