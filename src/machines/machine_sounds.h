#pragma once
// The machines' sounds: each station's loop (fire, oven, saw, recycler, the
// pot's boil, the pan's frying), replayed whenever it ends while it is on,
// and one-shot pops. The saw and recycler loops take seconds to synthesise,
// so they are made on a worker thread and handed back by a deferred call
// that drops them when the prop is gone; the station works silently until
// its loop arrives.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/pcm_stream.h"
#include "engine/scene/node_ref.h"

class PlacedProp;
class Sfx;

namespace engine {
class AudioDevice;
class AudioPlayer;
class WorkerPool;
}  // namespace engine

class MachineSounds {
public:
    MachineSounds(Sfx& sfx, engine::AudioDevice& device);
    ~MachineSounds();

    void loop(PlacedProp& prop, std::string_view name, bool on);
    void one_shot(const glm::dvec3& at, std::string_view name);
    // Every frame: replays the loops that are on, follows their props,
    // forgets the loops of props that are gone.
    void step();

private:
    struct Loop {
        engine::NodeRef prop;
        std::string name;
        std::unique_ptr<engine::AudioPlayer> player;
        bool on = false;
        bool waiting = false;  // its stream is being made on the worker
        bool has_stream = false;
    };
    Loop& _loop_of(PlacedProp& prop, std::string_view name);
    void _start(Loop& l, PlacedProp& prop);

    Sfx& _sfx;
    engine::AudioDevice& _device;
    std::unique_ptr<engine::WorkerPool> _pool;
    std::vector<std::unique_ptr<Loop>> _loops;
    std::vector<std::unique_ptr<engine::AudioPlayer>> _shots;
    // Loops finished on the worker, waiting for the main thread.
    std::mutex _mutex;
    std::vector<std::pair<std::string, engine::PcmStreamPtr>> _ready;
    std::map<std::string, engine::PcmStreamPtr> _made;
};
