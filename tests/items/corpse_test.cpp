/*
 * Drives Corpse nodes through a small scene tree, with a fake visitor and a fake network that
 * record what the grave asks of them. The grave gets its clock, hero, network and ground blocks
 * through replaceable members, so each test controls time and terrain by hand. Offline, taking
 * loot hands it straight to the visitor; with a network set, the grave sends requests and waits
 * for net_items to bring the contents. The remaining tests cover the label text, the lock, saved
 * records, how the grave settles on uneven ground, and the lid that follows the visitor's window.
 */
#include "items/corpse.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/no_assets.h"
#include "engine/scene/scene_tree.h"
#include "items/drop_item.h"
#include "items/grave_links.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Stands in for the hero and keeps what it was told and given, so tests can read the outcome
// afterwards.
struct FakeVisitor : GraveVisitor {
    std::vector<std::string> notices;
    Inventory got;
    // The same room for every item, and it does not shrink as loot arrives; a test that wants a
    // full bag sets it.
    int room = 1000;
    bool panel = true, bot = false;
    // The node whose window is open, or null when none is.
    engine::Node* shows = nullptr;
    int refreshes = 0;
    glm::dvec3 pos{0.0, 3000.0, 0.0};

    void notify(std::string_view t) override { notices.emplace_back(t); }
    int grave_bag_room(ItemId) const override { return room; }
    void grave_give(ItemId item, int n) override { got[item] += n; }
    glm::dvec3 visitor_position() const override { return pos; }
    bool has_panel() const override { return panel; }
    const engine::Node* panel_object() const override { return shows; }
    // A true toggle: with a window open it closes it, whichever node is passed, and does not
    // switch to the new one. Passing null while one is open is therefore a way to close it.
    void toggle_pod_panel(engine::Node* p) override { shows = shows ? nullptr : p; }
    void refresh_panel() override { ++refreshes; }
    bool is_bot() const override { return bot; }
    // Gives an empty string before the first notice, so a comparison fails cleanly instead of
    // reading an empty vector.
    std::string last() const { return notices.empty() ? "" : notices.back(); }
};

// Records requests as text and answers none of them. A test plays the server by calling net_items
// itself.
struct FakeNet : GraveNet {
    // Differs from the owner account 9 used below, so the player starts out as a stranger to the
    // grave.
    int64_t account = 7;
    std::vector<std::string> sent;
    bool in_game() const override { return true; }
    int64_t own_account() const override { return account; }
    int planet() const override { return 0; }
    void ask_corpse_open(int, int64_t id) override { sent.push_back("open " + std::to_string(id)); }
    void ask_corpse_take_item(int, int64_t, ItemId item, int n) override {
        sent.push_back("take " + std::to_string(item) + " " + std::to_string(n));
    }
    void ask_corpse_take(int, int64_t) override { sent.push_back("take all"); }
};

// Holds the tree, the clock and the hero together. Each grave's callbacks capture this object, so
// it must stay where it is while its graves live.
struct GraveScene {
    engine::SceneTree tree;
    engine::Node* world = nullptr;
    // Frames do not advance this clock, so ages and lock times stay exact until a test changes
    // them.
    double now = 1.7e9;
    FakeVisitor hero;
    GraveScene() { world = tree.set_current_scene(std::make_unique<engine::Node>("World")); }
    // Builds a grave at the hero's default position unless told otherwise. The callbacks are set
    // before the node joins the world, so its first frame already has them. The world owns the
    // node, and the returned pointer dies with it.
    Corpse* add(Inventory loot, const glm::dvec3& at = {0.0, 3000.0, 0.0}) {
        auto c = std::make_unique<Corpse>();
        c->position = glm::vec3(at);
        c->loot = std::move(loot);
        c->clock_unix = [this] { return now; };
        c->local_hero = [this] { return &hero; };
        return static_cast<Corpse*>(world->add_child(std::move(c)));
    }
    // Counts graves through the world's children, which lets a test see that one is gone without
    // touching its old pointer.
    int graves() const {
        int n = 0;
        for (engine::Node* c : world->children()) n += dynamic_cast<Corpse*>(c) != nullptr;
        return n;
    }
};

}  // namespace

