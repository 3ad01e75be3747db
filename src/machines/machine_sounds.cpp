/*
 * Plays the machines' looping sounds and short pops at their places in the world. loop records
 * whether a sound is wanted and starts it if its stream exists; slow streams are made on a worker
 * thread, which hands them over through _ready under the mutex. step, to be called regularly,
 * collects them, forgets loops whose prop is gone and starts those still wanted.
 */
#include "machines/machine_sounds.h"

#include <algorithm>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/pool/worker_pool.h"
#include "props/placed_prop.h"

namespace {

struct LoopRow {
    std::string_view name;
    double volume_db;
    bool worker;  // made off the main thread
};

// Each name also needs its branch in _start: a worker row not called saw would get the recycler's
// sound, and an unmatched row without a worker the sizzle.
constexpr LoopRow LOOPS[] = {
    {"fire", -2.0, false}, {"oven", -8.0, false}, {"saw", -7.0, true},
    {"recycler", -5.0, true}, {"boil", -3.0, false}, {"fry", 9.0, false},
};

const LoopRow* row_of(std::string_view name) {
    for (const LoopRow& r : LOOPS)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

MachineSounds::MachineSounds(Sfx& sfx, engine::AudioDevice& device)
    : _sfx(sfx), _device(device), _pool(std::make_unique<engine::WorkerPool>(1)) {}

MachineSounds::~MachineSounds() { _pool.reset(); }  // joins the worker before the queues go

// One loop per prop and name, made on first use. The loops are held by pointer, so a returned
// reference survives growth of the vector.
MachineSounds::Loop& MachineSounds::_loop_of(PlacedProp& prop, std::string_view name) {
    for (auto& l : _loops)
        if (l->prop.get() == &prop && l->name == name) return *l;
    auto l = std::make_unique<Loop>();
    l->prop = engine::NodeRef(&prop);
    l->name = std::string(name);
    l->player = _device.create_positional_player();
    const LoopRow* r = row_of(name);
    l->player->set_unit_size(2.0);
    l->player->set_volume_db(r ? r->volume_db : 0.0);
    _loops.push_back(std::move(l));
    return *_loops.back();
}

void MachineSounds::_start(Loop& l, PlacedProp& prop) {
    if (!l.has_stream) {
        const LoopRow* r = row_of(l.name);
        if (r && r->worker) {
            if (auto it = _made.find(l.name); it != _made.end()) {
                l.player->set_stream(it->second);
                l.has_stream = true;
            } else if (!l.waiting) {
                l.waiting = true;
                const std::string name = l.name;
                Sfx* sfx = &_sfx;
                // Runs on the worker, so it touches neither _made nor the players; step moves the
                // result on.
                _pool->submit("machine_loop_" + name, [this, sfx, name] {
                    engine::PcmStreamPtr s = name == "saw" ? sfx->saw(1) : sfx->recycler(1);
                    std::lock_guard<std::mutex> lock(_mutex);
                    _ready.emplace_back(name, std::move(s));
                });
                return;
            } else {
                return;
            }
        } else {
            engine::PcmStreamPtr s;
            if (l.name == "fire") s = _sfx.fire(prop.net_id % 1000);
            else if (l.name == "oven") s = _sfx.oven();
            else if (l.name == "boil") s = _sfx.boil(prop.net_id % 1000);
            else s = _sfx.sizzle(1);
            l.player->set_stream(std::move(s));
            l.has_stream = true;
        }
    }
    l.player->set_position(prop.position);
    if (!l.player->playing()) l.player->play();
}

void MachineSounds::loop(PlacedProp& prop, std::string_view name, bool on) {
    Loop& l = _loop_of(prop, name);
    // Kept even when nothing can play yet, so step can start the loop once its stream is ready or
    // the prop is in the tree.
    l.on = on;
    if (on && prop.is_inside_tree())
        _start(l, prop);
    else if (!on && l.player->playing())
        l.player->stop();
}

void MachineSounds::one_shot(const glm::dvec3& at, std::string_view name) {
    if (name != "pop") return;
    std::erase_if(_shots, [](const auto& p) { return !p->playing(); });
    auto p = _device.create_positional_player();
    // The number of shots still playing varies the pop: none gives 0, one 131, eight 48 (1048 %
    // 1000).
    p->set_stream(_sfx.pop(int64_t(_shots.size()) * 131 % 1000));
    p->set_unit_size(2.0);
    p->set_position(at);
    p->play();
    _shots.push_back(std::move(p));
}

void MachineSounds::step() {
    std::vector<std::pair<std::string, engine::PcmStreamPtr>> ready;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ready.swap(_ready);
    }
    for (auto& [name, stream] : ready) {
        _made[name] = stream;
        for (auto& l : _loops)
            if (l->name == name) l->waiting = false;
    }
    // Must come before the pass below, which uses each prop without a null check.
    std::erase_if(_loops, [](const auto& l) { return !l->prop.get(); });
    for (auto& l : _loops) {
        auto* p = static_cast<PlacedProp*>(l->prop.get());
        // _start leaves a playing loop running and moves it to the prop's position; one that has
        // stopped is played again.
        if (l->on && p->is_inside_tree()) _start(*l, *p);
    }
}
