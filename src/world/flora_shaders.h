#pragma once
// The plants' shaders. Every one draws both faces, has no highlight, lights
// the plant like the ground under it (its normal is the planet's up there),
// discards texels with alpha below 0.5 and sways in the vertex stage only.
#include <string_view>

namespace FloraShaders {
std::string_view grass();
std::string_view stem();    // reeds and algae: height, amp, speed
std::string_view lily();
std::string_view desert();  // height, amp, speed, glow
}  // namespace FloraShaders