TEST(CorpseLabel, ago_text_with_russian_plurals) {
    struct Case {
        double seconds;
        const char* text;
    };
    // The word form follows the last digit, except in the teens: 21 hours takes the singular,
    // while 11 minutes takes the plural although it also ends in 1. Units are cut down, so 25
    // hours is 1 day, and a death in the future reads as just now.
    const Case cases[] = {{59, "погиб только что"},        {61, "погиб 1 минуту назад"},  {22 * 60, "погиб 22 минуты назад"},
                          {25 * 60, "погиб 25 минут назад"},  {11 * 60, "погиб 11 минут назад"}, {3 * 3600, "погиб 3 часа назад"},
                          {21 * 3600, "погиб 21 час назад"},  {25 * 3600, "погиб 1 день назад"}, {11 * 86400, "погиб 11 дней назад"},
                          {22 * 86400, "погиб 22 дня назад"}, {-50, "погиб только что"}};
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 1}});
    for (const Case& k : cases) {
        c->died_unix = s.now - k.seconds;
        EXPECT_EQ(c->ago_text(), k.text) << k.seconds;
    }
    c->died_unix = s.now - 61;
    c->owner_name = "Ника";
    c->cause = "Волк";
    EXPECT_EQ(c->grave_title(), "Могилка: Ника · Волк · погиб 1 минуту назад");
    EXPECT_EQ(c->label_text(), "Ника\nПричина: Волк\nпогиб 1 минуту назад");
    // An empty cause drops out together with its separator dot, while an empty owner is replaced
    // by a word for unknown.
    c->cause.clear();
    c->owner_name.clear();
    EXPECT_EQ(c->grave_title(), "Могилка: Неизвестный · погиб 1 минуту назад");
    EXPECT_EQ(c->prints_left(), -1);
}

TEST(CorpseLabel, shown_only_within_nine_metres) {
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 1}});
    s.hero.pos = {0.0, 3000.0, 8.5};
    // Visibility is worked out during a frame, so each move of the hero needs one before the
    // check.
    s.tree.frame(0.1);
    EXPECT_TRUE(c->label_shown());
    s.hero.pos = {0.0, 3000.0, 9.5};
    s.tree.frame(0.5);
    EXPECT_FALSE(c->label_shown());
}

TEST(CorpseLock, others_wait_thirty_minutes_the_owner_opens_at_once) {
    GraveScene s;
    FakeNet net;
    Corpse* c = s.add({{Items::STICK, 3}});
    c->net = &net;
    c->net_id = 41;
    c->owner_name = "Ника";
    c->owner_acc = 9;
    c->died_unix = s.now - 100.0;
    c->use(&s.hero);
    // The lock lasts 1800 s. After 100 s, 1700 s remain, which is 28.3 minutes and is rounded up
    // to 29.
    EXPECT_EQ(s.hero.last(), "Могилка игрока Ника. Открыть её смогут все через 29 мин");
    // A stranger is turned away locally, before anything is sent.
    EXPECT_TRUE(net.sent.empty());
    net.account = 9;
    c->use(&s.hero);
    // The owner passes the lock, but online this is just a request; the window opens when the
    // contents arrive.
    EXPECT_EQ(net.sent, (std::vector<std::string>{"open 41"}));
    // The server's contents open the window; bad entries are dropped.
    c->net_items(engine::Json::parse(R"({"101": 2, "x": 4, "102": -1, "103": "five"})"));
    EXPECT_EQ(c->loot, (Inventory{{101, 2}}));
    EXPECT_EQ(s.hero.shows, c);
    // Nobody's grave is never locked; after the lock anyone may open.
    net.account = 7;
    c->owner_acc = 0;
    EXPECT_FALSE(c->locked_for(7));
    c->owner_acc = 9;
    c->died_unix = s.now - 1801.0;
    EXPECT_FALSE(c->locked_for(7));
    // Half a second before the end still shows a full minute, so the text cannot say 0 while the
    // grave is locked.
    c->died_unix = s.now - 1799.5;
    EXPECT_EQ(c->lock_minutes_left(), 1);
}

TEST(CorpseTake, offline_take_one_take_all_and_crumble) {
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 3}, {Items::APPLE, 1}});
    c->use(&s.hero);
    EXPECT_EQ(s.hero.shows, c);
    s.hero.room = 0;
    c->grave_take(Items::STICK, 1, &s.hero);
    EXPECT_EQ(s.hero.last(), "Нет места в сумке");
    s.hero.room = 2;
    c->grave_take(Items::STICK, 5, &s.hero);
    // The amount taken is the smallest of the 5 asked for, the 3 in the grave and the room for 2.
    EXPECT_EQ(s.hero.got[Items::STICK], 2);
    EXPECT_EQ(s.hero.last(), "Забрали: " + std::string(Items::name_of(Items::STICK)) + " x2");
    // One stick and one apple are left.
    EXPECT_EQ(c->bio_total(), 2);
    c->grave_take(Items::STICK, 1, &s.hero);
    c->grave_take(Items::APPLE, 1, &s.hero);  // the last item
    EXPECT_TRUE(c->dissolving());
    // Emptying the grave also closes its window.
    EXPECT_EQ(s.hero.shows, nullptr);
    c->grave_take(Items::APPLE, 1, &s.hero);  // ignored while crumbling
    EXPECT_TRUE(c->hit(&s.hero));
    // 23 frames make 2.3 s, just short of the end; the next 0.2 s passes it. The grave's pointer
    // must not be used after that.
    for (int k = 0; k < 23; ++k) s.tree.frame(0.1);
    EXPECT_EQ(s.graves(), 1);
    s.tree.frame(0.2);
    EXPECT_EQ(s.graves(), 0);  // gone 2.4 s after

    GraveScene t;
    Corpse* d = t.add({{Items::STICK, 3}, {Items::APPLE, 1}});
    // Works without opening the window first.
    d->grave_take_all(&t.hero);
    EXPECT_EQ(t.hero.got, (Inventory{{Items::STICK, 3}, {Items::APPLE, 1}}));
    EXPECT_EQ(t.hero.last(), "Забрали своё: " + std::string(Items::name_of(Items::STICK)) + " x3, " +
                                 std::string(Items::name_of(Items::APPLE)) + " x1");
    EXPECT_TRUE(d->dissolving());
}

