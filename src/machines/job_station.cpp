/*
 * Runs a station's job queue frame by frame: the head's time falls while there is power, and its
 * finished product goes into the box once it fits, or to a player when the station is dismantled.
 * The shared state is _burning; set_burning passes its changes to the look, the screen and, with
 * jobs queued, the peers as "burn". A station without jobs mirrors a received "burn". Online, jobs
 * are also filed as codes under their jid, which park leaves behind and restore_jobs turns back
 * into a queue.
 */
#include "machines/job_station.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "items/recycler.h"
#include "machines/job_code.h"
#include "machines/machine_net.h"
#include "machines/machine_world.h"
#include "planet/vox.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"

namespace {

const char* station_word(int item) {
    if (item == ItemIds::STOVE) return "Духовка";
    if (item == Vox::CUTTER) return "Станок";
    if (item == ItemIds::RECYCLER) return "Переработчик";
    return "Печь";
}

}  // namespace

bool JobStation::_online(const PlacedProp& prop) const { return prop.net_chest(); }

int64_t JobStation::_account(const PlacedProp& prop) const {
    PropServices* s = prop.prop_services();
    return s && s->net ? s->net->account() : 0;
}

bool JobStation::_cold(const PlacedProp& prop) const { return prop.item != Vox::FURNACE && !prop.powered; }

int JobStation::out_capacity(const PlacedProp& prop) const {
    return prop.item == ItemIds::RECYCLER ? Recycler::OUT_MAX : Items::STATION_OUT_MAX;
}

// The times are summed before rounding, so two jobs of 0.4 s give 1, not 2. A finished job waiting
// for room may stand below zero and counts as 0, so it takes nothing off the others.
int64_t JobStation::queue_seconds(const PlacedProp& prop) {
    double s = 0.0;
    for (const PlacedProp::SmeltJob& j : prop.smelt_jobs) s += std::max(j.left, 0.0);
    return JobCode::whole_seconds(s);
}

int JobStation::_new_jid(const PlacedProp& prop) {
    // Drawn again until no queued or parked job of this station has it: two
    // jobs under one key would overwrite each other on the server.
    const PropServices* s = prop.prop_services();
    const std::string prefix = JobCode::prefix(_account(prop));
    for (;;) {
        const int jid = int(_ctx.rng.randi_range(1, JobCode::JID_MAX));
        bool taken = false;
        for (const PlacedProp::SmeltJob& j : prop.smelt_jobs) taken = taken || j.jid == jid;
        if (s) {
            auto it = s->job_cache.find({prop.planet, prop.net_id});
            if (it != s->job_cache.end()) taken = taken || it->second.count(prefix + std::to_string(jid)) > 0;
        }
        if (!taken) return jid;
    }
}

// A job with jid 0 was queued offline and is not filed. The 0 sent for a gone job cannot be read
// back as one: decode finds a count of 0 in it and returns nothing.
void JobStation::_save_job(PlacedProp& prop, const PlacedProp::SmeltJob& job, bool gone) {
    if (!_online(prop) || job.jid <= 0) return;
    prop.push_net_state(JobCode::key(_account(prop), job.jid),
                         gone ? 0 : JobCode::encode(job.out, job.count, job.left));
}

void JobStation::_push_burn(PlacedProp& prop) { prop.push_net_state("burn", queue_seconds(prop)); }

bool JobStation::start_smelt(PlacedProp& prop, int out, int count, double seconds) {
    if (int(prop.smelt_jobs.size()) >= QUEUE_MAX) return false;
    PlacedProp::SmeltJob job{out, count, seconds, seconds, 0};
    if (_online(prop)) job.jid = _new_jid(prop);
    prop.smelt_jobs.push_back(job);
    prop.add_to_group(SMELTER_GROUP);
    const bool was = _burning;
    set_burning(prop, true);
    // For a station already burning set_burning returned early, so the longer sum goes out here:
    // 10 s left and a new job of 20 s send 30.
    if (was || !_burning) _push_burn(prop);  // switching on has sent it already
    _save_job(prop, job);
    return true;
}

// The flag is false from construction, so set_burning(false) alone would return at once; raising
// it first forces one pass through the look and the screen.
void JobStation::start_idle(PlacedProp& prop) {
    _burning = true;
    set_burning(prop, false);
}

void JobStation::set_burning(PlacedProp& prop, bool on) {
    if (on == _burning) return;
    _burning = on;
    // An empty queue sends nothing, so a station mirroring a peer's "burn" does not echo it. Code
    // that empties the queue first must push the 0 itself, as park and job_step do.
    if (!prop.smelt_jobs.empty()) prop.push_net_state("burn", on ? queue_seconds(prop) : 0);
    _burning_changed(prop, on);
    _update_screen(prop);
}

