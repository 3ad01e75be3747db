/*
 * Checks the launch pad from its empty state to lift-off: labels, the solid and ghost parts of the
 * rocket, launching, and refusal while a ship stands on it. The pad's stage is worked out from the
 * parts in the prop's contents, so tests load those and let frames run before reading what is
 * shown. Using the pad acts at once. Offline that spawns a ship through the fake, which stands a
 * marker the pad later notices; online it only sends a request.
 */
#include "props/launch_pad.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/label_3d.h"
#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "planet/vox.h"
#include "props/fake_prop_ships.h"
#include "prop_fixture.h"
#include "world/ship_marker.h"

namespace {

// A ship as the pad sees it: a child of the World in the group "ships".
class MarkerShip final : public engine::Node, public ShipMarker {
public:
    MarkerShip() : engine::Node("Ship") {}
    glm::dvec3 at{0.0};
    int phase = 0;
    int ship_phase() const override { return phase; }
    // Zero is the standing phase; a nonzero one counts as flying, which is what frees the pad.
    bool ship_flying() const override { return phase != 0; }
    glm::dvec3 marker_position() const override { return at; }
    glm::dvec3 marker_east() const override { return {1.0, 0.0, 0.0}; }
    int64_t ship_owner() const override { return 0; }

protected:
    void _enter_tree() override { add_to_group(ShipMarker::GROUP); }
};

// The parts of the first `n` stages.
Inventory parts_through(int n) {
    Inventory inv;
    // Zero gives an empty inventory and four a complete rocket. The index is not checked, so n
    // must not exceed the number of stages.
    for (int s = 0; s < n; ++s)
        for (const ItemCount& c : ShipStages::stages()[size_t(s)].need_list()) Contents::add(inv, c.item, c.count);
    return inv;
}

struct PadScene : PropScene {
    FakeUser user;
    std::vector<glm::dvec3> spawned;
    std::vector<std::pair<int, int64_t>> asked;
    PlacedProp* pad = nullptr;
    PadScene() {
        auto ships = std::make_unique<FakePropShips>(spawned, asked);
        // Without this marker the pad would launch and still look free, as it learns of a ship by
        // finding it in the world. The callback keeps a pointer to the scene, so the scene must
        // not be moved.
        ships->on_spawn = [this](const glm::dvec3& at) { world->make_child<MarkerShip>()->at = at; };
        services.ships = std::move(ships);
        pad = make(ItemIds::LAUNCH_PAD);
    }
    void settle() {
        // The pad refreshes its display and its occupied flag periodically, not on every change,
        // so the frames here have to span at least one check.
        for (int k = 0; k < 40; ++k) frame();
    }
};

}  // namespace

TEST(LaunchPad, labels_by_stage) {
    struct Case {
        int st;
        const char* text;
        double height;
    };
    // The stage is the number of completed steps and the label names the next one, so stage 1
    // reads 2/4. Stage 4 has no next step and switches to the launch hint.
    const Case cases[] = {
        {0, "Этап 1/4: Опоры и двигатели", 2.7},
        {1, "Этап 2/4: Топливный бак", 5.3},
        {2, "Этап 3/4: Корпус", 7.9},
        {3, "Этап 4/4: Кабина и навигация", 11.9},
        {4, "Ракета собрана\nударь по площадке - на старт", 12.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchPad::label_text(c.st), c.text);
        EXPECT_NEAR(LaunchPad::label_height(c.st), c.height, 1e-9);
    }
    EXPECT_EQ(LaunchPad::label_colour(4), glm::vec4(0.5f, 1.0f, 0.55f, 1.0f));
    EXPECT_EQ(LaunchPad::label_colour(2), glm::vec4(0.85f, 0.92f, 1.0f, 1.0f));
}

