/*
 * Grows a potato plant to ripeness, lets a blow dig it up, and shows the sapling marker. Each
 * frame lowers the remaining time through the setter, which swaps the picture when ripeness
 * changes. A dig scatters potato drops, tells the digger, reports the plant gone when online and
 * queues the node for freeing; the picked flag shuts out further digs and rays from then on.
 */
#include "items/potato_plant.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "items/drop_item.h"
#include "items/items_part.h"
#include "items/upright.h"
#include "world/object_net.h"

// Asks for a picture only when ripeness flips, not on each frame's countdown: 0.01 s left minus a
// 0.016 s frame is clamped to 0 and turns the plant ripe.
void PotatoPlant::set_grow_left(double seconds) {
    const bool was_ripe = ripe();
    _grow_left = std::max(seconds, 0.0);
    if (ripe() != was_ripe) _apply_picture();
}

void PotatoPlant::_enter_tree() {
    Pickup::_enter_tree();
    _apply_picture();
}

void PotatoPlant::_apply_picture() {
    // Without a host there are no pictures to ask for; _enter_tree calls this again once the base
    // class has run.
    if (!_host) return;
    const bool r = ripe();
    // A missing file (and no painted fallback) leaves the picture as it was.
    if (auto tex = _host->pictures().potato_sprout(r)) _show_picture(tex, r ? HEIGHT_RIPE : HEIGHT_GROWING, SPRITE_LIFT);
}

void PotatoPlant::frame(double delta) {
    if (_grow_left > 0.0) set_grow_left(_grow_left - delta);
}

// An unripe plant gives back 1; a ripe one gives 3 to either shovel and 2 to anything else,
// including the -1 that dig passes when there is no digger.
int PotatoPlant::yield(bool is_ripe, int selected) {
    if (!is_ripe) return 1;
    return selected == ItemIds::SHOVEL_WOOD || selected == ItemIds::SHOVEL_IRON ? 3 : 2;
}

std::optional<double> PotatoPlant::reach_hit(const glm::dvec3& from, const glm::dvec3& dir, double max) const {
    if (_picked) return std::nullopt;
    return ray_box(from, dir, max, HALF_BOX, BOX_LIFT);
}

bool PotatoPlant::dig(PlantDigger* by) {
    if (_picked) return true;
    _picked = true;
    const int n = yield(ripe(), by ? by->selected_item() : -1);
    if (engine::Node* p = parent()) {
        const glm::dvec3 up = glm::length(place) > 0.0 ? glm::normalize(place) : glm::dvec3(0.0, 1.0, 0.0);
        const glm::dvec3 east = Upright::east_of(up);
        const glm::dvec3 north = glm::cross(up, east);
        // Seeded from the place alone, so a plant on the same spot scatters its drops the same way
        // each time.
        engine::Rng rng(spot_hash(place) * 7 + 3);
        for (int k = 0; k < n; ++k) {
            const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
            const double d = rng.randf_range(0.2, 0.8);
            auto* drop = p->make_child<DropItem>();
            drop->setup(ItemIds::POTATO, 1);
            drop->set_place(place + up * 0.3 + (east * std::cos(a) + north * std::sin(a)) * d);
            drop->align_to_surface();
        }
    }
    if (by && by->digger_has_hud())
        by->digger_notice(ripe() ? engine::strf(TEXT_DUG, n) : std::string(TEXT_UNRIPE));
    if (net_id >= 0 && _host && _host->online()) {
        _host->net->ask_server("ask_plant_gone", {engine::NetValue(_host->planet_index()), engine::NetValue(net_id)});
        _host->net_plants.erase(net_id);
    }
    queue_free();
    return true;
}

void Sapling::_enter_tree() {
    Pickup::_enter_tree();
    if (_host) _show_picture(_host->pictures().sapling(), PICTURE_HEIGHT, SPRITE_LIFT);
}