TEST(CorpseHit, a_bot_breaks_it_in_two_hits_a_human_opens_it) {
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 3}});
    EXPECT_TRUE(c->hit(&s.hero));
    // For a human a hit acts like use, and the grave stays whole.
    EXPECT_EQ(s.hero.shows, c);
    EXPECT_FALSE(c->dissolving());
    s.hero.shows = nullptr;
    s.hero.bot = true;
    // For a bot the first hit returns false and the second true, at which point the loot is handed
    // over.
    EXPECT_FALSE(c->hit(&s.hero));
    EXPECT_TRUE(c->hit(&s.hero));
    EXPECT_EQ(s.hero.got[Items::STICK], 3);
    // Online the second hit asks the server, which checks the lock.
    GraveScene t;
    FakeNet net;
    Corpse* d = t.add({{Items::STICK, 3}});
    d->net = &net;
    d->net_id = 5;
    t.hero.bot = true;
    d->hit(&t.hero);
    d->hit(&t.hero);
    EXPECT_EQ(net.sent, (std::vector<std::string>{"take all"}));
}

TEST(CorpseRecord, owner_times_and_restored_records_are_cleaned) {
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 1}});
    c->set_owner_info("Ника", 9, -500.0);
    // The last argument is how many seconds ago the death was. A negative age would put it in the
    // future, so it is held at now.
    EXPECT_DOUBLE_EQ(c->died_unix, s.now);
    c->set_owner_info("Ника", 9, 1e30);
    EXPECT_DOUBLE_EQ(c->died_unix, s.now - Corpse::MAX_AGO);
    // NaN fails every ordered comparison, so a plain range check would not be sure to catch it; it
    // has to end up as now.
    c->set_owner_info("Ника", 9, std::nan(""));
    EXPECT_DOUBLE_EQ(c->died_unix, s.now);

    Corpse r;
    // Each field is checked by itself: a wrong type falls back to an empty or zero value, and the
    // good loot entry survives next to the bad one.
    r.from_record(engine::Json::parse(R"({"pos": [0, 3000, "a"], "loot": {"101": 2, "-3": 1}, "who": 5, "t": "x"})"));
    EXPECT_EQ(r.loot, (Inventory{{101, 2}}));
    EXPECT_TRUE(r.owner_name.empty());
    EXPECT_DOUBLE_EQ(r.died_unix, 0.0);
    Corpse back;
    c->cause = "Голод";
    back.from_record(c->to_record());
    EXPECT_EQ(back.loot, c->loot);
    EXPECT_EQ(back.owner_name, "Ника");
    EXPECT_EQ(back.cause, "Голод");
    // Positions pass through floats, whose spacing near 3000 is about 0.00024, hence the tolerance
    // of a millimetre.
    EXPECT_NEAR(glm::distance(back.position_d(), c->position_d()), 0.0, 1e-3);
}

namespace {

// Ground at layer 64 west of column `edge` and `east_top` from it on, on the +z face's centre rows.
struct Cliff {
    int edge;
    int east_top;
    int operator()(const glm::dvec3& p) const {
        const BlockCell c = Geom::block_at(p);
        const int top = c.i >= edge ? east_top : 64;
        return c.y <= top ? Vox::STONE : Vox::AIR;
    }
};

}  // namespace

