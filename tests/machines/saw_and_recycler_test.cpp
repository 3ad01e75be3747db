// The cutter's moving model and the recycler's queue, results and scrap pile.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "items/items.h"
#include "items/recycler.h"
#include "machine_fixture.h"
#include "machines/cutter_station.h"
#include "machines/recycler_station.h"
#include "planet/vox.h"

namespace {

struct ModelScene : MachineScene {
    // Points the props at the real models. It is set in the constructor so that it is in place
    // before a test makes its first prop.
    ModelScene() { services.resource_dir = LV_SOURCE_DIR "/assets"; }
};

}  // namespace

// The argument is the blade's size along x, y and z, and the smallest one picks the axis: 0.02 in
// y gives the y axis.
TEST(Cutter, spins_about_the_blades_thinnest_axis) {
    EXPECT_EQ(CutterStation::spin_axis({0.3f, 0.02f, 0.3f}), glm::vec3(0, 1, 0));
    EXPECT_EQ(CutterStation::spin_axis({0.01f, 0.44f, 0.44f}), glm::vec3(1, 0, 0));
    EXPECT_EQ(CutterStation::spin_axis({0.4f, 0.4f, 0.1f}), glm::vec3(0, 0, 1));
}

TEST(Cutter, without_a_blade_its_jobs_never_advance) {
    MachineScene s;  // no models: the cutter is its box
    PlacedProp* c = s.make_at(Vox::CUTTER);
    auto* m = c->machine_as<CutterStation>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->has_blade());
    EXPECT_FALSE(m->screen().built());
    c->start_smelt(Items::SILICON_WAFER, 2, 10.0);
    s.power(c);
    s.run(1.0);
    // The cutter has power here, so the missing blade alone holds the job at exactly 10 s.
    EXPECT_DOUBLE_EQ(c->smelt_jobs.front().left, 10.0);
    // Its power shows on a plain light on the front instead of a screen.
    const engine::MeshInstance3D* light = m->status_light();
    ASSERT_NE(light, nullptr);
    EXPECT_GT(light->position.z, 0.0f);
    // Reads the material again at each call, so the same lambda sees the change from green to red.
    auto colour = [&] { return glm::vec3(dynamic_cast<engine::StandardMaterial*>(light->active_material(0).get())->albedo_color); };
    EXPECT_EQ(colour(), ScreenColours::LED_GREEN);
    // With the second above, 5 s have passed since the cutter was last powered, longer than the
    // 3.5 s a consumer keeps its power without a pass.
    s.run(4.0);
    EXPECT_EQ(colour(), ScreenColours::LED_RED);
}

TEST(Cutter, saws_slides_the_ingot_and_piles_the_wafers) {
    ModelScene s;
    PlacedProp* c = s.make_at(Vox::CUTTER);
    auto* m = c->machine_as<CutterStation>();
    ASSERT_TRUE(m->has_blade());
    EXPECT_EQ(m->status_light(), nullptr) << "its screen carries the power light";
    ASSERT_NE(m->ingot(), nullptr);
    EXPECT_EQ(m->axis(), glm::vec3(1, 0, 0)) << "the model's blade is a thin disc across x";
    EXPECT_FALSE(m->ingot()->visible);
    c->start_smelt(Items::SILICON_WAFER, 2, 10.0);
    // 20 steps of 0.25 s make 5 s, half of the 10 s job. Power is renewed at each step, or it
    // would lapse after 3.5 s and the saw would stop short of the middle.
    for (int k = 0; k < 20; ++k) {
        s.power(c);
        s.clock += 0.25;
        s.frame(0.25);
    }
    EXPECT_TRUE(c->is_burning());
    EXPECT_GT(m->saw_speed(), 0.99);
    ASSERT_NE(m->sparks(), nullptr);
    EXPECT_TRUE(m->sparks()->emitting);
    EXPECT_TRUE(m->ingot()->visible);
    // The whole slide is 0.13 along x, so half of the job moves the ingot 0.065 from its home.
    EXPECT_NEAR(m->ingot()->position.x - m->ingot_home().x, 0.13 * 0.5, 0.01) << "half way through the saw";
    c->bio[Items::SILICON_WAFER] = 7;
    s.power(c);
    s.frame(0.1);
    // Each visible flag adds 1, so the sum counts the wafers shown. Seven wafers in the box show
    // four models, and an empty box shows none.
    int shown = 0;
    for (engine::Node3D* w : m->wafers()) shown += w->visible;
    EXPECT_EQ(shown, 4);
    c->bio.clear();
    s.power(c);
    s.frame(0.1);
    shown = 0;
    for (engine::Node3D* w : m->wafers()) shown += w->visible;
    EXPECT_EQ(shown, 0);
}

