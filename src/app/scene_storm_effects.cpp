#include "app/scene_storm_effects.h"
#include "app/scene_sibling.h"

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "creatures/creatures_part.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/net/net_transport.h"
#include "engine/pool/worker_pool.h"
#include "items/hand_strikeable.h"
#include "net/net.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

// A burning tree's crackle: heard up to 40 m, restarted whenever it ends.
class CrackleSound final : public engine::Node3D {
public:
    CrackleSound(engine::AudioDevice& device, engine::PcmStreamPtr stream) : engine::Node3D("Crackle") {
        _player = device.create_positional_player();
        _player->set_stream(std::move(stream));
        _player->set_unit_size(5.0);
        _player->set_max_distance(40.0);
        _player->set_volume_db(2.0);
    }

protected:
    void _process(double) override {
        _player->set_position(glm::dvec3(global_position()));
        if (!_player->playing()) _player->play();
    }

private:
    std::unique_ptr<engine::AudioPlayer> _player;
};

}  // namespace

SceneStormEffects::SceneStormEffects(World& world, Sfx* sfx, Net* net, engine::AudioDevice* audio)
    : _world(world), _sfx(sfx), _net(net), _audio(audio) {}

// Out of line: the worker pool and the players are complete here.
SceneStormEffects::~SceneStormEffects() = default;

void SceneStormEffects::hit_player(const glm::dvec3& ground) {
    Player* p = scene_sibling<Player>(_world, "Player");
    if (!p) return;
    // The cause first, so the damage that follows is put down to it.
    p->life().note_cause("Молния");
    p->life().take_damage(16.0, ground);
    p->life().ignite(4.0);
    p->notify("В вас ударила молния!");
}

void SceneStormEffects::hit_creatures(const glm::dvec3& ground, double radius, double damage) {
    // The creatures are kept by their part, not as the World's children.
    if (auto* creatures = _world.part<CreaturesPart>()) creatures->strike_near(ground, radius, damage);
    // Whatever else stands in the World and takes blows (the flytraps).
    const engine::Node* hero = scene_sibling<Player>(_world, "Player");
    for (engine::Node* n : _world.children()) {
        auto* body = dynamic_cast<engine::Node3D*>(n);
        auto* target = dynamic_cast<HandStrikeable*>(n);
        if (!body || !target || n == hero || n == _world.player) continue;
        if (glm::length(glm::dvec3(body->global_position()) - ground) < radius) target->take_damage(damage, ground);
    }
}

void SceneStormEffects::report_cells(int64_t bolt_id, const std::vector<SkyCell>& cells) {
    if (!_net) return;
    engine::NetInt32s flat;
    for (const SkyCell& c : cells) flat.insert(flat.end(), {c.face, c.i, c.j, c.y});
    _net->send(engine::NetTransport::SERVER_ID, "z2_ask_bolt_clear",
               {engine::NetValue(int64_t(_world.blocks().planet_index())), engine::NetValue(bolt_id),
                engine::NetValue(std::move(flat))});
}

void SceneStormEffects::prewarm_thunder() {
    if (!_sfx) return;
    if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
    // Built only into the library's cache; the main thread never builds one.
    Sfx* sfx = _sfx;
    _pool->submit("thunder_prewarm", [sfx] {
        for (int kind = 0; kind < 3; ++kind)
            for (int v = 0; v < 2; ++v) sfx->thunder(kind, v);
        sfx->fire(7);  // the tree fires' crackle, ready before the first strike
    });
}

engine::AudioDevice* SceneStormEffects::_output() const {
    if (_audio) return _audio;
    Player* p = scene_sibling<Player>(_world, "Player");
    return p ? p->audio : nullptr;
}

void SceneStormEffects::start_crackle(engine::Node3D& fire) {
    if (!_sfx) return;
    if (engine::AudioDevice* dev = _output()) fire.make_child<CrackleSound>(*dev, _sfx->fire(7));
}

bool SceneStormEffects::play_thunder(int kind, int variant, double db, double pitch) {
    if (!_sfx) return false;
    Sfx::Stream s = _sfx->thunder_peek(kind, variant);
    if (!s) return false;
    engine::AudioDevice* dev = _output();
    if (!dev) return true;
    if (_thunder_device != dev) {
        _thunder_device = dev;
        for (auto& pl : _thunder) pl = dev->create_player();
    }
    engine::AudioPlayer* use = _thunder[0].get();
    for (auto& pl : _thunder)
        if (pl && !pl->playing()) {
            use = pl.get();
            break;
        }
    if (!use) return true;
    use->set_stream(s);
    use->set_volume_db(db);
    use->set_pitch(pitch);
    use->play();
    return true;
}
