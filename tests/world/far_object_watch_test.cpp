/*
 * Checks how FarObjectWatch sorts node names into kinds, limits the view distance and shows or
 * hides the nodes it watches. Host plays the scene: it answers where a node is, whether it is
 * shown and whether its chunk is meshed, and it counts visibility calls. Objects owns the nodes
 * and enters them in Host's maps, so a test makes a node, adds it to the watch, runs update and
 * reads the result back from Host.
 */
#include "world/far_object_watch.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Host final : FarObjectHost {
    std::map<const engine::Node*, glm::dvec3> pos;
    std::map<const engine::Node*, bool> shown;
    std::set<const engine::Node*> ready;  // nodes whose chunk is meshed
    int changes = 0;
    // Compares positions exactly, which works because tests pass on the stored position unchanged.
    // A node put in ready must have come from Objects::make, or pos.at throws.
    bool chunk_ready_at(const glm::dvec3& p) const override {
        for (const engine::Node* n : ready)
            if (pos.at(n) == p) return true;
        return false;
    }
    glm::dvec3 position_of(const engine::Node& n) const override { return pos.at(&n); }
    bool is_shown(const engine::Node& n) const override { return shown.at(&n); }
    // Counts calls, not differences, so setting a node to the state it already has would still
    // raise changes.
    void set_shown(engine::Node& n, bool on) override {
        shown[&n] = on;
        ++changes;
    }
};

struct Objects {
    // Each node has its own heap allocation, so the raw pointers used as keys in Host stay valid
    // while the vector grows.
    std::vector<std::unique_ptr<engine::Node>> nodes;
    engine::Node* make(Host& h, glm::dvec3 p, bool shown = true) {
        nodes.push_back(std::make_unique<engine::Node>("Obj"));
        h.pos[nodes.back().get()] = p;
        h.shown[nodes.back().get()] = shown;
        return nodes.back().get();
    }
};

}  // namespace

TEST(FarObjectWatch, kinds_are_decor_watched_or_left_alone) {
    FarObjectWatch w;
    EXPECT_EQ(w.classify("Mushroom"), FarObjectWatch::Kind::DECOR);  // in both lists: decor
    EXPECT_EQ(w.classify("Flytrap"), FarObjectWatch::Kind::DECOR);
    EXPECT_EQ(w.classify("DropItem"), FarObjectWatch::Kind::WATCHED);
    EXPECT_EQ(w.classify("PlacedProp"), FarObjectWatch::Kind::WATCHED);
    EXPECT_EQ(w.classify("Wolf"), FarObjectWatch::Kind::WATCHED);
    EXPECT_EQ(w.classify("Chunk"), FarObjectWatch::Kind::OTHER);
    EXPECT_EQ(w.classify("Sparrow"), FarObjectWatch::Kind::OTHER);
}

TEST(FarObjectWatch, view_distance_by_platform) {
    // At 8 the result is 9.6 times the first argument, or 6.4 times with true. The same rates
    // would give 19.2 for 2 and 288 for 30, so 56 and 160 show a lower and an upper limit.
    EXPECT_DOUBLE_EQ(FarObjectWatch::prop_view_dist(8, false), 76.8);
    EXPECT_DOUBLE_EQ(FarObjectWatch::prop_view_dist(2, false), 56.0);
    EXPECT_DOUBLE_EQ(FarObjectWatch::prop_view_dist(30, false), 160.0);
    EXPECT_DOUBLE_EQ(FarObjectWatch::prop_view_dist(4, true), 48.0);
    EXPECT_DOUBLE_EQ(FarObjectWatch::prop_view_dist(8, true), 51.2);
    EXPECT_DOUBLE_EQ(FarObjectWatch::prop_view_dist(16, true), 64.0);
}

TEST(FarObjectWatch, objects_stay_hidden_until_their_chunk_is_meshed) {
    Host h;
    Objects o;
    FarObjectWatch w;
    engine::Node* drop = o.make(h, {0, 0, 3001});
    ASSERT_TRUE(w.add(drop, false));
    EXPECT_FALSE(w.add(drop, false));
    w.update(1.0 / 60, {0, 0, 3001}, 76.8, h);
    EXPECT_FALSE(h.shown[drop]);
    h.ready.insert(drop);
    w.update(1.0 / 60, {0, 0, 3001}, 76.8, h);
    EXPECT_TRUE(h.shown[drop]);
    w.update(1.0 / 60, {0, 0, 3001}, 76.8, h);
    EXPECT_EQ(h.changes, 2);  // visibility is set only when it changes
}

TEST(FarObjectWatch, placed_props_keep_a_4_m_band_at_the_view_distance) {
    struct Case {
        const char* what;
        double dist;
        bool was_shown, want;
    };
    // The band is one-sided: a shown prop stays up to 76.8 + 4 = 80.8 m, while a hidden one
    // returns only below 76.8 m. Without it a prop at the edge would flicker.
    const Case cases[] = {
        {"shown, at the view distance", 76.8, true, true},    {"hidden, at the view distance", 76.8, false, false},
        {"shown, inside the band", 80.0, true, true},         {"shown, past the band", 80.9, true, false},
        {"hidden, just inside", 76.7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host h;
        Objects o;
        FarObjectWatch w;
        engine::Node* prop = o.make(h, {c.dist, 0, 3000}, c.was_shown);
        h.ready.insert(prop);
        w.add(prop, true);
        w.update(1.0 / 60, {0, 0, 3000}, 76.8, h);
        EXPECT_EQ(h.shown[prop], c.want);
    }
}

TEST(FarObjectWatch, looks_at_a_batch_a_frame_and_drops_freed_or_unwatched_entries) {
    Host h;
    Objects o;
    FarObjectWatch w;
    for (int n = 0; n < 300; ++n) w.add(o.make(h, {double(n), 0, 3000}, true), false);
    // 300 objects over 0.3 s at 60 frames a second: 17 a frame, capped at 40.
    w.update(1.0 / 60, {}, 76.8, h);
    // No chunk is ready here, so each visited object is hidden and changes equals the number
    // visited.
    EXPECT_EQ(h.changes, 17);
    w.update(1.0, {}, 76.8, h);
    EXPECT_EQ(h.changes, 57);
    // Freed and unwatched objects leave the list when they are visited.
    o.nodes[100].reset();
    w.remove(o.nodes[101].get());
    // The freed node still counts until its visit; only the removed one is gone from the 300.
    EXPECT_EQ(w.watched_count(), 299u);
    // Twenty frames of 17 make 340 visits, more than one full pass over the list.
    for (int f = 0; f < 20; ++f) w.update(1.0 / 60, {}, 76.8, h);
    EXPECT_EQ(w.list_size(), 298u);
    EXPECT_EQ(h.changes, 298);  // every live object was hidden exactly once
    EXPECT_TRUE(h.shown[o.nodes[101].get()]);
}
