/*
 * Detects quiet spells by comparing the build count with the last call's, so any change restarts
 * the timer and postpones the release.
 */
#include "engine/render/gl/gl_compiler_idle.h"

namespace engine {

bool GlCompilerIdle::should_release(double now_seconds, uint64_t builds) {
    if (builds != _builds) {
        _builds = builds;
        _last_build_seconds = now_seconds;
        _held = true;
        return false;
    }
    if (!_held || now_seconds - _last_build_seconds < IDLE_SECONDS) return false;
    _held = false;
    return true;
}

}  // namespace engine