// A job with time left is never blocked, even by a full box; room matters once it is done. A
// recycler's parts are not rolled yet then, so room for max_units of its source is required.
bool JobStation::out_blocked(const PlacedProp& prop, const PlacedProp::SmeltJob& job) const {
    if (job.left > 0.0) return false;
    if (prop.item == ItemIds::RECYCLER) return prop.bio_total() + Recycler::max_units(job.out) > Recycler::OUT_MAX;
    return prop.bio_total() + job.count > Items::STATION_OUT_MAX;
}

void JobStation::step(PlacedProp& prop, double delta) { job_step(prop, delta); }

void JobStation::job_step(PlacedProp& prop, double delta) {
    if (prop.net_id >= 0) {
        // Starts at 0, so the first step already looks for cached jobs; looking again each second
        // catches codes cached later.
        _restore_left -= delta;
        if (_restore_left <= 0.0) {
            _restore_left = RESTORE_PERIOD;
            PropServices* s = prop.prop_services();
            if (s && s->job_cache.count({prop.planet, prop.net_id})) restore_jobs(prop);
        }
        if (!prop.smelt_jobs.empty()) {
            _sync_left -= delta;
            if (_sync_left <= 0.0) {
                _sync_left = JOB_SYNC;
                for (const PlacedProp::SmeltJob& j : prop.smelt_jobs) _save_job(prop, j);
            }
        }
    }
    auto screen_due = [&] {
        _screen_tick -= delta;
        if (_screen_tick > 0.0) return;
        _screen_tick = SCREEN_PERIOD;
        _update_screen(prop);
    };
    if (prop.smelt_jobs.empty()) {
        if (prop.burn_left() > 0.0) {
            prop.set_burn_left(std::max(0.0, prop.burn_left() - delta));
            if (prop.burn_left() <= 0.0) {
                set_burning(prop, false);
                prop.push_net_state("burn", 0);
            }
        }
        screen_due();
        return;
    }
    PlacedProp::SmeltJob& head = prop.smelt_jobs.front();
    const bool cold = _cold(prop);
    // Judged anew each frame: a power cut, or a finished head without room, stops the burning, and
    // it resumes with the time kept.
    set_burning(prop, !cold && !out_blocked(prop, head));
    if (_burning) head.left -= delta;
    screen_due();
    // Looked at again after the time fell: a job finishing this frame must fit too.
    if (head.left > 0.0 || out_blocked(prop, head)) return;
    // Copied because the erase invalidates head. Overrun is not carried on: a head at 0.1 s in a
    // frame of 0.25 s ends at -0.15, and the next job keeps its full time.
    const PlacedProp::SmeltJob done = prop.smelt_jobs.front();
    prop.smelt_jobs.erase(prop.smelt_jobs.begin());
    if (prop.item == ItemIds::RECYCLER) {
        _recycle_done(prop, done.out);
        _update_screen(prop);
    } else {
        smelt_done(prop, done.out, done.count, false);
    }
    // Forgotten on the server only after its output went in: the server
    // takes a station's output from afar for a job still filed there.
    _save_job(prop, done, true);
    if (prop.smelt_jobs.empty()) {
        set_burning(prop, false);
        prop.push_net_state("burn", 0);
    }
}

// Not direct, the output goes into the box, here at once and by request on the server. Direct, it
// goes to the given player, else the local one, and is dropped at the station if neither choice
// yields someone who can receive it.
void JobStation::smelt_done(PlacedProp& prop, int out, int count, bool direct, PropUser* by) {
    if (prop.item != ItemIds::RECYCLER && _ctx.scene) _ctx.scene->mark_crafted(out);
    const char* word = station_word(prop.item);
    const std::string name(Items::name_of(out));
    if (!direct) {
        Contents::add(prop.bio, out, count);
        if (_online(prop) && _ctx.net) _ctx.net->ask_chest_put(prop.planet, prop.net_id, out, count);
        if (PropUser* p = player_near(prop.position, NOTICE_RANGE); p && p->has_hud()) {
            p->notify(engine::strf("%s: готово - %s x%d. Заберите из ячейки «Готово»", word, name.c_str(), count));
            if (p->crafting_open() && _ctx.scene) _ctx.scene->refresh_station_out();
        }
    } else {
        PropUser* to = by ? by : local_player();
        if (to && to->can_receive()) {
            to->give(out, count);
            to->refresh_belt();
            note(to, engine::strf("%s: готово - %s x%d", word, name.c_str(), count));
        } else {
            prop.drop(out, count);
        }
    }
    if (prop.is_inside_tree() && _ctx.one_shot) _ctx.one_shot(prop.position, "pop");
}

