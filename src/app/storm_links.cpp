#include "app/storm_links.h"
#include "app/scene_sibling.h"

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "creatures/creatures_part.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/net/net_transport.h"
#include "engine/pool/worker_pool.h"
#include "net/net.h"
#include "items/hand_strikeable.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/weather_fx.h"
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

// Three flat players for thunder, made on the hero's sound output.
struct ThunderVoices {
    engine::AudioDevice* device = nullptr;
    std::unique_ptr<engine::AudioPlayer> players[3];
};

}  // namespace

void link_storm(World& world, WeatherFx& fx, Sfx* sfx, Net* net, engine::AudioDevice* audio) {
    StormHooks& h = fx.hooks;
    h.hit_player = [&world](const glm::dvec3& ground) {
        Player* p = scene_sibling<Player>(world, "Player");
        if (!p) return;
        // The cause first, so the damage that follows is put down to it.
        p->life().note_cause("Молния");
        p->life().take_damage(16.0, ground);
        p->life().ignite(4.0);
        p->notify("В вас ударила молния!");
    };
    h.hit_creatures = [&world](const glm::dvec3& ground, double radius, double damage) {
        // The creatures are kept by their part, not as the World's children.
        if (auto* creatures = world.part<CreaturesPart>()) creatures->strike_near(ground, radius, damage);
        // Whatever else stands in the World and takes blows (the flytraps).
        const engine::Node* hero = scene_sibling<Player>(world, "Player");
        for (engine::Node* n : world.children()) {
            auto* body = dynamic_cast<engine::Node3D*>(n);
            auto* target = dynamic_cast<HandStrikeable*>(n);
            if (!body || !target || n == hero || n == world.player) continue;
            if (glm::length(glm::dvec3(body->global_position()) - ground) < radius) target->take_damage(damage, ground);
        }
    };
    if (net)
        h.report_cells = [net, &world](int64_t id, const std::vector<SkyCell>& cells) {
            engine::NetInt32s flat;
            for (const SkyCell& c : cells) flat.insert(flat.end(), {c.face, c.i, c.j, c.y});
            net->send(engine::NetTransport::SERVER_ID, "z2_ask_bolt_clear",
                      {engine::NetValue(int64_t(world.blocks().planet_index())), engine::NetValue(id),
                       engine::NetValue(std::move(flat))});
        };
    if (!sfx) return;
    // One worker, made when the first clouds build; it lives with the storm.
    auto pool = std::make_shared<std::unique_ptr<engine::WorkerPool>>();
    h.prewarm_thunder = [sfx, pool] {
        if (!*pool) *pool = std::make_unique<engine::WorkerPool>(1);
        // Built only into the library's cache; the main thread never builds one.
        (*pool)->submit("thunder_prewarm", [sfx] {
            for (int kind = 0; kind < 3; ++kind)
                for (int v = 0; v < 2; ++v) sfx->thunder(kind, v);
            sfx->fire(7);  // the tree fires' crackle, ready before the first strike
        });
    };
    h.start_crackle = [sfx, audio, &world](engine::Node3D& fire) {
        Player* p = scene_sibling<Player>(world, "Player");
        engine::AudioDevice* dev = audio ? audio : (p ? p->audio : nullptr);
        if (dev) fire.make_child<CrackleSound>(*dev, sfx->fire(7));
    };
    auto voices = std::make_shared<ThunderVoices>();
    h.play_thunder = [sfx, voices, audio, &world](int kind, int v, double db, double pitch) {
        Sfx::Stream s = sfx->thunder_peek(kind, v);
        if (!s) return false;
        // The client's sound output, or the hero's when none was handed in.
        Player* p = scene_sibling<Player>(world, "Player");
        engine::AudioDevice* dev = audio ? audio : (p ? p->audio : nullptr);
        if (!dev) return true;
        if (voices->device != dev) {
            voices->device = dev;
            for (auto& pl : voices->players) pl = dev->create_player();
        }
        engine::AudioPlayer* use = voices->players[0].get();
        for (auto& pl : voices->players)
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
    };
}
