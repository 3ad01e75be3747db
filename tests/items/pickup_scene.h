#pragma once
// A flat planet with the items part (and the trees part) and a hero who
// takes things: a bag with a room limit, notices and pickup feedback
// recorded. The hero stands on the grass of one chunk's middle.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/fake_item_world.h"
#include "items/fake_pickup_taker.h"
#include "items/items_part.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/followed_body.h"
#include "world/fake_object_net.h"
#include "world/world_fixture.h"

struct PickupScene {
    static constexpr int I = 1607, J = 1927;  // chunk (4, 100, 120)
    FakeObjectNet net;
    // A render distance of one chunk: every wanted chunk is given below.
    WorldScene s{[](World& w) { w.render_distance = 1; },
                 {.object_net = &net, .only = std::vector<WorldPart>{WorldPart::ITEMS, WorldPart::TREES}}};
    World& w = *s.world;
    ItemsPart& items = *w.part<ItemsPart>();
    FakePickupTaker* hero = nullptr;
    FakeItemWorld* fake_items = nullptr;
    double ms = 0.0;

    explicit PickupScene(bool online = false) {
        net.online = net.client = online;
        items.clock_ms = [this] { return ms; };
        w.load_planet(PlanetTable::profile_of(0));
        std::vector<ChunkKey> keys;
        for (int ci = 97; ci <= 103; ++ci)
            for (int cj = 117; cj <= 123; ++cj) keys.push_back({4, ci, cj});
        ChunkPipeline& p = w.pipeline();
        for (const ChunkKey& k : keys) {
            p.get_or_create(k);
            p.push_result_for_test(flat_gen(k));
        }
        p.reap();
        while (p.pending_records() > 0) p.apply_some();
        hero = w.parent()->make_child<FakePickupTaker>();
        hero->pos = ground(I, J) + glm::normalize(ground(I, J)) * 0.9;  // capsule centre
        w.set_player(hero);
    }
    // The item world's clocks and records as the test states them, in place
    // of the scene's own (which has no sky, sound or creatures here anyway).
    FakeItemWorld& stated_items() {
        if (!fake_items) {
            auto fake = std::make_unique<FakeItemWorld>();
            fake_items = fake.get();
            items.set_item_world(std::move(fake));
        }
        return *fake_items;
    }
    // The top of the grass of a column.
    static glm::dvec3 ground(int i, int j) { return Geom::direction(4, i + 0.5, j + 0.5) * Geom::layer_radius(62); }
    void frame(double dt = 1.0 / 60.0) { s.tree.frame(dt); }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (engine::Node* c : w.children())
            if (auto* x = dynamic_cast<T*>(c); x && !x->is_queued_for_deletion()) out.push_back(x);
        return out;
    }
};