void JobStation::take_apart(PlacedProp& prop, PropUser* by) {
    // Every queued job is delivered whole to the dismantling player.
    std::vector<PlacedProp::SmeltJob> jobs;
    // Swapped out first, so the queue is already empty while outputs are handed over. set_burning
    // then sends nothing, hence the explicit 0 below.
    jobs.swap(prop.smelt_jobs);
    for (const PlacedProp::SmeltJob& j : jobs) {
        _save_job(prop, j, true);
        smelt_done(prop, j.out, j.count, true, by);
    }
    if (!jobs.empty()) prop.push_net_state("burn", 0);
    set_burning(prop, false);
}

void JobStation::restore_jobs(PlacedProp& prop) {
    PropServices* s = prop.prop_services();
    const int64_t account = _account(prop);
    if (!s || !_online(prop) || account == 0) return;
    auto entry = s->job_cache.find({prop.planet, prop.net_id});
    if (entry == s->job_cache.end()) return;
    const std::string prefix = JobCode::prefix(account);
    bool added = false;
    auto& keys = entry->second;
    for (auto it = keys.begin(); it != keys.end();) {
        // The prefix ends in an underscore, so account 1 (sj1_) does not match a key such as
        // sj12_5.
        if (it->first.rfind(prefix, 0) != 0) {
            ++it;  // another account's job: kept, never taken
            continue;
        }
        const std::optional<JobKey> key = JobCode::parse_key(it->first);
        const std::optional<DecodedJob> job = JobCode::decode(it->second);
        // Taken out before it is judged, so an entry that does not decode is not met again on the
        // next look. erase already yields the next iterator, so this path must not advance it.
        it = keys.erase(it);
        if (!key || !job) continue;
        bool dup = false;
        for (const PlacedProp::SmeltJob& q : prop.smelt_jobs) dup = dup || q.jid == key->jid;
        if (dup || int(prop.smelt_jobs.size()) >= QUEUE_MAX) continue;
        const double left = double(job->left_seconds);
        // The code carries no total, so the time left stands in for it, at least 1: a 60 s job
        // filed at 20 s comes back as 20 of 20.
        prop.smelt_jobs.push_back({job->out, job->count, left, std::max(left, 1.0), key->jid});
        added = true;
    }
    if (keys.empty()) s->job_cache.erase(entry);
    if (!added) return;
    prop.add_to_group(SMELTER_GROUP);
    prop.set_burn_left(0.0);
    const bool was = _burning;
    set_burning(prop, true);
    if (was) _push_burn(prop);
}

void JobStation::park(PlacedProp& prop) {
    if (prop.smelt_jobs.empty() || !_online(prop)) return;
    PropServices* s = prop.prop_services();
    for (PlacedProp::SmeltJob& j : prop.smelt_jobs) {
        // A job queued offline gets its jid now, as its key is built from it.
        if (j.jid <= 0) j.jid = _new_jid(prop);
        const std::string key = JobCode::key(_account(prop), j.jid);
        const int64_t code = JobCode::encode(j.out, j.count, j.left);
        prop.push_net_state(key, code);
        if (s) s->remember_job(prop.planet, prop.net_id, key, code);
    }
    prop.smelt_jobs.clear();
    set_burning(prop, false);
    prop.push_net_state("burn", 0);
}

bool JobStation::apply_state(PlacedProp& prop, std::string_view key, int64_t value) {
    if (key != "burn") return false;
    // A station that runs its own jobs keeps its own count.
    if (!prop.smelt_jobs.empty()) return true;
    prop.set_burn_left(value > 0 ? double(value) : 0.0);
    set_burning(prop, value > 0);
    return true;
}

ScreenInput JobStation::screen_input(const PlacedProp& prop, ScreenKind kind) {
    // Flips on each call, so one redraw should call this once; a second call would undo the blink.
    _blink = !_blink;
    ScreenInput in;
    in.kind = kind;
    in.queue = int(prop.smelt_jobs.size());
    if (!prop.smelt_jobs.empty()) {
        const PlacedProp::SmeltJob& h = prop.smelt_jobs.front();
        in.head_item = h.out;
        in.head_count = h.count;
        in.head_left = h.left;
        in.head_total = h.total;
        in.head_blocked = out_blocked(prop, h);
    }
    in.burn_left = prop.burn_left();
    in.ready = prop.bio_total();
    in.powered = prop.powered;
    in.burning = _burning;
    in.blink = _blink;
    return in;
}
