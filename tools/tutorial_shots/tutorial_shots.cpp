// tutorial_shots OUT_DIR: the tutorial's game scene on a user folder of its
// own. A first run plays zone 0 to its end and pictures the gate into zone 1
// before and after it opens (gate_closed.png, gate_open.png); a graduate's
// run pictures the item hall with a stand's card (hall.png), the drone close
// up in each face preset (face_<name>.png) and the finish with its
// fireworks and card (finish.png). Exit code 1 without a display.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>
#include <unistd.h>

#include "shot_rig/shot_rig.h"
#include "app/world_parts.h"
#include "engine/render/canvas_layer.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "tutorial/iskra.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_dressing.h"
#include "tutorial/tutorial_part.h"
#include "tutorial/tutorial_progress.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

namespace {

struct Run {
    ShotRig& rig;
    World* world = nullptr;
    Player* hero = nullptr;
    Tutorial* course = nullptr;

    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            rig.window().poll_events();
            rig.tree().frame(1.0 / 60.0);
        }
    }
    void look(const glm::dvec3& target) {
        const glm::dvec3 d = glm::normalize(target - hero->camera_position());
        const glm::dvec3 up = hero->up_vector();
        const glm::dvec3 flat = d - up * glm::dot(d, up);
        if (glm::length(flat) < 1e-6) return;
        hero->look().set_forward(glm::normalize(flat));
        hero->look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
        hero->apply_basis();
    }
    void stand(const glm::dvec3& at, int settle = 30) {
        const glm::dvec3 p = at + glm::normalize(at) * 0.93;
        for (int k = 0; k < 3000; ++k) {
            hero->set_position_d(p);
            hero->velocity = glm::dvec3(0.0);
            frames(1);
            if (k > settle && world->pending_count() == 0 && world->chunk_ready_at(p)) break;
        }
    }
    // Frames until the course's step is `say` (at most a minute).
    bool until_step(std::string_view say) {
        for (int k = 0; k < 3600; ++k) {
            if (course->step() && course->step()->say == say) return true;
            frames(1);
        }
        return false;
    }
};

Run open_run(ShotRig& rig, const TutorialRecord& start) {
    TutorialProgress().save(start);
    WorldPartsSetup parts;
    parts.tutorial.on = true;
    const ShotRig::HeroScene s = rig.hero_scene(parts);
    Run r{rig, s.world, s.hero, s.world->part<TutorialPart>()->tutorial};
    r.hero->life().sleep.set_want_wake(false);
    rig.settle(*r.world, 60);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "tutorial_shots";
    std::filesystem::create_directories(out);
    const std::filesystem::path user = std::filesystem::temp_directory_path() /
                                       ("lv_tutorial_shots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(user);
    ::setenv("LUMIVARDEN_USER_DIR", user.c_str(), 1);
    std::unique_ptr<ShotRig> rig = ShotRig::open("tutorial_shots");
    if (!rig) return 1;
    int failed = 0;
    auto shot = [&](const char* name) { failed += !rig->save(out / name); };
    {
        Run r = open_run(*rig, {});
        if (!r.course) return 1;
        const TutorialBase& b = r.course->base();
        // Zone 0 to its end: the drone seen, the flags reached, the run made.
        r.until_step("z1_look");
        for (int k = 0; k < 240 && r.course->step() && r.course->step()->say == "z1_look"; ++k) {
            r.look(r.course->iskra->planet_position());
            r.frames(1);
        }
        for (const char* flag : {"flag1", "flag2"}) {
            r.until_step(flag == std::string("flag1") ? "z1_walk" : "z1_turn");
            r.stand(r.course->point_of(flag));
        }
        r.until_step("z1_run");
        const glm::dvec3 gate = b.floor_point(25.5, 0.5, 1.6);
        r.stand(b.floor_point(19.5, 0.5));
        r.look(gate);
        r.frames(10);
        shot("gate_closed.png");
        // The run itself is a keyboard matter: a short shove at running speed stands in for it.
        r.hero->life().survival.damage.set_knock(r.hero->look().forward() * 8.0, Player::KNOCK_TIME);
        r.frames(3);
        r.stand(r.course->point_of("flag3"));
        // The zone's last line is spoken, then the gate opens.
        for (int k = 0; k < 1200 && r.course->zone == 0; ++k) r.frames(1);
        r.stand(b.floor_point(19.5, 0.5));
        r.look(gate);
        r.frames(30);
        shot("gate_open.png");
    }
    {
        // A graduate comes back: every gate open, the hall and the finish.
        Run r = open_run(*rig, {10, true, false});
        const TutorialBase& b = r.course->base();
        r.stand(b.seq_point(TutorialBase::HALL, 0, 0));
        r.frames(30);
        r.stand(b.hall_point(10, -1.0) + glm::normalize(b.hall_point(10)) * 0.0 +
                (b.floor_point(17.5, 34.5) - b.hall_point(10, -1.0)) * 0.35);
        r.look(b.hall_point(3, 0.6));
        r.frames(40);
        shot("hall.png");
        // The drone close up, one picture per face.
        // The course's layer stays out of these.
        if (auto* layer = dynamic_cast<engine::CanvasLayer*>(r.course->overlay())) layer->visible = false;
        auto* d = r.world->make_child<Iskra>();
        const glm::dvec3 eye = r.hero->camera_position();
        const glm::dvec3 fwd = r.hero->camera_forward();
        const glm::dvec3 up = r.hero->up_vector();
        d->set_planet_position(eye + fwd * 1.1);
        const glm::dvec3 z = -(-fwd);
        const glm::dvec3 x = glm::normalize(glm::cross(up, z));
        d->basis = glm::mat3(glm::dmat3(x, glm::cross(z, x), z));
        r.course->iskra->set_planet_position(eye - fwd * 30.0);  // out of the picture
        r.course->iskra->go_to(eye - fwd * 30.0);
        for (const Iskra::Face& f : Iskra::FACES) {
            d->emote(f.name, 0.0);
            for (int k = 0; k < 30; ++k) d->step(1.0 / 60.0);
            r.frames(1);
            shot(("face_" + std::string(f.name) + ".png").c_str());
        }
        if (auto* layer = dynamic_cast<engine::CanvasLayer*>(r.course->overlay())) layer->visible = true;
        d->queue_free();
        r.course->iskra->follow();
        r.frames(2);
        r.stand(b.seq_point(TutorialBase::FINISH, -5.0, 0.0));
        r.frames(50);
        r.look(b.seq_point(TutorialBase::FINISH, 3.0, 0.0, 5.0));
        r.frames(20);
        shot("finish.png");
    }
    std::filesystem::remove_all(user);
    return failed ? 1 : 0;
}
