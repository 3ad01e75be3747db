/*
 * Follows one World from loading a planet to leaving the scene and checks which events it passes
 * to an added part, and in what order. The part appends planet, block and setting events to a text
 * log, which the test compares as a whole and clears between phases. Chunk events go into sets
 * instead, so the test does not depend on the order in which chunks arrive.
 */
#include "world/world_component.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

namespace {

// A part that writes down every event the World gives it.
struct Listener final : WorldComponent {
    std::vector<std::string> log;
    std::set<ChunkKey> with_data, meshed, unloaded;
    // The sets alone hold no order, so this flag latches when a chunk is reported meshed before
    // its data was reported.
    bool meshed_before_data = false;
    std::optional<glm::dvec3> spawn;

    std::string_view component_name() const override { return "listener"; }
    void start(World&) override { log.push_back("start"); }
    void clear_planet(World&) override { log.push_back("clear"); }
    void prepare_planet(World& w) override { log.push_back("prepare " + w.profile.name); }
    void leave_planet(World&) override { log.push_back("leave"); }
    void stop(World&) override { log.push_back("stop"); }
    void chunk_has_data(World&, Chunk& c) override { with_data.insert(c.key()); }
    void chunk_meshed(World&, const ChunkKey& k) override {
        if (!with_data.count(k)) meshed_before_data = true;
        meshed.insert(k);
    }
    void chunk_unloaded(World&, const ChunkKey& k) override { unloaded.insert(k); }
    // Only i and y are written down, so "dug 165,61" means column i = 165, layer 61; face and j
    // are not checked.
    void block_dug(World&, int, int i, int, int y) override { log.push_back("dug " + std::to_string(i) + "," + std::to_string(y)); }
    void block_written(World&, int, int i, int, int, int blk) override {
        log.push_back("written " + std::to_string(i) + " " + std::to_string(blk));
    }
    void live_setting(World&, std::string_view key) override { log.push_back("setting " + std::string(key)); }
    std::optional<glm::dvec3> spawn_point(const World&) const override { return spawn; }
};

// Not added to the World, so looking it up must give null.
struct Unused final : WorldComponent {
    std::string_view component_name() const override { return "unused"; }
};

}  // namespace

TEST(WorldComponent, every_part_hears_the_planet_chunk_and_block_events_of_the_world) {
    Listener* l = nullptr;
    {  // the World and its parts end with this block
        // The empty list leaves out the game's own parts. The listener is added before the World
        // enters the tree, which is why it hears "start".
        WorldScene s([&](World& w) { l = &w.add_component(std::make_unique<Listener>()); w.render_distance = 1; },
                     WorldPartsSetup{.only = std::vector<WorldPart>{}});
        World& w = *s.world;
        ASSERT_EQ(w.part<Listener>(), l);
        EXPECT_EQ(w.part<Unused>(), nullptr);
        w.load_planet(PlanetTable::profile_of(0));
        // Generation gives flat chunks and meshing gives a null result; a chunk with a null mesh
        // is still reported as meshed.
        w.pipeline().set_jobs(ChunkJobs{[](int, const ChunkKey& k) { return flat_gen(k); },
                                        [](const MeshJob&) -> std::shared_ptr<const MeshResult> { return nullptr; }});
        s.put_body_over({4, 10, 10});
        s.follow();
        ASSERT_TRUE(s.run_until_idle());
        // With render_distance 1 the sides are 2 * 1 + 3 = 5 and 2 * 1 + 1 = 3.
        EXPECT_EQ(l->with_data.size(), 25u);  // the 5 x 5 generated square
        EXPECT_EQ(l->meshed.size(), 9u);      // its inner 3 x 3 meshed
        EXPECT_FALSE(l->meshed_before_data);
        EXPECT_EQ(l->log, (std::vector<std::string>{"start", "clear", "prepare Терра"}));

        // The player's offline edits: a dug cell is dug and written, a placed one only written.
        l->log.clear();
        ASSERT_TRUE(w.blocks().player_set_block(4, 165, 165, 61, Vox::AIR));
        ASSERT_TRUE(w.blocks().player_set_block(4, 166, 165, 62, Vox::PLANKS));
        EXPECT_EQ(l->log, (std::vector<std::string>{"dug 165,61", "written 165 0", "written 166 " +
                                                                        std::to_string(Vox::PLANKS)}));
        // Walking away unloads the square; a spawn point of a part wins.
        s.put_body_over({4, 40, 40});
        // The body is now 30 chunks away on both axes, far outside the old 5 x 5 square.
        ASSERT_TRUE(s.run_until_idle());
        EXPECT_TRUE(l->unloaded.count({4, 10, 10}));
        l->spawn = glm::dvec3(1.0, 2.0, 3.0);
        EXPECT_EQ(w.get_spawn_position(), glm::dvec3(1.0, 2.0, 3.0));
        l->log.clear();
        w.apply_live_setting("clouds");
        w.leave_planet({});
        EXPECT_EQ(l->log, (std::vector<std::string>{"setting clouds", "leave"}));
        // Leaving the scene stops every part.
        l->log.clear();
        // The returned pointer keeps the World and its listener alive, so the log can still be
        // read after the removal.
        std::unique_ptr<engine::Node> gone = w.parent()->remove_child(&w);
        EXPECT_EQ(l->log, (std::vector<std::string>{"stop"}));
    }
}
