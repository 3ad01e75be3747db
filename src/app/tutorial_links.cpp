#include "app/tutorial_links.h"
#include "app/scene_tutorial_world.h"

#include <memory>

#include "tutorial/tutorial_part.h"
#include "world/world.h"

void link_tutorial(World& world, const TutorialSetup& setup, engine::AudioDevice* audio) {
    TutorialPart& part = world.add_component(std::make_unique<TutorialPart>());
    part.tutorial_game = setup.on;
    part.set_game(std::make_unique<SceneTutorialWorld>(world));
    part.links.audio = audio;
    part.links.start_real_game = setup.start_real_game;
    part.links.leave = setup.leave;
    part.links.restart = setup.restart;
}
