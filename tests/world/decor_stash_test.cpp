/*
 * Checks which chunk a decor object is filed under, and that a chunk's decor survives as rows
 * between unload and the next mesh. The test's `live` vector owns the nodes and the stash is given
 * raw pointers; Host turns a node into a row, frees it, and collects the rows handed back. For one
 * key the order is add, stash, restore.
 */
#include "world/decor_stash.h"

#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "planet/geom.h"

namespace {

struct Decor final : engine::Node {
    explicit Decor(glm::dvec3 p, int k) : engine::Node("Mushroom"), pos(p), kind(k) {}
    glm::dvec3 pos;
    int kind;
    bool picked = false;
};

struct Host final : DecorHost {
    // Not owned; must be set before stash() runs, since free_decor dereferences it unchecked.
    std::vector<std::unique_ptr<Decor>>* live = nullptr;
    std::vector<DecorRow> restored;
    std::optional<DecorRow> save_row(engine::Node& n) override {
        auto& d = static_cast<Decor&>(n);
        if (d.picked) return std::nullopt;
        return DecorRow{"Mushroom", d.pos, glm::dmat3(1.0), d.kind};
    }
    void free_decor(engine::Node& n) override {
        // Empties the slot instead of erasing it, so the test's indices into `live` still match
        // afterwards.
        for (auto& p : *live)
            if (p.get() == &n) p.reset();
    }
    void restore_row(const DecorRow& row) override { restored.push_back(row); }
};

}  // namespace

TEST(DecorStash, a_decor_object_belongs_to_the_chunk_of_the_block_below_it) {
    // Standing on a block: 0.3 m below its feet is the ground block's column.
    const glm::dvec3 on_ground = Geom::direction(4, 160.5, 175.5) * Geom::layer_radius(65);
    // Columns 160.5 and 175.5 both fall in chunk 10, which spans 160 up to 176.
    EXPECT_EQ(DecorStash::chunk_of(on_ground), (ChunkKey{4, 10, 10}));
    // Past a face edge the key is the wrapped one.
    const glm::dvec3 past = Geom::direction(4, -0.5, 2000.5) * 3001.0;
    const ChunkKey k = DecorStash::chunk_of(past);
    EXPECT_NE(k.face, 4);
    EXPECT_TRUE(k.ci >= 0 && k.cj >= 0 && k.ci < 272 && k.cj < 272);
}

TEST(DecorStash, picked_decor_is_not_saved_and_the_rest_comes_back_in_place) {
    std::vector<std::unique_ptr<Decor>> live;
    Host host;
    host.live = &live;
    DecorStash stash;
    const ChunkKey key{4, 10, 10};
    for (int n = 0; n < 3; ++n) {
        live.push_back(std::make_unique<Decor>(glm::dvec3(n, 0, 3000), n));
        stash.add(key, live.back().get());
    }
    live[1]->picked = true;
    live.push_back(std::make_unique<Decor>(glm::dvec3(9, 0, 3000), 9));
    stash.add(key, live.back().get());
    live.back().reset();  // freed before the unload

    stash.stash(key, host);
    EXPECT_EQ(stash.registered(key), 0u);
    // Four were registered; less the picked one and the freed one, kinds 0 and 2 remain.
    EXPECT_EQ(stash.saved(key), 2u);
    EXPECT_EQ(live[0], nullptr);
    EXPECT_NE(live[1], nullptr);  // the picked one goes its own way
    EXPECT_EQ(live[2], nullptr);

    stash.restore(key, host);
    ASSERT_EQ(host.restored.size(), 2u);
    EXPECT_EQ(host.restored[0].position, glm::dvec3(0, 0, 3000));
    EXPECT_EQ(host.restored[1].kind_value, 2);
    EXPECT_EQ(stash.saved(key), 0u);
    stash.restore(key, host);  // a second mesh restores nothing more
    EXPECT_EQ(host.restored.size(), 2u);
}
