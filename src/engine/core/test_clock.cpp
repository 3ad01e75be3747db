/*
 * Reads the clock scale from the environment on every call; trailing characters, NaN or
 * out-of-range numbers give 1.
 */
#include "engine/core/test_clock.h"

#include <cstdlib>
#include <cstring>

namespace engine {

double test_clock_scale() {
    const char* text = std::getenv("LUMIVARDEN_TEST_CLOCK");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= 1.0 && v <= 4.0)) return 1.0;
    return v;
}

}  // namespace engine
