/*
 * Gives the structures their audio players and sounds, some of them built off the frame's thread.
 * A request submits a job to a pool of one worker; the job builds the stream and posts it to the
 * scene tree together with the caller's done. Jobs hold a bare pointer to the Sfx, so it must
 * outlive the pools.
 */
#include "app/scene_structure_sounds.h"

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/pool/worker_pool.h"
#include "engine/scene/scene_tree.h"
#include "world/world.h"

SceneStructureSounds::SceneStructureSounds(World& world, Sfx& sfx, engine::AudioDevice& device)
    : _world(world), _sfx(sfx), _device(device) {}

// Out of line: the worker pools are complete here; each finishes its queued
// builds before it goes.
SceneStructureSounds::~SceneStructureSounds() = default;

std::unique_ptr<engine::AudioPlayer> SceneStructureSounds::make_player() { return _device.create_player(); }

std::unique_ptr<engine::AudioPlayer> SceneStructureSounds::make_positional_player() {
    return _device.create_positional_player();
}

void SceneStructureSounds::play_slide(engine::AudioPlayer& player, bool open) {
    player.set_stream(_sfx.door_slide(open));
    player.play();
}

// The world's token is taken here, on the frame's thread: the job never
// touches the world or the tree's own lists.
void SceneStructureSounds::_build(std::unique_ptr<engine::WorkerPool>& pool, std::string label,
                                  std::function<engine::PcmStreamPtr()> build, Done done) {
    engine::SceneTree* tree = _world.tree();
    // With the World outside a scene tree the request is dropped and done is never called.
    if (!tree) return;
    if (!pool) pool = std::make_unique<engine::WorkerPool>(1);
    pool->submit(std::move(label), [tree, alive = _world.alive_token(), build = std::move(build), done = std::move(done)] {
        engine::PcmStreamPtr s = build();
        tree->post(alive, [done, s] { done(s); });
    });
}

void SceneStructureSounds::request_fountain(Done done) {
    Sfx* sfx = &_sfx;
    _build(_town_pool, "fountain_sound", [sfx] { return sfx->fountain(4242); }, std::move(done));
}

void SceneStructureSounds::request_roar(int64_t seed, double seconds, int kind, Done done) {
    Sfx* sfx = &_sfx;
    _build(_pod_pool, "pod_roar", [sfx, seed, seconds, kind] { return sfx->entry_roar_v(seed, seconds, kind); },
           std::move(done));
}

// Shares the pods' single worker with the roar, so the two are never built at the same time, while
// a fountain build can overlap either.
void SceneStructureSounds::request_impact(int64_t seed, int kind, Done done) {
    Sfx* sfx = &_sfx;
    _build(_pod_pool, "pod_impact", [sfx, seed, kind] { return sfx->crash_impact(seed, kind); }, std::move(done));
}

// Runs on the caller's thread and returns the stream directly, with no worker in between.
engine::PcmStreamPtr SceneStructureSounds::sonic_boom(int64_t seed) { return _sfx.sonic_boom(seed); }

engine::PcmStreamPtr SceneStructureSounds::fire(int64_t seed) { return _sfx.fire(seed); }
