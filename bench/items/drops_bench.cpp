// 500 dropped items lying around the hero on a planet: the per-frame cost of
// their bob, blink, lifetime and touch test. Headless: nothing is drawn.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "items/pickup_taker.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

// The player as the drops meet it: one position that can be set, and fixed answers to everything
// else, so taking an item or showing a notice costs nothing here. taker_up normalizes pos, so pos
// must leave its zero default before anyone asks for it.
class Hero final : public engine::Node, public FollowedBody, public PickupTaker {
public:
    Hero() : engine::Node("Hero") {}
    glm::dvec3 pos{0.0};
    glm::dvec3 followed_position() const override { return pos; }
    void give(int, int) override {}
    glm::dvec3 taker_centre() const override { return pos; }
    glm::dvec3 taker_up() const override { return glm::normalize(pos); }
    // A body without a HUD or a journal that takes everything.
    std::optional<int> pickup_room(int) const override { return std::nullopt; }
    bool has_hud() const override { return false; }
    void pickup_notice(std::string_view) override {}
    void pickup_grabbed() override {}
    bool add_journal_text(const std::string&) override { return false; }
    bool has_journal_text(const std::string&) const override { return false; }
    glm::dvec3 taker_forward() const override { return {0.0, 0.0, -1.0}; }
    double taker_radius() const override { return 0.32; }
    double taker_height() const override { return 1.8; }
};

void BM_DropsUpdate(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    install_world_parts(*w, {.only = std::vector<WorldPart>{WorldPart::ITEMS}});
    // Taken before the move below. Ownership passes to the scene and then to the tree, but the
    // object stays where it is, so the pointer remains good.
    World* world = w.get();
    scene->add_child(std::move(w));
    Hero* hero = scene->make_child<Hero>();
    tree.set_current_scene(std::move(scene));
    world->load_planet(PlanetTable::profile_of(0));
    hero->pos = Geom::direction(4, 1607.5, 1927.5) * (Geom::RADIUS + 1.0);
    world->set_player(hero);
    std::vector<DropItem*> drops;
    for (int k = 0; k < 500; ++k) {
        // A 25 x 20 field, 1.5 m apart, none within the hero's reach.
        const glm::dvec3 at = Geom::direction(4, 1590.5 + (k % 25) * 1.4, 1915.5 + (k / 25) * 1.4) * Geom::RADIUS;
        // The field surrounds the hero: k = 212 is column 12, row 8, at 1607.3 and 1926.7, right
        // beside the hero's 1607.5 and 1927.5. Such places are skipped, so fewer than 500 drops
        // may remain; the counter gives the real number.
        if (glm::length(at - hero->pos) < 2.0) continue;
        auto* d = world->make_child<DropItem>();
        d->setup(ItemIds::STICK + k % 40, 1 + k % 7);
        d->set_place(at);
        d->align_to_surface();
        drops.push_back(d);
    }
    for (auto _ : state) {
        for (DropItem* d : drops) {
            // Called directly with a fixed step, so the loop times the drops and not a walk over
            // the tree.
            d->frame(1.0 / 60.0);
            if (d->life() > 800.0) d->set_life(0.0);  // every frame the same work
        }
        // Makes the compiler treat the drops' writes to memory as needed, since no result of the
        // loop is read.
        benchmark::ClobberMemory();
    }
    state.counters["drops"] = double(drops.size());
    // An item here is one frame of the whole field, not one drop.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DropsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
