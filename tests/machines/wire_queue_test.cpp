// The World's batched wire refresh: props that arrive together are
// refreshed once the burst is over, one refresh per 40 m, newest first, in
// slices of 8 ms a frame. Props here have no machinery, so only the queue
// refreshes them; the refresh is recorded with the time it ran.
#include "machines/wire_queue.h"

#include <gtest/gtest.h>

#include "world/item_ids.h"
#include "props/prop_fixture.h"

namespace {

struct QueueScene : PropScene {
    WireQueue queue;
    double t = 0.0;         // seconds of the frames
    double wall_ms = 0.0;   // the clock the slicing reads
    double cost_ms = 0.5;   // wall time one refresh takes
    std::vector<std::pair<double, PlacedProp*>> refreshed;

    void step(double dt) {
        t += dt;
        queue.step(
            dt,
            [this](PlacedProp& p) {
                refreshed.emplace_back(t, &p);
                wall_ms += cost_ms;
            },
            [this] { return wall_ms; });
    }
    // Frames of dt until `until` seconds (a sixteenth: sums stay exact).
    void run_to(double until, double dt = 0.0625) {
        while (t < until - 1e-9) step(dt);
    }
};

}  // namespace

TEST(WireQueue, a_burst_is_refreshed_once_after_it_ends_one_refresh_per_forty_metres) {
    const struct {
        const char* name;
        int item;
        int count;
        int spacing;  // cells between neighbours (about 1.08 m each)
        double gap;   // seconds between arrivals
        size_t refreshes;
    } cases[] = {
        {"twenty wires within a few metres, 0.1 s apart", ItemIds::COPPER_WIRE, 20, 0, 0.1, 1},
        {"two devices 30 m apart", ItemIds::SOLAR_PANEL, 2, 28, 0.0, 1},
        {"two devices 54 m apart", ItemIds::SOLAR_PANEL, 2, 50, 0.0, 2},
        {"chests carry no wire network", ItemIds::CHEST, 3, 2, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueueScene s;
        std::vector<PlacedProp*> props;
        for (int k = 0; k < c.count; ++k) {
            if (k > 0 && c.gap > 0.0) s.step(c.gap);
            // A 4 × 5 patch for the packed burst, else a line.
            const BlockCell cell = c.spacing == 0 ? PropScene::cell_at(k % 4, k / 4) : PropScene::cell_at(k * c.spacing, 0);
            props.push_back(s.make(c.item, cell));
            s.queue.request(*props.back());
        }
        const double last = s.t;
        s.run_to(last + 0.25);
        EXPECT_TRUE(s.refreshed.empty()) << "refreshed before the burst was quiet for 0.3 s";
        s.run_to(last + 0.6);
        ASSERT_EQ(s.refreshed.size(), c.refreshes);
        EXPECT_EQ(s.queue.pending(), 0u);
        if (c.refreshes == 0) continue;
        EXPECT_NEAR(s.refreshed.front().first, last + 0.3, 0.0625);
        EXPECT_EQ(s.refreshed.front().second, props.back());  // the newest first
    }
}

TEST(WireQueue, a_frame_keeps_within_eight_milliseconds_and_a_newcomer_pushes_the_rest_back) {
    QueueScene s;
    s.cost_ms = 3.0;  // a third refresh would end a frame's slice at 9 ms
    std::vector<PlacedProp*> far;
    for (int k = 0; k < 5; ++k) {
        far.push_back(s.make(ItemIds::SOLAR_PANEL, PropScene::cell_at(k * 50, 0)));
        s.queue.request(*far.back());
    }
    s.run_to(0.3);
    ASSERT_EQ(s.refreshed.size(), 2u);
    EXPECT_EQ(s.queue.pending(), 3u);
    // A prop arriving now holds the rest of the batch for another 0.3 s.
    PlacedProp* late = s.make(ItemIds::SOLAR_PANEL, PropScene::cell_at(400, 0));
    s.queue.request(*late);
    s.run_to(0.55);
    EXPECT_EQ(s.refreshed.size(), 2u);
    s.run_to(0.625);
    ASSERT_EQ(s.refreshed.size(), 4u);
    EXPECT_EQ(s.refreshed[2].second, late);
    s.run_to(0.7);
    ASSERT_EQ(s.refreshed.size(), 6u);
    EXPECT_EQ(s.queue.pending(), 0u);
    // A prop freed while it waited is skipped.
    PlacedProp* gone = s.make(ItemIds::SOLAR_PANEL, PropScene::cell_at(600, 0));
    s.queue.request(*gone);
    gone->queue_free();
    s.frame();
    s.run_to(1.2);
    EXPECT_EQ(s.refreshed.size(), 6u);
    EXPECT_EQ(s.queue.pending(), 0u);
}
