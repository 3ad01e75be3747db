#include "app/world_parts.h"
#include "app/ship_links.h"
#include "app/cave_hero_link.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "audio/audio_part.h"
#include "audio/door_sounds.h"
#include "audio/music.h"
#include "creatures/animal_voices.h"
#include "creatures/apple_trees.h"
#include "creatures/creatures_part.h"
#include "creatures/flytrap.h"
#include "creatures/safe_spawn.h"
#include "houses/house_cat.h"
#include "houses/house_host.h"
#include "houses/house_life.h"
#include "houses/house_net.h"
#include "houses/houses_part.h"
#include "audio/voice.h"
#include "sky/sky_clock.h"
#include "engine/scene/scene_tree.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "props/bio_pod.h"
#include "props/props_part.h"
#include "machines/machine_net.h"
#include "props/prop_net.h"
#include "machines/machines_part.h"
#include "player/hero_hands.h"
#include "player/hero_prop_user.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "structures/structures_part.h"
#include "tutorial/tutorial_part.h"
#include "world/world.h"
#include "world/trees_part.h"
#include "world/world_blocks.h"
#include "audio/sfx.h"
#include "engine/audio/audio_player.h"
#include "engine/files/user_paths.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_device.h"
#include "engine/core/rng.h"
#include "engine/net/net_transport.h"
#include "engine/pool/worker_pool.h"
#include "engine/scene/scene_tree.h"
#include "player/hand_strikeable.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "ui/hud.h"
#include "sky/sky.h"
#include "sky/weather_fx.h"
#include "world/world_far_objects.h"
#include "world/world_plants.h"

namespace {

bool wanted(const WorldPartsSetup& setup, WorldPart part) {
    return !setup.only || std::find(setup.only->begin(), setup.only->end(), part) != setup.only->end();
}

// A sound made on a worker of its own (started on the first ask) and handed
// to `done` on the frame's thread at the end of a frame; dropped when the
// world has gone by then. The world's token is taken here, on the frame's
// thread: the job never touches the world or the tree's own lists.
using SoundPool = std::shared_ptr<std::unique_ptr<engine::WorkerPool>>;
void build_sound_on_worker(World& world, const SoundPool& pool, std::string label,
                           std::function<engine::PcmStreamPtr()> build,
                           std::function<void(engine::PcmStreamPtr)> done) {
    engine::SceneTree* tree = world.tree();
    if (!tree) return;
    if (!*pool) *pool = std::make_unique<engine::WorkerPool>(1);
    (*pool)->submit(std::move(label), [tree, alive = world.alive_token(), build = std::move(build), done = std::move(done)] {
        engine::PcmStreamPtr s = build();
        tree->post(alive, [done, s] { done(s); });
    });
}

Player* scene_player(const World& world) {
    engine::Node* scene = world.parent();
    return scene ? dynamic_cast<Player*>(scene->find_child("Player")) : nullptr;
}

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

// One-shot sounds at points of the world (the snap of a gathered mushroom,
// a grave crumbling): one positional player a sound, each dropped once it
// has finished.
class PointSounds {
public:
    PointSounds(Sfx& sfx, engine::AudioDevice& audio) : _sfx(sfx), _audio(audio) {}

    void twig_snap(const glm::dvec3& at, int64_t seed) {
        _play(_sfx.twig_snap(seed), at, _rng.randf_range(1.35, 1.6), -4.0, 6.0, 0.0);
    }
    void grave_crumble(const glm::dvec3& at, int seed) { _play(_sfx.grave_crumble(seed), at, 1.0, 0.0, 9.0, 45.0); }

private:
    void _play(Sfx::Stream stream, const glm::dvec3& at, double pitch, double db, double unit, double max_distance) {
        std::erase_if(_playing, [](const auto& p) { return !p->playing(); });
        if (!stream) return;
        std::unique_ptr<engine::AudioPlayer> p = _audio.create_positional_player();
        p->set_stream(std::move(stream));
        p->set_pitch(pitch);
        p->set_volume_db(db);
        p->set_unit_size(unit);
        if (max_distance > 0.0) p->set_max_distance(max_distance);
        p->set_position(at);
        p->play();
        _playing.push_back(std::move(p));
    }

