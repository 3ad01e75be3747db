// Ruins: the radiation's fall-off, the crates drawn from the world's seed,
// and looting through the real hero, kept across a save.
#include "structures/ruins.h"

#include <gtest/gtest.h>

#include <map>

#include "frontend/save.h"
#include "items/contents.h"
#include "structures/first_steps.h"
#include "structures/log_note.h"

using namespace first_steps;

namespace {

Ruins* make_ruins(World& w, const glm::dvec3& at, int64_t seed) {
    auto* r = static_cast<Ruins*>(w.add_child(std::make_unique<Ruins>()));
    engine::Rng g(seed);
    r->setup(&w, at, g);
    return r;
}

}  // namespace

TEST(Ruins, radiation_falls_off_to_nothing_at_75_m) {
    Ruins r;
    r.centre = glm::dvec3(0, 0, 3000);
    const glm::dvec3 east(1, 0, 0);
    struct Case { double d, want; };
    for (const Case c : {Case{0, 1.4}, Case{37.5, 0.7}, Case{75, 0}, Case{80, 0}, Case{15, 1.12}})
        EXPECT_NEAR(r.radiation_at(r.centre + east * c.d), c.want, 1e-9) << c.d;
}

TEST(Ruins, kinds_and_contents_follow_the_seed) {
    for (const int64_t seed : {1337 + 4242, 7, 99991}) {
        engine::Rng a(seed), b(seed);
        Ruins r1, r2;
        r1.setup(nullptr, glm::dvec3(0, 0, 3000), a);
        r2.setup(nullptr, glm::dvec3(0, 0, 3000), b);
        ASSERT_EQ(r1.crates.size(), 8u);
        std::map<std::string, int> kinds;
        for (size_t k = 0; k < 8; ++k) {
            ++kinds[r1.crates[k]->kind];
            EXPECT_EQ(r1.crates[k]->kind, r2.crates[k]->kind);
            ASSERT_EQ(r1.crates[k]->contents.size(), r2.crates[k]->contents.size());
            for (size_t j = 0; j < r1.crates[k]->contents.size(); ++j) {
                EXPECT_EQ(r1.crates[k]->contents[j].item, r2.crates[k]->contents[j].item);
                EXPECT_EQ(r1.crates[k]->contents[j].count, r2.crates[k]->contents[j].count);
            }
            EXPECT_FALSE(r1.crates[k]->contents.empty());
        }
        EXPECT_GE(kinds["tech"], 2);
        EXPECT_GE(kinds["tools"], 1);
        EXPECT_GE(kinds["med"], 1);
        EXPECT_GE(kinds["supply"], 1);
    }
    // A tools crate always holds ingots and fragments in their ranges.
    engine::Rng g(5);
    for (int k = 0; k < 50; ++k) {
        const auto loot = Ruins::roll("tools", g);
        ASSERT_GE(loot.size(), 2u);
        EXPECT_EQ(loot[0].item, ItemIds::IRON_INGOT);
        EXPECT_TRUE(loot[0].count >= 2 && loot[0].count <= 4);
        EXPECT_EQ(loot[1].item, ItemIds::METAL_FRAGMENT);
        EXPECT_TRUE(loot[1].count >= 4 && loot[1].count <= 8);
    }
}

// The hero walks into a crate: its loot, the notice, the record; a world
// saved and loaded shows that crate open and empty, the rest as they were.
TEST(Ruins, a_looted_crate_stays_looted_across_a_save) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lv_ruins_" + std::to_string(::getpid()));
    Save slots(dir);
    slots.current_slot = slots.new_slot("Руины");
    std::vector<std::vector<RuinLoot>> before;
    {
        HeroScene s(1);
        ASSERT_TRUE(s.run_until_idle());
        const glm::dvec3 at = s.player->position_d();
        Ruins* r = make_ruins(*s.world, at - glm::normalize(at) * 1.9, 4242);
        s.frames(40);  // settled on the ground
        for (RuinCrate* c : r->crates) before.push_back(c->contents);
        RuinCrate& crate = *r->crates[3];
        const auto loot = crate.contents;
        ASSERT_FALSE(loot.empty());
        std::map<ItemId, int> had;
        for (const RuinLoot& l : loot) had[l.item] = Contents::count(s.player->inv.inventory, l.item);
        s.player->set_position_d(crate.place + crate.axes[1] * 0.95);
        s.player->velocity = glm::dvec3(0.0);
        s.frames(3);
        EXPECT_TRUE(crate.contents.empty());
        for (const RuinLoot& l : loot) EXPECT_EQ(Contents::count(s.player->inv.inventory, l.item), had[l.item] + l.count);
        EXPECT_EQ(s.hud->notice().rfind(crate.title + ": ", 0), 0u) << s.hud->notice();
        EXPECT_TRUE(s.world->ruin_looted.count("0:3"));
        ASSERT_TRUE(slots.save_game(s.world, s.player, s.world->parent()->find_child("SolarSystem"), nullptr));
    }
    HeroScene s(1, true, [&slots](HeroScene& h) {
        h.settings.set_v("load_on_start", true);
        h.player->save = &slots;
    });
    s.frames(5);
    EXPECT_TRUE(s.world->ruin_looted.count("0:3"));
    Ruins* r = make_ruins(*s.world, s.player->position_d(), 4242);
    for (size_t k = 0; k < 8; ++k) {
        if (k == 3) {
            EXPECT_TRUE(r->crates[k]->contents.empty());
            EXPECT_TRUE(r->crates[k]->open);
            continue;
        }
        ASSERT_EQ(r->crates[k]->contents.size(), before[k].size()) << k;
        for (size_t j = 0; j < before[k].size(); ++j) EXPECT_EQ(r->crates[k]->contents[j].count, before[k][j].count);
    }
    std::filesystem::remove_all(dir);
}

// The hero may take the note (it frees itself) before the ground under the
// ruins has loaded: the settling passes that follow must let it go.
TEST(Ruins, a_note_taken_before_its_ground_loaded_is_let_go) {
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    // Across the planet from the hero: no chunk there is loaded.
    const glm::dvec3 far_side = -s.player->position_d();
    Ruins* r = make_ruins(*s.world, far_side, 4242);
    LogNote* note = nullptr;
    for (engine::Node* n : s.world->children())
        if (auto* l = dynamic_cast<LogNote*>(n); l && glm::distance(l->place, far_side) < 10.0) note = l;
    ASSERT_NE(note, nullptr);
    const glm::dvec3 placed = r->crates[0]->place;
    note->queue_free();
    s.frames(60);  // several settling passes
    EXPECT_EQ(r->crates[0]->place, placed) << "the far ground was loaded after all";
}
