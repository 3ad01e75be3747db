#pragma once
// The pictures' hero as the creatures meet it: no Player stands in the fly
// scene, so no blow lands and nothing is heard; the watcher and the birds
// may see through the fly camera, and a guard robot's bolt may fly at a
// body the picture names and be turned by its saber.
#include <memory>
#include <optional>

#include "app/fly_scene.h"
#include "creatures/creature_hero.h"
#include "creatures/creatures_part.h"
#include "world/world.h"

class ShotCreatureHero final : public CreatureHero {
public:
    explicit ShotCreatureHero(FlyScene& game) : _game(game) {}

    void hurt(int, const glm::dvec3&) override {}
    void spear_hit(double, const glm::dvec3&) override {}
    void slow(double) override {}
    bool quiet() const override { return false; }
    double noise() const override { return 0.0; }
    bool in_ship() const override { return false; }
    std::optional<WatcherHost::Camera> camera() const override {
        if (!sees_through_camera) return std::nullopt;
        return WatcherHost::Camera{_game.camera()->followed_position(), _game.camera()->forward()};
    }
    std::optional<glm::dvec3> player_body(int peer) const override {
        if (body) return body;
        return peer == 0 ? _game.world()->player_position() : std::nullopt;
    }
    bool saber_blocks(int, const glm::dvec3&) override { return body && saber; }

    bool sees_through_camera = false;
    std::optional<glm::dvec3> body;  // every peer's body, when set
    bool saber = false;              // that body's saber turns the bolt

private:
    FlyScene& _game;
};

// Puts a picture's hero in place of the game's link; the part keeps it.
inline ShotCreatureHero* new_hero(CreaturesPart& part, FlyScene& game) {
    auto hero = std::make_unique<ShotCreatureHero>(game);
    ShotCreatureHero* kept = hero.get();
    part.set_hero(std::move(hero));
    return kept;
}
