// The course on a real World with the training ground: the hero is driven
// through all 80 steps by teleports, gifts and the game's own calls, one row
// of the table below per completion kind.
#include "tutorial/tutorial.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "items/contents.h"
#include "items/potato_plant.h"
#include "player/hero_scene.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "tutorial/iskra.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_dressing.h"
#include "tutorial/tutorial_lines.h"
#include "tutorial/tutorial_overlay.h"
#include "tutorial/tutorial_part.h"
#include "tutorial/tutorial_progress.h"
#include "tutorial/tutorial_zone_objects.h"

#include "tutorial/course_scene.h"

namespace {

using Action = std::function<void(Course&, const TutorialStep&)>;

glm::dvec3 point(const Course& t, std::string_view name) { return t.c->point_of(name); }

// How the hero meets each completion kind: one row per kind.
const std::map<CompletionKind, Action>& actions() {
    using K = CompletionKind;
    static const std::map<CompletionKind, Action> rows = {
        {K::VOICE, [](Course&, const TutorialStep&) {}},
        {K::LOOK, [](Course& t, const TutorialStep&) { t.look_at(t.c->iskra->planet_position()); }},
        {K::REACH, [](Course& t, const TutorialStep& s) { t.stand_at(point(t, s.at)); }},
        {K::REACH_RUN,
         [](Course& t, const TutorialStep& s) {
             // A run across the lobby first, then the flag.
             t.s->key(engine::Key::W, true);
             t.s->key(engine::Key::SHIFT, true);
             t.s->frames(40);
             t.s->key(engine::Key::W, false);
             t.s->key(engine::Key::SHIFT, false);
             t.stand_at(point(t, s.at));
         }},
        {K::CLIMB,
         [](Course& t, const TutorialStep& s) {
             if (s.say == "z3_ledge") t.edit(t.cell_at(2, -2, -4, 1), Vox::DIRT);  // the block beside the ledge
             t.stand_at(point(t, s.at));
         }},
        {K::DIG,
         [](Course& t, const TutorialStep&) {
             for (int f = -4; f <= -2; ++f) ASSERT_TRUE(t.edit(t.cell_at(2, f, 4, 1), Vox::AIR));
         }},
        {K::HOLD,
         [](Course& t, const TutorialStep& s) {
             if (t.count(s.item) == 0) t.hero().inv.give(s.item, 1);  // what digging would have dropped
             t.select(s.item);
         }},
        {K::BUILD, [](Course& t, const TutorialStep&) { ASSERT_TRUE(t.edit(t.cell_at(2, 0, 2, 1), Vox::DIRT)); }},
        {K::HAVE, [](Course& t, const TutorialStep& s) { t.hero().inv.give(s.item, s.n); }},
        {K::MAKE,
         [](Course& t, const TutorialStep& s) {
             if (s.item == Vox::IRON_ORE) {
                 t.stand_at(point(t, s.at));
                 for (int f : {2, 4}) ASSERT_TRUE(t.edit(t.cell_at(5, f, 3, 1), Vox::AIR));
             }
             t.hero().inv.give(s.item, s.n);
         }},
        {K::PLACED,
         [](Course& t, const TutorialStep& s) {
             // The prop stands a few columns ahead of the zone's start.
             const int z = t.c->zone;
             const BlockCell at = s.item == ItemIds::ELECTRIC_LAMP ? t.cell_at(z, 1, -3, 3) : t.cell_at(z, -4, 1, 1);
             t.place_prop(s.item, at);
             t.hero().inv.consume(s.item);
         }},
        {K::PANEL,
         [](Course& t, const TutorialStep& s) {
             (void)s;
             t.stand_at(point(t, "start"));
             if (!t.s->hud->crafting_open) t.hero().controls().toggle_crafting();
         }},
        {K::PANEL_CLOSED, [](Course& t, const TutorialStep&) { t.hero().controls().toggle_crafting(); }},
        {K::EAT, [](Course& t, const TutorialStep& s) { t.hero().inv.consume(s.item); }},
        {K::TILL, [](Course& t, const TutorialStep&) { ASSERT_TRUE(t.edit(t.cell_at(4, -3, 3, 1), Vox::FARMLAND)); }},
        {K::PLANTED,
         [](Course& t, const TutorialStep& s) {
             auto* p = t.s->world->make_child<PotatoPlant>();
             const BlockCell b = t.cell_at(4, -3, 3, 1);
             const glm::dvec3 c = Geom::block_center(b.face, b.i, b.j, b.y);
             p->set_place(c + glm::normalize(c) * 0.5);
             p->align_to_surface();
             t.hero().inv.consume(s.item);
         }},
        {K::RIPE, [](Course&, const TutorialStep&) {}},  // the speed-up ripens it within 12 s
        {K::LAMP_ON,
         [](Course& t, const TutorialStep&) {
             if (PlacedProp* lamp = t.objects().prop(ItemIds::ELECTRIC_LAMP)) lamp->powered = true;
         }},
        {K::LAMP_PLACED,
         [](Course& t, const TutorialStep& s) {
             auto* lamp = t.s->world->make_child<PlacedLamp>();
             const glm::dvec3 at = t.base().zone_point(7, -2, 0, 0);
             lamp->position = at;
             lamp->align_to_surface();
             t.hero().inv.consume(s.item);
         }},
        {K::DOOR_CLOSED,
         [](Course& t, const TutorialStep&) {
             if (PlacedProp* door = t.objects().prop(ItemIds::DOOR)) door->set_door(false, false);
         }},
        {K::SLEPT,
         [](Course& t, const TutorialStep&) {
             // What the bed does to the clock when the hero lies down.
             if (Sky* sky = t.s->world->part<SkyPart>()->sky()) sky->time_of_day = PlacedProp::SLEEP_MORNING;
         }},
        {K::ABOARD,
         [](Course& t, const TutorialStep&) {
             // Inside the hull the ship takes the hero aboard.
             if (Ship* ship = t.objects().ship()) {
                 t.hero().set_position_d(ship->pos() + glm::normalize(ship->pos()) * 1.2);
                 t.hero().velocity = glm::dvec3(0.0);
             }
         }},
        {K::COCKPIT,
         [](Course& t, const TutorialStep&) {
             if (Ship* ship = t.objects().ship()) {
                 t.hero().set_position_d(ship->seat_global());
                 t.hero().velocity = glm::dvec3(0.0);
             }
         }},
        {K::SEATED,
         [](Course& t, const TutorialStep&) {
             if (Ship* ship = t.objects().ship()) t.hero().sit_in_ship(*ship);
         }},
        {K::UNSEATED, [](Course& t, const TutorialStep&) { t.hero().leave_ship(); }},
        {K::POD_OPEN,
         [](Course& t, const TutorialStep& s) {
             t.stand_at(point(t, s.at));
             if (Pod* pod = t.objects().pod()) t.hero().life().toggle_pod_panel(pod);
         }},
        {K::POD_LOADED, [](Course& t, const TutorialStep&) { t.hero().life().load_pod_bio(); }},
        {K::SMELTING,
         [](Course& t, const TutorialStep& s) {
             if (PlacedProp* f = t.objects().prop(Vox::FURNACE)) f->start_smelt(s.item, 1, 60.0);
         }},
        {K::SMELTED, [](Course&, const TutorialStep&) {}},
    };
    return rows;
}

// Frames until the step changes (or the zone ends), running the row's
// action once at the step's start and the look each frame.
bool finish_step(Course& t, std::set<CompletionKind>& seen) {
    const TutorialStep* s = t.c->step();
    if (!s) return false;
    const int zone = t.c->zone, index = t.c->step_index();
    seen.insert(s->done);
    const Action& act = actions().at(s->done);
    act(t, *s);
    for (int n = 0; n < 60 * 60; ++n) {
        // States the game would keep up every frame are kept up.
        if (s->done == CompletionKind::LOOK || s->done == CompletionKind::LAMP_ON ||
            s->done == CompletionKind::ABOARD || s->done == CompletionKind::COCKPIT)
            act(t, *s);
        t.s->frame();
        if (t.c->step() != s || t.c->step_index() != index || t.c->zone != zone) return true;
    }
    ADD_FAILURE() << "step " << s->say << " of zone " << zone << " never finished";
    return false;
}

}  // namespace

