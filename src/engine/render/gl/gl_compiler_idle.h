#pragma once
// When to let the GLSL compiler go. Once anything was compiled, Mesa keeps
// its built-in function library (about 7 MB) for the next build; a game builds
// its programs in bursts (the start, a new kind of thing in view) and then
// nothing for minutes. After IDLE_SECONDS without a build the renderer asks
// the driver to release it; a later build makes it again, once.
#include <cstdint>

namespace engine {

class GlCompilerIdle {
public:
    static constexpr double IDLE_SECONDS = 30.0;

    // Called once a frame with the number of programs built so far: true when
    // the compiler was used and has been idle for IDLE_SECONDS since, once per
    // such quiet spell.
    bool should_release(double now_seconds, uint64_t builds);

private:
    uint64_t _builds = 0;
    double _last_build_seconds = 0.0;
    bool _held = false;  // built since the last release
};

}  // namespace engine
