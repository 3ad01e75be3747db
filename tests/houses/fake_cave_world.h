#pragma once
// The tests' cave world: the age file's key is the one the test names, and
// the day and the hero are the scene's own cave world's when the fake wraps
// one (else day 0 and no hero).
#include <memory>
#include <string>

#include "houses/cave_world.h"

struct FakeCaveWorld final : CaveWorld {
    std::unique_ptr<CaveWorld> scene;
    std::string key;

    FakeCaveWorld(std::unique_ptr<CaveWorld> wrapped, std::string world_key)
        : scene(std::move(wrapped)), key(std::move(world_key)) {}
    double game_day() const override { return scene ? scene->game_day() : 0.0; }
    CaveHero* hero() override { return scene ? scene->hero() : nullptr; }
    std::string world_key() const override { return key; }
};
