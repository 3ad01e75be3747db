#pragma once
// A headless tutorial game: the hero scene with every World part, the
// course on, on a user data folder of this test process (the progress file
// and the gift live there, as in the game), with helpers that stand the hero
// on points of the ground and turn its view.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>
#include <unistd.h>

#include "items/contents.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_part.h"
#include "tutorial/tutorial_zone_objects.h"
#include "world/world_blocks.h"

// The user data folder of this test process.
inline const std::filesystem::path& user_dir() {
    // Made on first use and gone when the test program ends.
    struct Folder {
        std::filesystem::path path;
        Folder() : path(std::filesystem::temp_directory_path() / ("lv_tutorial_user_" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
            ::setenv("LUMIVARDEN_USER_DIR", path.c_str(), 1);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

struct Course {
    std::unique_ptr<HeroScene> s;
    Tutorial* c = nullptr;

    // `start` is written to the progress file first; `audio` plays the lines.
    explicit Course(bool tutorial = true, const TutorialRecord* start = nullptr, engine::AudioDevice* audio = nullptr) {
        user_dir();
        if (start) TutorialProgress().save(*start);
        s = std::make_unique<HeroScene>(4, true, [tutorial, audio](HeroScene& h) {
            TutorialPart* part = h.world->part<TutorialPart>();
            part->tutorial_game = tutorial;
            if (audio) part->links.audio = audio;
        });
        if (TutorialPart* p = s->world->part<TutorialPart>()) c = p->tutorial;
    }

    Player& hero() const { return *s->player; }
    const TutorialBase& base() const { return c->base(); }
    glm::dvec3 up_at(const glm::dvec3& p) const { return glm::normalize(p); }

    // The hero standing on a point of the floor (or of a raised top), held
    // there until the ground around it is loaded and meshed.
    void stand_at(const glm::dvec3& at) {
        const glm::dvec3 p = at + up_at(at) * 0.93;
        for (int n = 0; n < 4000; ++n) {
            hero().set_position_d(p);
            hero().velocity = glm::dvec3(0.0);
            s->frame();
            if (n > 5 && s->world->pending_count() == 0 && s->world->pipeline().running_count() == 0 &&
                s->world->chunk_ready_at(p))
                break;
        }
        hero().set_position_d(p);
        hero().velocity = glm::dvec3(0.0);
    }
    // The camera turned straight at a point.
    void look_at(const glm::dvec3& target) {
        const glm::dvec3 eye = hero().camera_position();
        const glm::dvec3 d = glm::normalize(target - eye);
        const glm::dvec3 up = hero().up_vector();
        glm::dvec3 flat = d - up * glm::dot(d, up);
        if (glm::length(flat) < 1e-6) return;
        hero().look().set_forward(glm::normalize(flat));
        hero().look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
        hero().apply_basis();
    }
    BlockCell cell_at(int zone, int f, int s_, int a) const {
        const glm::ivec2 col = TutorialBase::zone_col(zone, f, s_);
        return {TutorialBase::FACE, TutorialBase::C + col.x, TutorialBase::C + col.y, base().layer() + a};
    }
    // Frames until the current step is `say` (a minute of game time at most).
    bool until_step(std::string_view say) {
        for (int n = 0; n < 3600; ++n) {
            if (c->step() && c->step()->say == say) return true;
            s->frame();
        }
        return false;
    }
    // Frames with the hero held at p; true when the fence put it back.
    bool put_back_from(const glm::dvec3& p, int frames = 75) {
        for (int n = 0; n < frames; ++n) {
            hero().set_position_d(p);
            hero().velocity = glm::dvec3(0.0);
            s->frame();
            if (glm::length(hero().position_d() - p) > 3.0) return true;
        }
        return false;
    }
    bool edit(const BlockCell& b, int blk) { return s->world->blocks().player_set_block(b.face, b.i, b.j, b.y, blk); }
    PlacedProp* place_prop(int item, const BlockCell& cell) {
        auto* prop = s->world->make_child<PlacedProp>();
        const glm::dvec3 c = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
        prop->position = c - glm::normalize(c) * 0.5;
        prop->setup(item);
        prop->set_cell(cell);
        prop->align_to_surface();
        return prop;
    }
    TutorialZoneObjects objects() const { return TutorialZoneObjects(*s->world, base(), c->zone); }
    int count(int item) const { return Contents::count(hero().inv.inventory, item); }
    void select(int item) {
        for (size_t k = 0; k < hero().inv.hotbar.size(); ++k)
            if (hero().inv.hotbar[k] == item) hero().inv.select(int(k));
    }
};

