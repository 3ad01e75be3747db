#pragma once
// The hostile machines' and the dead's models. The crash guard robot: the
// ten limbs of its ragdoll, each a node at its joint carrying its plates,
// laid side by side under the root as the ragdoll takes them apart (the game
// rigs them into a body at run time), with its visor in a material whose
// name begins with "glow". The zombie: a bone tree with its clips, "Idle",
// "Walk", "Attack", "Attack2" and the watcher's "Peek".
#include "glb_builder.h"

namespace hostile_figures {

constexpr const char* ROBOT_PATH = "models/CrashRobot/robot.glb";
void robot(GlbBuilder& b);
constexpr const char* SPIDER_PATH = "models/SpiderBot/spider_bot.glb";
// The desert's spider: "Body" with its glowing eyes, six legs "Leg_L1" ..
// "Leg_R3" reaching out from it, each with its "Foot_" down to the ground;
// the left legs on +x, as the leg animation turns them.
void spider(GlbBuilder& b);
constexpr const char* ZOMBIE_PATH = "models/zombie/zombie.glb";
void zombie(GlbBuilder& b);

}  // namespace hostile_figures
