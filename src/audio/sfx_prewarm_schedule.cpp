#include "audio/sfx_prewarm_schedule.h"

int SfxPrewarmSchedule::tick(double dt_seconds, bool has_player, Sfx& sfx, engine::WorkerPool& pool) {
    if (!has_player || done()) return -1;
    _countdown -= dt_seconds;
    if (_countdown > 0.0) return -1;
    _countdown = INTERVAL;  // not carried over: a long frame delays the rest
    const int row = _next++;
    pool.submit("sfx prewarm", [&sfx, row] { sfx.prewarm(row); });
    return row;
}
