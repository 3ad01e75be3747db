#pragma once
// A job station (furnace, stove oven, cutter, recycler): a queue of at most 8
// paid jobs, of which the head runs while the station has room for its output
// and, for the electric ones, power; the burning state that follows it; the
// delivery into the output box; and, online, the job codes that the server
// keeps under the starting player's account so that the jobs survive a
// player's absence (parked, then restored by the owner's next client).
#include <string>

#include "machines/machine.h"
#include "machines/station_screen.h"
#include "props/placed_prop.h"

class JobStation : public Machine {
public:
    static constexpr int QUEUE_MAX = PlacedProp::SMELT_QUEUE_MAX;
    static constexpr double JOB_SYNC = 15.0;
    static constexpr double RESTORE_PERIOD = 1.0;
    static constexpr double SCREEN_PERIOD = 0.25;
    static constexpr double NOTICE_RANGE = 30.0;
    static constexpr const char* SMELTER_GROUP = "smelters";

    using Machine::Machine;

    // PropMachine
    void step(PlacedProp& prop, double delta_seconds) override;
    bool apply_state(PlacedProp& prop, std::string_view key, int64_t value) override;
    bool start_smelt(PlacedProp& prop, int out, int count, double seconds) override;
    void take_apart(PlacedProp& prop, PropUser* by) override;
    void leaving(PlacedProp& prop) override {
        park(prop);
        Machine::leaving(prop);
    }
    void park(PlacedProp& prop) override;
    bool is_burning() const override { return _burning; }

    // The job step of one frame (without the kind's other rows).
    void job_step(PlacedProp& prop, double delta_seconds);
    void set_burning(PlacedProp& prop, bool on);
    bool out_blocked(const PlacedProp& prop, const PlacedProp::SmeltJob& job) const;
    void smelt_done(PlacedProp& prop, int out, int count, bool direct, PropUser* by = nullptr);
    void restore_jobs(PlacedProp& prop);
    // Seconds of work queued, fractions counted whole: the "burn" value.
    static int64_t queue_seconds(const PlacedProp& prop);
    int out_capacity(const PlacedProp& prop) const;
    // The burning state starts on and is switched off once the look exists,
    // so every look starts idle.
    void start_idle(PlacedProp& prop);
    // What the station's screen shows now (flips the blink phase).
    ScreenInput screen_input(const PlacedProp& prop, ScreenKind kind);

protected:
    // The kind's look follows the burning state; its screen redraws.
    virtual void _burning_changed(PlacedProp& prop, bool on) = 0;
    virtual void _update_screen(PlacedProp& prop) = 0;
    // A recycler's finished job: the parts are rolled into the box. Optional:
    // only the recycler queues such jobs, so no other station is ever told.
    virtual void _recycle_done(PlacedProp& /*prop*/, int /*src*/) {}
    // Cold: an electric station without power.
    virtual bool _cold(const PlacedProp& prop) const;

    bool _burning = false;
    bool _blink = false;
    double _screen_tick = 0.0;

private:
    bool _online(const PlacedProp& prop) const;
    int64_t _account(const PlacedProp& prop) const;
    int _new_jid(const PlacedProp& prop);
    void _save_job(PlacedProp& prop, const PlacedProp::SmeltJob& job, bool gone = false);
    void _push_burn(PlacedProp& prop);
    double _sync_left = JOB_SYNC;
    double _restore_left = 0.0;
};