    Sfx& _sfx;
    engine::AudioDevice& _audio;
    engine::Rng _rng{7};
    std::vector<std::unique_ptr<engine::AudioPlayer>> _playing;
};

// Three flat players for thunder, made on the hero's sound output.
struct ThunderVoices {
    engine::AudioDevice* device = nullptr;
    std::unique_ptr<engine::AudioPlayer> players[3];
};

// The storm's effects on the hero, the creatures, the sounds and the server.
void hook_storm(World& world, WeatherFx& fx, Sfx* sfx, Net* net, engine::AudioDevice* audio) {
    StormHooks& h = fx.hooks;
    h.hit_player = [&world](const glm::dvec3& ground) {
        Player* p = scene_player(world);
        if (!p) return;
        // The cause first, so the damage that follows is put down to it.
        p->note_cause("Молния");
        p->take_damage(16.0, ground);
        p->ignite(4.0);
        p->notify("В вас ударила молния!");
    };
    h.hit_creatures = [&world](const glm::dvec3& ground, double radius, double damage) {
        // The creatures are kept by their part, not as the World's children.
        if (auto* creatures = world.part<CreaturesPart>()) creatures->strike_near(ground, radius, damage);
        // Whatever else stands in the World and takes blows (the flytraps).
        const engine::Node* hero = scene_player(world);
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
        Player* p = scene_player(world);
        engine::AudioDevice* dev = audio ? audio : (p ? p->audio : nullptr);
        if (dev) fire.make_child<CrackleSound>(*dev, sfx->fire(7));
    };
    auto voices = std::make_shared<ThunderVoices>();
    h.play_thunder = [sfx, voices, audio, &world](int kind, int v, double db, double pitch) {
        Sfx::Stream s = sfx->thunder_peek(kind, v);
        if (!s) return false;
        // The client's sound output, or the hero's when none was handed in.
        Player* p = scene_player(world);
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


// House life's side of the game scene: the sky clock, the hero's HUD, belt
// and bag, the open container panel, push-to-talk with the microphone's
// level (the Net node's voice at the tree's root), and the sound cache.
class SceneHouseHost final : public HouseHost {
public:
    SceneHouseHost(World& world, Sfx* sfx, engine::AudioDevice* audio) : _world(world), _sfx(sfx), _audio(audio) {}

    std::optional<double> clock_days() const override {
        const SkyClock* c = SkyPart::clock_of(_world);
        if (!c) return std::nullopt;
        return double(c->day) + c->time_of_day;
    }
    std::optional<double> sun_height(const glm::dvec3& up) const override {
        const SkyClock* c = SkyPart::clock_of(_world);
        if (!c) return std::nullopt;
        return c->sun_height(up);
    }
    void notify(std::string_view text) override {
        if (Player* p = scene_player(_world); p && p->hud) p->notify(text);
    }
    int held_item() const override {
        Player* p = scene_player(_world);
        return p ? p->inv.held_item() : -1;
    }
    void consume(int item) override {
        if (Player* p = scene_player(_world)) p->inv.consume(item);
    }
    void chest_changed(PlacedProp& chest) override {
        Player* p = scene_player(_world);
        if (p && p->hud && p->hud->pod_open && p->hud->pod == &chest) p->hud->refresh_pod();
    }
    bool talking() const override {
        Player* p = scene_player(_world);
        return p && p->hud && p->hud->talking;
    }
    double voice_level() const override {
        engine::Node* root = _world.tree() ? _world.tree()->root() : nullptr;
        auto* net = root ? dynamic_cast<Net*>(root->find_child("Net")) : nullptr;
        auto* voice = net ? dynamic_cast<Voice*>(net->_voice) : nullptr;
        return voice ? voice->level : 0.0;
    }
    bool touch_device() const override {
        Player* p = scene_player(_world);
        return _world.platform().mobile || (p && p->hud && p->hud->touch_screen);
    }
    void prewarm_sounds() override {
        if (!_sfx) return;
        if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
        Sfx* sfx = _sfx;
        _pool->submit("house_prewarm", [sfx] { sfx->prewarm_house(); });
    }
    void play(HouseSound sound, int variant, const glm::dvec3& at, double pitch, double db, double reach) override {
        Player* p = scene_player(_world);
        engine::AudioDevice* dev = _audio ? _audio : (p ? p->audio : nullptr);
        if (!_sfx || !dev) return;
        Sfx::Stream s;
        switch (sound) {
        case HouseSound::SQUEAK: s = _sfx->mouse_squeak(variant); break;
        case HouseSound::MEOW:
        case HouseSound::YOWL: s = _sfx->cat_meow(variant); break;
        case HouseSound::HISS: s = _sfx->cat_hiss(variant); break;
        case HouseSound::CHEW: s = _sfx->chew(variant); break;
        case HouseSound::DIG: s = _sfx->step("dirt", variant); break;
        }
        if (!s) return;
        std::erase_if(_playing, [](const auto& pl) { return !pl->playing(); });
        std::unique_ptr<engine::AudioPlayer> pl = dev->create_positional_player();
        pl->set_stream(std::move(s));
        pl->set_pitch(pitch);
        pl->set_volume_db(db);
        pl->set_unit_size(reach / 7.0);
        pl->set_max_distance(reach);
        pl->set_position(at);
        pl->play();
        _playing.push_back(std::move(pl));
    }

    void purr(const void* cat, bool on, const glm::dvec3& at) override {
        auto it = _purrs.find(cat);
        if (!on) {
            if (it != _purrs.end()) _purrs.erase(it);
            return;
        }
        if (it == _purrs.end()) {
            Player* p = scene_player(_world);
            engine::AudioDevice* dev = _audio ? _audio : (p ? p->audio : nullptr);
            if (!_sfx || !dev) return;
            std::unique_ptr<engine::AudioPlayer> pl = dev->create_positional_player();
            pl->set_stream(_sfx->cat_purr());
            pl->set_unit_size(2.0);
            pl->set_max_distance(12.0);
            pl->set_position(at);
            pl->play();
            it = _purrs.emplace(cat, std::move(pl)).first;
        }
        it->second->set_position(at);
    }

private:
    World& _world;
    Sfx* _sfx;
    engine::AudioDevice* _audio;
    std::map<const void*, std::unique_ptr<engine::AudioPlayer>> _purrs;
    std::unique_ptr<engine::WorkerPool> _pool;
    std::vector<std::unique_ptr<engine::AudioPlayer>> _playing;
};

}  // namespace

void install_world_parts(World& world, const WorldPartsSetup& setup) {
    if (setup.net) {
        // The World learns its platform and its online block layer here.
        Net& net = *setup.net;
        world.set_platform({.dedicated_server = net.is_server(),
                            .online_client = net.mode == Net::Mode::CLIENT,
                            .server_seed = net.world_seed});
        world.blocks().set_net(&net);
    }
    HousesPart* houses_part = nullptr;
    if (wanted(setup, WorldPart::HOUSES)) {
        HousesPart& houses = world.add_component(std::make_unique<HousesPart>());
        houses_part = &houses;
        // Cave life: the local hero, its sounds and the world's key in the age file.
        auto hero = std::make_shared<CaveHeroLink>(world);
        houses.cave.hero = [hero]() { return hero->current(); };
        houses.cave.world_key = setup.cave_world_key;
        houses.cave.sfx = setup.sfx;
        houses.cave.audio = setup.audio;
        houses.host = std::make_unique<SceneHouseHost>(world, setup.sfx, setup.audio);
        if (setup.net) {
            Net* net = setup.net;
            houses.net = [net] { return net->house_net; };
            houses.account = [net] { return net->account; };
            houses.nearest_body = [net](const glm::dvec3& at) -> std::optional<std::pair<glm::dvec3, int>> {
                const std::optional<ObjectNet::PlayerBody> b = net->nearest_body(at);
                if (!b) return std::nullopt;
                return std::make_pair(b->position, b->peer);
            };
        }
        // Offline push-to-talk serves only to call the cat within 25 m; the
        // HUD exists once the hero has started, a frame after the World.
        auto talk_linked = std::make_shared<bool>(false);
        world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, &houses, talk_linked](double) {
            if (*talk_linked || !houses.house_life()) return;
            Player* p = scene_player(world);
            if (!p || !p->hud) return;
            *talk_linked = true;
            HouseLife* life = houses.house_life();
            p->hud->talk_switch.cat_listens = [life, p] {
                return life->cat_near(p->position_d(), HouseLife::VOICE_RANGE);
            };
        });
    }
    SkyPart* sky = nullptr;
    if (wanted(setup, WorldPart::SKY)) {
        sky = &world.add_component(std::make_unique<SkyPart>());
        sky->on_started = [&world, setup](SkyPart& part) {
            hook_storm(world, *part.weather_fx(), setup.sfx, setup.net, setup.audio);
            if (!setup.net) return;
            Net& net = *setup.net;
            // Online, the sky follows the server's clock and shows its bolts.
            net.world_clock_received.connect(part.sky()->alive_token(), [&part](double t, double st, int64_t day) {
                part.sky()->set_from_server(t, st, day);
            });
            net.bolt_received.connect(part.weather_fx()->alive_token(),
                                      [&part, &world](int planet, int64_t id, glm::dvec3 dir, bool mine) {
                                          if (planet != world.blocks().planet_index()) return;
                                          part.weather_fx()->strike(dir, id, mine);
                                      });
        };
    }
    // Tunnels age by the sky clock's days.
    if (houses_part && sky)
        houses_part->cave.game_day = [sky]() { return sky->sky() ? double(sky->sky()->day) + sky->sky()->time_of_day : 0.0; };
    // The ships, their landing and their rows from the server, with the sky.
    if (sky) link_ships(world, setup.net);
    CreaturesPart* creatures = nullptr;
    if (wanted(setup, WorldPart::CREATURES)) {
        creatures = &world.add_component(std::make_unique<CreaturesPart>());
        creatures->net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
        creatures->set_voices(setup.sfx, setup.audio);
        // A wolf's bite or a rooster's peck lands on the local hero, from where
        // the creature stands, so the hero's cause rule names it.
        creatures->hurt_hero = [&world](int amount, const glm::dvec3& from) {
            if (Player* p = scene_player(world)) p->take_damage(double(amount), from);
        };
        // A resin walker's blow slows the hero; the pale hear a running hero
        // (less one in quiet boots) and any noise it makes; no alien comes
        // about a hero seated in or aboard a ship.
        creatures->slow_hero = [&world](double s) {
            if (Player* p = scene_player(world)) p->apply_slow(s);
        };
        creatures->hero_quiet = [&world]() {
            const Player* p = scene_player(world);
            return p && p->is_quiet();
        };
        creatures->hero_noise = [&world]() {
            const Player* p = scene_player(world);
            return p ? p->noise_left : 0.0;
        };
        creatures->hero_in_ship = [&world]() {
            const Player* p = scene_player(world);
            return p && (p->in_ship || p->aboard);
        };
        // The watcher peeks at the hero's camera.
        creatures->hero_camera = [&world]() -> std::optional<WatcherHost::Camera> {
            const Player* p = scene_player(world);
            if (!p) return std::nullopt;
            return WatcherHost::Camera{p->camera_position(), p->camera_forward()};
        };
        creatures->spear_hero = [&world](double damage, const glm::dvec3& from) {
            if (Player* p = scene_player(world)) p->spear_hit(damage, from);
        };
        // A guard robot's bolt flies at the local hero or at another player's
        // figure, and the saber in that player's hand may turn it.
        Net* net = setup.net;
        creatures->player_body = [&world, net](int peer) -> std::optional<glm::dvec3> {
            if (peer == 0) return world.player_position();
            NetAvatar* a = net ? net->avatar(peer) : nullptr;
            if (!a || !a->is_inside_tree() || a->is_queued_for_deletion()) return std::nullopt;
            return a->figure_position();
        };
        auto roll = std::make_shared<engine::Rng>(int64_t(0x5AB3));
        creatures->saber_blocks = [&world, net, roll](int peer, const glm::dvec3& from) {
            if (peer == 0) {
                Player* p = scene_player(world);
                return p && p->saber_blocks(from);
            }
            NetAvatar* a = net ? net->avatar(peer) : nullptr;
            return a && a->saber_blocks(from, roll->randf());
        };
        // A grass tuft the hero drops calls the chickens near it. The hands
        // exist once the hero has started, a frame after the World.
        auto tuft_linked = std::make_shared<bool>(false);
        world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, creatures, tuft_linked](double) {
            if (*tuft_linked) return;
            Player* p = scene_player(world);
            if (!p || !p->hands()) return;
            *tuft_linked = true;
            p->scare_warriors = [creatures](double range, double seconds) {
                return creatures->scare_warriors(range, seconds);
            };
            p->hands()->props().call_chickens = [creatures](const glm::dvec3& at, double within) {
                creatures->animals().call_to_feed(at, within);
            };
        });
    }
    if (creatures) {
        // The desert life's flytraps: rooted on the sand with the local hero
        // as their prey, and kept as decor with their chunk. Online they stay
        // out of the spawn guard.
        WorldPlants& plants = world.plants();
        plants.in_safe_spawn = [&world](const glm::dvec3& at) { return SafeSpawn::in_safe_spawn(world, at); };
        // A snap sounds on the client's output, and a beaten plant's nectar
        // drops into the World (online it registers as every drop does).
        auto dress = [&world, creatures](Flytrap& trap) {
            trap.on_snap = [creatures](const Flytrap& t) {
                if (AnimalVoices* v = creatures->voices()) v->play(AnimalSound::FLYTRAP_SNAP, t.place);
            };
            trap.drop_nectar = [&world](const glm::dvec3& at, int count) {
                auto* drop = static_cast<DropItem*>(world.add_child(std::make_unique<DropItem>(ItemIds::TRAP_NECTAR, count, at)));
                drop->align_to_surface();
            };
            trap.model_source = creatures->models().get(Flytrap::MODEL, Flytrap::HEAD_NODE);
        };
        plants.make_flytrap = [&world, dress](const glm::dvec3& at) {
            if (world.platform().dedicated_server) return;
            auto* trap = world.make_child<Flytrap>();
            trap->set_place(at);
            trap->align_to_surface();
            trap->player = world._local_player();
            dress(*trap);
        };
        world.far_objects().decor_factories["Flytrap"] = [dress] {
            auto trap = std::make_unique<Flytrap>();
            dress(*trap);
            return trap;
        };
    }
    // The animals' day and night come from the sky clock.
    if (sky && creatures) {
        creatures->sun_height = [sky](const glm::dvec3& up) { return sky->sky() ? sky->sky()->sun_height(up) : 1.0; };
        creatures->day_number = [sky]() { return sky->sky() ? sky->sky()->day : int64_t(0); };
        creatures->day_length = [sky]() { return sky->sky() ? sky->sky()->day_length : 900.0; };
        creatures->time_of_day = [sky]() { return sky->sky() ? sky->sky()->time_of_day : 0.0; };
        creatures->sun_dir = [sky]() { return sky->sky() ? sky->sky()->sun_direction() : glm::dvec3(0.0, 0.0, 1.0); };
    }
    if (wanted(setup, WorldPart::AUDIO)) {
        AudioPart& audio =
            world.add_component(std::make_unique<AudioPart>(setup.sfx, setup.audio, setup.music_shuffle_seed));
        // The music's rain loop follows the sky's rain.
        if (sky)
            sky->rain_music = [&audio](bool on, double heavy) {
                if (!audio.music()) return;
                audio.music()->set_rain(on);
                audio.music()->set_rain_heavy(heavy);
            };
        // Night music from nightfall to dawn at the player.
        if (sky && creatures) {
            creatures->night_changed = [&audio](bool night) {
                if (audio.music()) audio.music()->set_night(night);
            };
        }
    }
    if (wanted(setup, WorldPart::TUTORIAL)) link_tutorial(world, setup.tutorial, setup.audio);
    if (wanted(setup, WorldPart::STRUCTURES)) {
        StructuresPart& structures = world.add_component(std::make_unique<StructuresPart>());
        structures.place_pod = [](World& w, const glm::dvec3& at, const glm::dvec3& along) {
            auto pod = std::make_unique<Pod>();
            pod->world = &w;
            pod->position = glm::vec3(at);
            Pod* p = static_cast<Pod*>(w.add_child(std::move(pod)));
            p->align_to_grid(along, glm::normalize(at));
            p->open_lid();
        };
        // Online the server's welcome tells a newcomer, and its kit what the bag holds.
        if (Net* net = setup.net) {
            structures.fresh_account = [net] { return net->fresh_account; };
            structures.server_kit_kept = [net] { return net->_kit.size() > 0; };
        }
        // The town's lights follow the sun; its door and fountain sound
        // through the client's output; the door also opens for the other
        // players' figures.
        TownScenery& town = structures.scenery();
        if (sky)
            town.sun_height = [sky](const glm::dvec3& up) -> std::optional<double> {
                if (!sky->sky()) return std::nullopt;
                return sky->sky()->sun_height(up);
            };
        town.clock_ms = [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
        if (setup.audio && setup.sfx) {
            engine::AudioDevice* dev = setup.audio;
            Sfx* sfx = setup.sfx;
            town.make_player = [dev] { return dev->create_player(); };
            town.play_slide = [sfx](engine::AudioPlayer& p, bool open) {
                p.set_stream(sfx->door_slide(open));
                p.play();
            };
            // Made once on a worker of its own, answered on the main thread.
            auto pool = std::make_shared<std::unique_ptr<engine::WorkerPool>>();
            town.request_fountain_sound = [sfx, pool, &world](std::function<void(engine::PcmStreamPtr)> done) {
                build_sound_on_worker(world, pool, "fountain_sound", [sfx] { return sfx->fountain(4242); },
                                      std::move(done));
            };
        }
        if (Net* net = setup.net)
            town.others = [net] {
                std::vector<glm::dvec3> at;
                for (const auto& [peer, ref] : net->avatars())
                    if (auto* a = dynamic_cast<engine::Node3D*>(ref.get())) at.push_back(glm::dvec3(a->global_position()));
                return at;
            };
        // Landing pods: a day's fall by the sky's clock; online the server decides.
        structures.landing().net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
        // The falls and their wrecks sound through the client's output; the
        // roar and the impact are built on a worker of their own and answered
        // on the main thread.
        if (setup.audio && setup.sfx) {
            engine::AudioDevice* dev = setup.audio;
            Sfx* sfx = setup.sfx;
            PodSounds& ps = structures.landing().sounds;
            ps.make_player = [dev] { return dev->create_positional_player(); };
            ps.sonic_boom = [sfx](int64_t seed) { return sfx->sonic_boom(seed); };
            ps.fire = [sfx](int64_t seed) { return sfx->fire(seed); };
            auto pool = std::make_shared<std::unique_ptr<engine::WorkerPool>>();
            ps.roar = [sfx, pool, &world](int64_t seed, double seconds, int kind,
                                          std::function<void(engine::PcmStreamPtr)> done) {
                build_sound_on_worker(world, pool, "pod_roar",
                                      [sfx, seed, seconds, kind] { return sfx->entry_roar_v(seed, seconds, kind); },
                                      std::move(done));
            };
            ps.impact = [sfx, pool, &world](int64_t seed, int kind, std::function<void(engine::PcmStreamPtr)> done) {
                build_sound_on_worker(world, pool, "pod_impact", [sfx, seed, kind] { return sfx->crash_impact(seed, kind); },
                                      std::move(done));
            };
        }
        if (sky)
            structures.landing().time_of_day = [sky]() -> std::optional<double> {
                if (!sky->sky()) return std::nullopt;
                return sky->sky()->time_of_day;
            };
    }
    if (wanted(setup, WorldPart::PROPS)) {
        PropsPart& props = world.add_component(std::make_unique<PropsPart>());
        // Online the props report to the server and mirror what it keeps.
        if (setup.net) {
            props.services().net = setup.net->prop_link();
            props.give_back = [&world](int item, int count) {
                if (Player* p = scene_player(world)) p->give(ItemId(item), count);
            };
            props.take_back = [&world](int item, int count) {
                if (Player* p = scene_player(world)) p->take_from_bag(ItemId(item), count);
            };
        }
        // Beds read the sun and set the morning on the sky's clock.
        if (sky) {
            props.services().sun_height = [sky](const glm::dvec3& up) {
                return sky->sky() ? sky->sky()->sun_height(up) : 1.0;
            };
            props.services().set_time_of_day = [sky](double t) {
                if (!sky->sky()) return;
                sky->sky()->time_of_day = t;
                sky->sky()->advance(0.0);
            };
        }
        // The bed refuses sleep with a hostile walker of the World's list near it.
        if (creatures) {
            props.services().zombie_near = [creatures](const glm::dvec3& at, double radius) {
                // Strictly within: a walker standing at the edge itself does not keep the sleeper up.
                for (const Zombie* z : creatures->zombies().walkers())
                    if (!z->removed() && !z->mob_dead() && glm::length(z->position() - at) < radius) return true;
                return false;
            };
        }
        // The machines: stations, the grid, cookware, the table and the socket.
        MachinesPart& machines = world.add_component(std::make_unique<MachinesPart>());
        if (setup.sfx && setup.audio) machines.set_sounds(std::make_unique<MachineSounds>(*setup.sfx, *setup.audio));
        if (setup.sfx && setup.audio) {
            auto doors = std::make_shared<DoorSounds>(
                *setup.sfx, *setup.audio,
                engine::AudioDecoder::load_file(engine::resource_path(DoorSounds::DOOR_FILE)));
            props.services().door_swung = [doors](const glm::dvec3& at, bool gate, bool open) {
                doors->swung(at, gate, open);
            };
        }
        MachineContext& mc = machines.context();
        if (setup.net) mc.net = dynamic_cast<MachineNet*>(setup.net->prop_link());
        mc.local_player = [&world]() -> PropUser* {
            auto* hero = dynamic_cast<Player*>(world.player);
            return hero && hero->hands() ? &hero->hands()->prop_user() : nullptr;
        };
        mc.camera_position = [&world](glm::dvec3& out) {
            auto* hero = dynamic_cast<Player*>(world.player);
            if (!hero) return false;
            out = hero->camera_position();
            return true;
        };
        mc.pod_shows = [&world](const PlacedProp& prop) {
            auto* hero = dynamic_cast<Player*>(world.player);
            return hero && hero->hud && hero->hud->pod_open && hero->hud->pod == &prop;
        };
        mc.refresh_station_out = [&world] {
            auto* hero = dynamic_cast<Player*>(world.player);
            if (hero && hero->hud) hero->hud->refresh_station_out();
        };
        mc.mark_crafted = [&world](int item) {
            if (auto* hero = dynamic_cast<Player*>(world.player)) hero->crafted_set().mark_crafted(item);
        };
        if (sky) {
            mc.storm = [sky] { return sky->sky() ? sky->sky()->storm : 0.0; };
            mc.day_length = [sky] { return sky->sky() ? sky->sky()->day_length : 0.0; };
        }
    }
    // Digging grass drops a tuft of it at the cell's centre.
    world.plants().drop_grass_tuft = [&world](const glm::dvec3& at) {
        world.add_child(std::make_unique<DropItem>(ItemIds::GRASS_TUFT, 1, at));
    };

    ObjectNet* object_net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
    ItemsPart* items = nullptr;
    if (wanted(setup, WorldPart::ITEMS)) {
        items = &world.add_component(std::make_unique<ItemsPart>());
        items->net = object_net;
        items->unix_clock = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
        if (sky)
            items->day_clock = [sky]() -> std::optional<DayTime> {
                if (!sky->sky()) return std::nullopt;
                return DayTime{sky->sky()->time_of_day, sky->sky()->day};
            };
        // The desert life's glowing mushrooms, on the cave floor below the
        // sand, gathered with a blow like any other.
        world.plants().make_glow_mushroom = [&world](const glm::dvec3& at) {
            auto* m = world.make_child<GlowMushroom>();
            m->set_place(at);
            m->align_to_surface();
        };
        if (setup.sfx && setup.audio) {
            auto sounds = std::make_shared<PointSounds>(*setup.sfx, *setup.audio);
            items->twig_snap = [sounds](const glm::dvec3& at, int64_t seed) { sounds->twig_snap(at, seed); };
            items->grave_crumble = [sounds](const glm::dvec3& at, int seed) { sounds->grave_crumble(at, seed); };
            if (creatures)
                creatures->twig_snap = [sounds](const glm::dvec3& at, int64_t seed) { sounds->twig_snap(at, seed); };
        }
        // A gathered mushroom keeps its spot bare for the regrowth days.
        if (creatures) items->mushroom_picked = [creatures](const glm::dvec3& at) { creatures->mushroom_picked(at); };
    }
    if (wanted(setup, WorldPart::TREES)) {
        TreesPart& trees = world.add_component(std::make_unique<TreesPart>(world.world_seed * 7 + 1));
        trees.net = object_net;
        trees.is_apple_tree = [&world](int f, int i, int j) { return AppleTrees::is_apple_tree(f, i, j, world.world_seed); };
        if (items) {
            trees.drop_stack = [items](const glm::dvec3& at, int item, int count) { items->drop_at(at, item, count); };
            trees.make_sapling_marker = [items](World&, const BlockCell& cell) { return items->make_sapling_marker(cell); };
            trees.drop_hanging_apples = [items](const glm::dvec3& near) { items->drop_hanging_apples(near); };
            trees.give_back = [items](int item) {
                if (PickupTaker* hero = items->taker()) hero->give(item, 1);
            };
        }
    }
}