TEST(LaunchPad, stages_show_solid_with_the_next_as_a_ghost_within_half_a_second) {
    PadScene f;
    LaunchPad* lp = f.pad->pad();
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(lp->shown_stage(), 0);
    EXPECT_EQ(lp->solid_count(), 0);
    EXPECT_GT(lp->ghost_count(), 0);
    // Hull plates without engines complete nothing.
    Contents::add(f.pad->bio, ItemIds::HULL_PLATE, 8);
    f.settle();
    EXPECT_EQ(lp->shown_stage(), 0);
    // Assignment replaces the contents, so the loose hull plates are gone and only two full stages
    // remain.
    f.pad->bio = parts_through(2);
    f.settle();
    EXPECT_EQ(lp->shown_stage(), 2);
    EXPECT_EQ(lp->label()->text, "Этап 3/4: Корпус");
    EXPECT_GT(lp->solid_count(), 0);
    EXPECT_EQ(lp->ghost_count(), 4);  // the hull's rings, body and window
    f.pad->bio = parts_through(4);
    f.settle();
    EXPECT_EQ(lp->shown_stage(), 4);
    EXPECT_EQ(lp->ghost_count(), 0);
    EXPECT_TRUE(lp->label()->visible);
}

TEST(LaunchPad, a_complete_pad_launches_and_an_occupied_one_refuses_keeping_the_parts) {
    PadScene f;
    f.pad->bio = parts_through(4);
    Contents::add(f.pad->bio, Vox::GLASS, 5);  // extras go with the launch
    f.pad->use(&f.user);
    ASSERT_EQ(f.spawned.size(), 1u);
    const glm::dvec3 up = glm::normalize(f.pad->position);
    // The planet's centre is the origin, so the normalised position is the local up, and the ship
    // must appear 0.4 above the pad along it.
    EXPECT_NEAR(glm::length(f.spawned[0] - (f.pad->position + up * 0.4)), 0.0, 1e-9);
    EXPECT_TRUE(f.pad->bio.empty());
    EXPECT_EQ(f.user.last(), LaunchPad::TEXT_LAUNCHED);
    f.settle();
    EXPECT_TRUE(f.pad->pad()->occupied());
    EXPECT_FALSE(f.pad->pad()->label()->visible);
    // An occupied pad hides both the solid parts and the ghosts, so no model overlaps the standing
    // ship.
    EXPECT_EQ(f.pad->pad()->solid_count() + f.pad->pad()->ghost_count(), 0);
    // Loaded again while the ship stands: refused, the parts stay.
    f.pad->bio = parts_through(4);
    f.pad->use(&f.user);
    EXPECT_EQ(f.user.last(), LaunchPad::TEXT_OCCUPIED);
    // Still the one spawn from before: the refusal happens before any part is consumed.
    EXPECT_EQ(f.spawned.size(), 1u);
    EXPECT_EQ(ShipStages::pad_stage(f.pad->bio), 4);
    // The ship lifts off: the pad is free at the next check.
    for (engine::Node* n : f.world->children())
        if (auto* m = dynamic_cast<MarkerShip*>(n)) m->phase = 1;
    f.settle();
    EXPECT_FALSE(f.pad->pad()->occupied());
    EXPECT_TRUE(f.pad->pad()->label()->visible);
}

TEST(LaunchPad, online_the_server_builds_and_an_incomplete_pad_opens_its_panel) {
    PadScene f;
    f.pad->use(&f.user);
    // With parts missing, use falls through to the panel where they are loaded.
    EXPECT_EQ(f.user.panels, 1);
    f.go_online();
    // The server finds the pad by this id, and the request must carry it unchanged.
    f.pad->net_id = 4321;
    f.pad->bio = parts_through(4);
    f.pad->use(&f.user);
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0].second, 4321);
    EXPECT_TRUE(f.spawned.empty());
    EXPECT_EQ(ShipStages::pad_stage(f.pad->bio), 4);  // only the server consumes them
    // Without a player nothing is made offline.
    PadScene g;
    g.pad->bio = parts_through(4);
    // A use without a player, as in a replay, must not launch even from a complete pad.
    g.pad->use(nullptr);
    EXPECT_TRUE(g.spawned.empty());
}
