#pragma once
// The tutorial's links into the running game: the course reads and moves the
// hero through an adapter over the Player, finds the HUD and the sky clock of
// its scene, plays its lines on the game's audio output and leaves through
// the scene changes the app hands in.
#include <functional>

class World;
namespace engine {
class AudioDevice;
}

// What the app decides for a game scene's tutorial.
struct TutorialSetup {
    bool on = false;                       // the process's tutorial flag
    std::function<void()> start_real_game; // a new real world after the finish
    std::function<void()> leave;           // back to the main menu
    std::function<void()> restart;         // the tutorial's game scene again
};

void link_tutorial(World& world, const TutorialSetup& setup, engine::AudioDevice* audio);
