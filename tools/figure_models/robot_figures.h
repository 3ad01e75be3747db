#pragma once
// The crash guard robot's model: the ten limbs of its ragdoll, each a node
// at its joint carrying its plates, laid side by side under the root as the
// ragdoll takes them apart (the game rigs them into a body at run time),
// with its visor in a material whose name begins with "glow".
#include "glb_builder.h"

namespace robot_figures {

constexpr const char* ROBOT_PATH = "models/CrashRobot/robot.glb";
void robot(GlbBuilder& b);

}  // namespace robot_figures
