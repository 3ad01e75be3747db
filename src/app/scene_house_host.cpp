/*
 * Answers house life's questions from the sky clock, the hero and the Net node, and plays its
 * sounds. The hero and the clock are looked up on each call, and a missing one gives a neutral
 * answer instead of an error. One-shot sounds live in _playing until a later one sweeps them out,
 * while purrs are kept per cat in _purrs until they are switched off.
 */
#include "app/scene_house_host.h"
#include "app/scene_sibling.h"

#include "audio/sfx.h"
#include "audio/voice.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/pool/worker_pool.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "props/placed_prop.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_clock.h"
#include "sky/sky_part.h"
#include "ui/hud.h"
#include "world/world.h"

SceneHouseHost::SceneHouseHost(World& world, Sfx* sfx, engine::AudioDevice* audio)
    : _world(world), _sfx(sfx), _audio(audio) {}

// Defaulted here because the header only forward-declares the player and pool types that the
// members own.
SceneHouseHost::~SceneHouseHost() = default;

std::optional<double> SceneHouseHost::clock_days() const {
    const SkyClock* c = SkyPart::clock_of(_world);
    if (!c) return std::nullopt;
    // Day 3 with a time of day of 0.25 gives 3.25, so differences between two readings are in
    // days.
    return double(c->day) + c->time_of_day;
}

std::optional<double> SceneHouseHost::sun_height(const glm::dvec3& up) const {
    const SkyClock* c = SkyPart::clock_of(_world);
    if (!c) return std::nullopt;
    return c->sun_height(up);
}

void SceneHouseHost::notify(std::string_view text) {
    if (Player* p = scene_sibling<Player>(_world, "Player"); p && p->hud) p->notify(text);
}

int SceneHouseHost::held_item() const {
    Player* p = scene_sibling<Player>(_world, "Player");
    // Without a hero the answer is -1.
    return p ? p->inv.held_item() : -1;
}

void SceneHouseHost::consume(int item) {
    if (Player* p = scene_sibling<Player>(_world, "Player")) p->inv.consume(item);
}

void SceneHouseHost::chest_changed(PlacedProp& chest) {
    Player* p = scene_sibling<Player>(_world, "Player");
    // The panel is redrawn only if it is open on this very chest, compared by address.
    if (p && p->hud && p->hud->pod_open && p->hud->pod == &chest) p->hud->refresh_pod();
}

bool SceneHouseHost::talking() const {
    Player* p = scene_sibling<Player>(_world, "Player");
    return p && p->hud && p->hud->talking;
}

double SceneHouseHost::voice_level() const {
    // Any link missing on the way from the tree to the voice ends in a level of 0, the same as
    // silence.
    engine::Node* root = _world.tree() ? _world.tree()->root() : nullptr;
    auto* net = root ? dynamic_cast<Net*>(root->find_child("Net")) : nullptr;
    auto* voice = net ? dynamic_cast<Voice*>(net->voice_chat().voice()) : nullptr;
    return voice ? voice->level : 0.0;
}

bool SceneHouseHost::touch_device() const {
    Player* p = scene_sibling<Player>(_world, "Player");
    return _world.platform().mobile || (p && p->hud && p->hud->touch_screen);
}

void SceneHouseHost::prewarm_sounds() {
    if (!_sfx) return;
    // The single worker is made on the first request and reused after that.
    if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
    // The job copies the pointer instead of capturing this, so it relies only on the sound cache
    // staying alive.
    Sfx* sfx = _sfx;
    _pool->submit("house_prewarm", [sfx] { sfx->prewarm_house(); });
}

void SceneHouseHost::play(HouseSound sound, int variant, const glm::dvec3& at, double pitch, double db, double reach) {
    Player* p = scene_sibling<Player>(_world, "Player");
    // The device given at construction wins; the hero's own is the fallback.
    engine::AudioDevice* dev = _audio ? _audio : (p ? p->audio : nullptr);
    if (!_sfx || !dev) return;
    Sfx::Stream s;
    switch (sound) {
    case HouseSound::SQUEAK: s = _sfx->mouse_squeak(variant); break;
    case HouseSound::MEOW:
    // Meow and yowl share one stream, so only the caller's pitch, volume and reach can set them
    // apart.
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
    // Loudness scales with the reach: a reach of 14 gives a unit size of 2 and a cut-off at 14.
    pl->set_unit_size(reach / 7.0);
    pl->set_max_distance(reach);
    pl->set_position(at);
    pl->play();
    _playing.push_back(std::move(pl));
}

void SceneHouseHost::purr(const void* cat, bool on, const glm::dvec3& at) {
    // The cat's address is only a key and is never read through. The caller must switch the purr
    // off, or its player stays in the map.
    auto it = _purrs.find(cat);
    if (!on) {
        if (it != _purrs.end()) _purrs.erase(it);
        return;
    }
    // The first call with on set starts the purr; later ones skip to the last line and just move
    // it with the cat.
    if (it == _purrs.end()) {
        Player* p = scene_sibling<Player>(_world, "Player");
        engine::AudioDevice* dev = _audio ? _audio : (p ? p->audio : nullptr);
        // Nothing is stored on this path, so the next call tries again, for example once the hero
        // brings a device.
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
