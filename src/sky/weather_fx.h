#pragma once
// The thunderstorm around the local player: the storm level that rises when
// it rains at night, distant flashes with rolling thunder, near strikes with
// jagged bolts, the whitening of sky and clouds, thunder delayed by the
// distance, a strike's effect on the player, creatures and the ground
// (craters, burning trees), and the storm's fog. Offline it schedules its own
// strikes; online the server sends them, and only a strike's owner changes
// blocks and hurts creatures. A member of "fire_sources".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/render/node_3d.h"
#include "sky/fire_source.h"
#include "sky/sky_blocks.h"
#include "sky/storm.h"
#include "sky/storm_effects.h"
#include "sky/tree_fires.h"

class World;
class SkyClock;
class CloudLayer;

namespace engine {
struct Environment;
class OmniLight3D;
class ShaderMaterial;
}  // namespace engine

// What the storm reads of the world around it; the sky part fills these in.
// Every hook may be left empty: its effect is then skipped.
struct StormHooks {
    SkyClock* clock = nullptr;
    CloudLayer* clouds = nullptr;
    SkyBlocks* blocks = nullptr;
    std::function<std::optional<glm::dvec3>()> player_position;
    std::function<std::optional<glm::dvec3>()> camera_position;
    std::function<bool()> space_mode;
    std::function<bool()> online_client;
    std::function<engine::Environment*()> environment;
    std::function<BlockId(const glm::dvec3&)> top_block_below;
    std::function<void(const glm::dvec3& at, const glm::dvec3& colour, int amount, double size, double speed)> burst;
};

class WeatherFx final : public engine::Node3D, public FireSource {
public:
    WeatherFx();

    double heavy = 0.0;
    StormHooks hooks;
    // What a strike does to the hero, the creatures, the server and the
    // sounds (the game's, set once when the sky starts); none: nothing.
    void set_effects(std::unique_ptr<StormEffects> effects) { _effects = std::move(effects); }
    StormEffects* effects() const { return _effects.get(); }

    void setup(World* world, int64_t seed = 0);
    void update(double delta_seconds);
    // dir: from the planet centre; id: the server's bolt id, -1 offline;
    // mine: this peer applies the block edits and creature hits.
    void strike(const glm::dvec3& dir, int64_t id, bool mine);
    static glm::dvec3 pick_bolt_dir(const glm::dvec3& pos, engine::Rng& rng) {
        return storm::pick_bolt_dir(pos, rng);
    }
    bool burning_near(const glm::dvec3& position, double radius) const { return _fires.burning_near(position, radius); }
    // The group's question: a burning tree within its default 2.5 m.
    bool burning_near(const glm::dvec3& position) const override { return burning_near(position, FIRE_REACH); }
    static constexpr double FIRE_REACH = 2.5;

    // Read by tests and the look.
    double flash_value() const { return _flash_now; }
    const storm::Flash& flash() const { return _flash; }
    const std::vector<storm::Thunder>& thunders() const { return _thunders; }
    int bolt_count() const { return int(_bolts.size()); }
    const TreeFires& fires() const { return _fires; }
    engine::OmniLight3D* light() const { return _light; }
    bool prewarm_started() const { return _prewarm_started; }
    double sky_flash_countdown() const { return _sky_flash_t; }
    double bolt_countdown() const { return _sp_bolt_t; }

private:
    void _distant_flash(const glm::dvec3& player);
    void _queue_thunder(double distance);
    void _ignite_tree(int f, int i, int j, int y, int64_t id, bool mine);

    std::unique_ptr<StormEffects> _effects;

    struct Bolt {
        engine::Node3D* node;
        double age;
    };
    void _draw_bolt(const glm::dvec3& from, const glm::dvec3& to);
    void _age(double delta);
    void _storm_fog();
    void _make_fire_visuals(const TreeFire& fire);

    World* _world = nullptr;
    engine::Rng _rng;
    storm::Flash _flash;
    double _flash_now = 0.0;
    double _sky_flash_t = 4.0;
    double _sp_bolt_t = 8.0;
    bool _prewarm_started = false;
    bool _near_mark = false;
    engine::OmniLight3D* _light = nullptr;
    std::vector<Bolt> _bolts;
    std::vector<storm::Thunder> _thunders;
    storm::StormFog _fog;
    TreeFires _fires;
    std::map<int64_t, engine::Node3D*> _fire_nodes;
    std::shared_ptr<engine::ShaderMaterial> _bolt_mat;
    std::shared_ptr<engine::ShaderMaterial> _fire_mat;
    double _clock_ms = 0.0;
};
