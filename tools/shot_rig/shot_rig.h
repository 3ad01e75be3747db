#pragma once
// What every picture-taking tool opens first: a window (hidden unless asked),
// its renderer and a scene tree, with the planet streamed around a scene and
// frames written as PNG files.
#include <filesystem>
#include <memory>

#include "app/world_parts.h"
#include "engine/scene/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/block_cell.h"

class FlyScene;
class HUD;
class Player;
class World;

class ShotRig {
public:
    // Null, with a line on stderr naming the tool, when there is no display
    // with OpenGL 3.3.
    static std::unique_ptr<ShotRig> open(const char* tool, bool hidden = true);

    engine::Window& window() { return *_window; }
    engine::Renderer& renderer() { return *_renderer; }
    engine::SceneTree& tree() { return _tree; }

    // Makes the free-flying planet scene current and hands it back.
    FlyScene& fly();
    // Makes the hero's scene current, as the game has it (every World part,
    // the solar system, the hero, the HUD and touch controls), with a render
    // distance of 2 and no crash pods of its own.
    struct HeroScene {
        World* world = nullptr;
        Player* hero = nullptr;
        HUD* hud = nullptr;
    };
    // `parts` may ask for a tutorial game.
    HeroScene hero_scene(const WorldPartsSetup& parts = {});
    // Runs frames of 1/60 s until at least `at_least` have run and nothing
    // the World asked for is still being made (two minutes at most).
    void settle(World& w, int at_least);
    // Lays a flat lawn of (2 half + 1)² columns around the hero's feet (grass
    // over `dirt_below` layers of dirt, `air_above` layers of air cleared over
    // it), settles, stands the hero on its middle and settles again. Returns
    // the grass cell under the hero.
    BlockCell lay_lawn(World& w, Player& hero, int half, int dirt_below, int air_above);
    // Draws the tree once and writes the frame; prints where it went.
    bool save(const std::filesystem::path& file);

private:
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::Renderer> _renderer;
    engine::SceneTree _tree;
};