TEST(Cutter, an_observer_shows_the_ingot_at_home_trembling_without_sliding) {
    ModelScene s;
    PlacedProp* c = s.make_at(Vox::CUTTER);
    auto* m = c->machine_as<CutterStation>();
    // Only a burn count arrives and the queue stays empty. Without a head job there is no progress
    // to place the ingot by, so its x stays at home while the saw still spins up.
    c->apply_net_state("burn", 95);
    s.run(1.5);
    EXPECT_TRUE(m->ingot()->visible);
    EXPECT_NEAR(m->ingot()->position.x, m->ingot_home().x, 1e-6);
    EXPECT_GT(m->saw_speed(), 0.5);
}

TEST(Recycler, queues_what_it_can_take_apart_up_to_eight) {
    MachineScene s;
    PlacedProp* r = s.make_at(ItemIds::RECYCLER);
    auto* m = r->machine_as<RecyclerStation>();
    ASSERT_NE(m, nullptr);
    const ItemId it = Recycler::recyclable_items().front();
    EXPECT_EQ(m->recycle_add(*r, Items::APPLE, 1), 0) << "nothing made at a bench";
    for (int k = 0; k < 6; ++k) r->start_smelt(it, 1, 5.0);
    // recycle_add returns how many units it took. Each unit takes a place of its own in the queue,
    // so with six jobs waiting only two of the five fit under the limit of eight.
    EXPECT_EQ(m->recycle_add(*r, it, 5), 2);
    EXPECT_EQ(m->recycle_add(*r, it, 1), 0);
    PlacedProp* f = s.make_at(Vox::FURNACE);
    EXPECT_EQ(m->recycle_add(*f, it, 1), 0) << "a furnace recycles nothing";
}

TEST(Recycler, a_full_box_holds_the_job_and_the_pile_grows_with_the_box) {
    MachineScene s;
    PlacedProp* r = s.make_at(ItemIds::RECYCLER);
    auto* m = r->machine_as<RecyclerStation>();
    // Looks for an item that can give up to 5 units, since the sums below rest on that number. The
    // -1 makes the test stop at the ASSERT if the item table has none.
    ItemId it = -1;
    for (ItemId id : Recycler::recyclable_items())
        if (Recycler::max_units(id) == 5) it = id;
    ASSERT_GE(it, 0);
    r->bio[Vox::STONE] = 60;
    m->recycle_add(*r, it, 1);
    // Runs a second longer than the job takes, so the job is surely finished and only the box can
    // be holding it.
    for (double t = 0.0; t < Recycler::secs_for(it) + 1.0; t += 0.1) {
        s.power(r);
        s.clock += 0.1;
        s.frame(0.1);
    }
    EXPECT_EQ(r->smelt_jobs.size(), 1u) << "60 + 5 > 64: it holds";
    // 59 + 5 = 64 just fits, so a single frame must deliver the job and empty the queue.
    r->bio[Vox::STONE] = 59;
    s.power(r);
    s.frame(0.1);
    EXPECT_TRUE(r->smelt_jobs.empty());
    EXPECT_NE(s.hero.last().find("Переработчик: "), std::string::npos);
    struct Case {
        int total, shown;
    };
    // The second argument is the number of scrap models. One item already shows one, and from 19
    // items up to a full box of 64 all four are shown.
    for (const Case c : {Case{13, 3}, Case{19, 4}, Case{64, 4}, Case{0, 0}, Case{1, 1}})
        EXPECT_EQ(RecyclerStation::scrap_shown(c.total, 4), c.shown) << c.total;
}

TEST(Recycler, the_result_notice_names_the_parts_and_the_loss) {
    const std::string src(Items::name_of(Items::PICK_IRON));
    // The last argument is the item to name as lost, and -1 names none. The text about half going
    // to waste comes with a result that has parts; an empty result reads as nothing, followed by
    // the lost item if there is one.
    EXPECT_EQ(RecyclerStation::result_notice(Items::PICK_IRON, {{Items::IRON_INGOT, 1}}, -1),
              "Переработчик: " + src + " → " + std::string(Items::name_of(Items::IRON_INGOT)) +
                  " x1 (половина ушла в отходы)");
    EXPECT_EQ(RecyclerStation::result_notice(Items::PICK_IRON, {}, -1), "Переработчик: " + src + " → ничего");
    const std::string lost = RecyclerStation::result_notice(Items::PICK_IRON, {}, Items::STICK);
    EXPECT_NE(lost.find("→ ничего; пропало: "), std::string::npos);
}
