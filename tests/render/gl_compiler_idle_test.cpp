// The compiler is let go only after a quiet spell that follows a build, and
// once a spell: released on every frame, each new build would pay for the
// driver's built-in library again; never released, it stays in memory for
// the whole game.
#include "engine/render/gl/gl_compiler_idle.h"

#include <gtest/gtest.h>

using engine::GlCompilerIdle;

TEST(GlCompilerIdle, releases_once_after_each_quiet_spell_that_follows_a_build) {
    constexpr double IDLE = GlCompilerIdle::IDLE_SECONDS;
    struct Frame {
        double now;
        uint64_t builds;
        bool release;
        const char* why;
    };
    const Frame frames[] = {
        {0.0, 0, false, "nothing built yet"},
        {IDLE + 1.0, 0, false, "idle, but the compiler was never used"},
        {IDLE + 2.0, 7, false, "the start's programs"},
        {2 * IDLE + 1.0, 7, false, "not yet idle long enough"},
        {2 * IDLE + 2.0, 7, true, "idle for the whole spell"},
        {2 * IDLE + 3.0, 7, false, "already let go"},
        {3 * IDLE + 9.0, 8, false, "a new kind of thing in view"},
        {4 * IDLE + 8.0, 9, false, "another, which starts the spell again"},
        {5 * IDLE + 7.0, 9, false, "short of the spell after the last build"},
        {5 * IDLE + 8.0, 9, true, "idle again"},
    };
    GlCompilerIdle idle;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.why);
        EXPECT_EQ(idle.should_release(f.now, f.builds), f.release);
    }
}