TEST(TutorialCourse, a_hero_walks_all_eighty_steps_to_graduation_and_the_gift_waits_once) {
    std::filesystem::remove(user_dir() / TutorialProgress::FILE_NAME);
    {
        Course t;
        ASSERT_NE(t.c, nullptr);
        ASSERT_TRUE(t.s->world->tut_on);
        ASSERT_TRUE(t.s->run_until_idle());
        // The hero starts in the lobby; the ground stands under it.
        EXPECT_EQ(t.base().seq_at(t.hero().position_d()), 0);
        t.stand_at(t.base().zone_start(0) - glm::normalize(t.base().zone_start(0)) * 1.0);
        const int gate1 = t.base().layer() + 2;
        EXPECT_EQ(t.s->world->get_block_ijy(TutorialBase::FACE, TutorialBase::C + 25, TutorialBase::C, gate1),
                  Vox::GLASS);
        // The floor and walls refuse the hero's edits.
        EXPECT_FALSE(t.edit({TutorialBase::FACE, TutorialBase::C + 3, TutorialBase::C + 3, t.base().layer()}, Vox::AIR));
        EXPECT_FALSE(t.edit({TutorialBase::FACE, TutorialBase::C + 8, TutorialBase::C + 4, t.base().layer() + 1},
                            Vox::AIR));
        std::set<CompletionKind> seen;
        int steps = 0;
        std::set<std::pair<int, int>> done;
        for (int guard = 0; guard < 20000 && !(t.c->progress.graduated); ++guard) {
            if (t.c->step()) {
                const std::pair<int, int> id{t.c->zone, t.c->step_index()};
                if (finish_step(t, seen)) {
                    if (done.insert(id).second) ++steps;
                } else {
                    break;
                }
            } else {
                t.s->frame();
            }
        }
        EXPECT_TRUE(t.c->progress.graduated);
        // Every step ran but one: zone 5's "take the sharp stone" is skipped,
        // since the stone taken in zone 3 is still in hand.
        EXPECT_EQ(steps, TutorialSteps::total_steps() - 1);
        std::vector<std::string> skipped;
        for (int z = 0; z < TutorialSteps::ZONES; ++z)
            for (int k = 0; k < int(TutorialSteps::steps(z).size()); ++k)
                if (!done.count({z, k})) skipped.emplace_back(TutorialSteps::steps(z)[size_t(k)].say);
        EXPECT_EQ(skipped, std::vector<std::string>{"z6_take"});
        for (int k = 0; k < int(CompletionKind::COUNT); ++k)
            EXPECT_TRUE(seen.count(CompletionKind(k))) << COMPLETION_KIND_NAMES[k] << " was never met";
        // Every gate opened on the way.
        for (int g = 0; g < TutorialBase::GATES; ++g)
            for (const glm::ivec3& c : TutorialBase::gate_blocks(g))
                EXPECT_EQ(t.s->world->get_block_ijy(TutorialBase::FACE, TutorialBase::C + c.x, TutorialBase::C + c.y,
                                                    t.base().layer() + c.z),
                          Vox::AIR)
                    << g;
        EXPECT_EQ(t.c->pause_note(), "Обучение пройдено · ты выпускник!");
        // The hall: its line once, the card of the stand the hero walks up to.
        t.s->frames(200);
        EXPECT_EQ(t.c->last_hint, "to_hall");
        t.stand_at(t.base().seq_point(TutorialBase::HALL, 0, 0));
        t.s->frames(5);
        EXPECT_TRUE(t.c->dressing().hall_said());
        t.stand_at(t.base().hall_point(10, -1.0));
        t.s->frames(5);
        EXPECT_EQ(t.c->dressing().hall_item(), ItemIds::APPLE);
        // The finish: fireworks and the card.
        t.stand_at(t.base().seq_point(TutorialBase::FINISH, 0, 0));
        t.s->frames(5);
        EXPECT_TRUE(t.c->dressing().finish_shown());
        EXPECT_EQ(t.c->dressing().fireworks(), 5);
        EXPECT_TRUE(t.c->ui().card_shown());
        EXPECT_EQ(t.c->last_hint, "finish");
    }
    EXPECT_EQ(TutorialProgress().load(), (TutorialRecord{10, true, true}));
    // The next new real world gives the gift; the one after does not.
    for (bool first : {true, false}) {
        Course real(false);
        EXPECT_EQ(real.c, nullptr);
        EXPECT_EQ(real.count(ItemIds::LAMP) > 0 && real.count(ItemIds::BED) > 0, first);
    }
    EXPECT_EQ(TutorialProgress().load(), (TutorialRecord{10, true, false}));
}