TEST(CorpseSettle, over_a_one_metre_drop_it_tilts_about_thirty_degrees) {
    const int face = Geom::FACE_PZ, j = 2176, edge = 2176;
    // Half a column west of the edge and in the middle of the row, so the +x end reaches out past
    // the edge.
    const glm::dvec3 feet = Geom::direction(face, edge - 0.5, j + 0.5) * (Geom::layer_radius(64) + 1.0);
    const auto axes = Geom::grid_axes(face, edge - 0.5, j + 0.5);
    Corpse c;
    c.block_at = Cliff{edge, 63};
    c.settle(feet, axes[0]);
    const glm::dvec3 u = glm::normalize(c.position_d());
    // Rounding can push the dot product slightly beyond 1, where acos would give NaN.
    const double tilt = std::acos(std::clamp(glm::dot(glm::dvec3(c.basis[1]), u), -1.0, 1.0));
    // asin(1 / 1.96) is about 30.7 degrees.
    EXPECT_NEAR(tilt * 180.0 / std::numbers::pi, std::asin(1.0 / 1.96) * 180.0 / std::numbers::pi, 0.5);
    // The angle above has no sign, so this is what tells a tilt into the drop from one away from
    // it.
    EXPECT_LT(glm::dot(glm::dvec3(c.basis[0]), u), 0.0);  // the +x end, over the drop, goes down

    Corpse w;
    w.block_at = Cliff{edge, 66};  // a wall two blocks high
    w.settle(feet, axes[0]);
    // Moved away in 0.5 m steps until its end clears the wall.
    EXPECT_NEAR(glm::distance(w.position_d(), feet), 0.5, 0.05);
    // Taking a column as one metre, the end would lie at edge - 0.5 + 0.784, inside the wall. One
    // 0.5 m step back puts it at edge - 0.216, clear of it.
    const glm::dvec3 end = w.position_d() + glm::dvec3(w.basis[0]) * 0.784;
    const Cliff wall{edge, 66};
    EXPECT_EQ(wall(end + glm::normalize(end) * 0.35), Vox::AIR);
    // Beside the wall the ground is flat, so the grave has to stand level.
    EXPECT_NEAR(glm::dot(glm::dvec3(w.basis[1]), glm::normalize(w.position_d())), 1.0, 1e-4);
}

TEST(CorpseLid, the_models_lid_swings_open_with_the_window_and_shuts_once_it_closes) {
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 3}});
    // The model checks come after a first frame.
    s.tree.frame(0.1);
    ASSERT_TRUE(c->has_model());
    ASSERT_TRUE(c->has_lid_clip());
    // A std::function because the lambda calls itself; it searches depth first and gives null if
    // no node has that name.
    std::function<engine::Node*(engine::Node*)> find_lid = [&](engine::Node* n) -> engine::Node* {
        if (n->name() == "Lid") return n;
        for (engine::Node* k : n->children())
            if (engine::Node* f = find_lid(k)) return f;
        return nullptr;
    };
    auto* lid = dynamic_cast<engine::Node3D*>(find_lid(c));
    ASSERT_NE(lid, nullptr);
    // Where the lid's far edge points while shut, kept as the reference for both later
    // comparisons.
    const glm::vec3 shut = lid->basis * glm::vec3(0, 0, 1);
    EXPECT_DOUBLE_EQ(c->lid_opening(), 0.0);
    c->use(&s.hero);
    ASSERT_EQ(s.hero.shows, c);
    s.tree.frame(0.2);
    const double part_way = c->lid_opening();
    EXPECT_GT(part_way, 0.0);
    EXPECT_LT(part_way, 1.0);
    // Brings the total to 1.2 s, by which the opening has reached its limit of exactly 1.
    for (int k = 0; k < 10; ++k) s.tree.frame(0.1);
    EXPECT_DOUBLE_EQ(c->lid_opening(), 1.0);
    // Open, the lid's far edge stands up off the tomb.
    EXPECT_GT((lid->basis * glm::vec3(0, 0, 1)).y, shut.y + 0.5f);
    // The grave is not told of this; it has to notice in later frames that the visitor no longer
    // shows it.
    s.hero.toggle_pod_panel(nullptr);  // the window closed
    for (int k = 0; k < 20; ++k) s.tree.frame(0.1);
    EXPECT_DOUBLE_EQ(c->lid_opening(), 0.0);
    EXPECT_NEAR((lid->basis * glm::vec3(0, 0, 1)).y, shut.y, 1e-5);
}

TEST(CorpseLid, without_the_model_file_the_grave_is_a_box_whose_window_opens_without_a_lid) {
    // Declared before the scene so that it is in force when the grave is built and outlives it.
    NoAssets bare;
    GraveScene s;
    Corpse* c = s.add({{Items::STICK, 3}});
    s.tree.frame(0.1);
    EXPECT_FALSE(c->has_model());
    EXPECT_FALSE(c->has_lid_clip());
    c->use(&s.hero);
    EXPECT_EQ(s.hero.shows, c);
    s.tree.frame(0.5);
    EXPECT_DOUBLE_EQ(c->lid_opening(), 0.0);
}
