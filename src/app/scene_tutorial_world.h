#pragma once
// The course's side of the game scene: the scene's Player through an
// adapter (made again when the node changes), the sky part's clock, the HUD
// of the scene and the recorded lines of the resource folder.
#include <memory>

#include "tutorial/tutorial_world.h"

class PlayerTutorialHero;
class World;

class SceneTutorialWorld final : public TutorialWorld {
public:
    explicit SceneTutorialWorld(World& world);
    ~SceneTutorialWorld() override;

    TutorialHero* hero() override;
    SkyClock* sky() override;
    HUD* hud() override;
    engine::PcmStreamPtr voice(std::string_view key) override;

private:
    World& _world;
    std::unique_ptr<PlayerTutorialHero> _hero;
};
