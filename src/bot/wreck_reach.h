#pragma once
// The ground a crashed shuttle's guard holds, as a home's site sees it.
#include <vector>

#include "bot/bot_path.h"

class CrashedPod;
class World;

// Its guard's body still lies by the wreck (it rises at the first passer),
// or a live guard stands within the robot's circle of it, or keeps its post there.
bool wreck_guarded(World& w, CrashedPod& pod);
// Each guarded wreck with the reach of the circle its guard keeps once
// risen: a home laid within it is a home its builder is shot at.
std::vector<BotPath::Zone> guarded_wrecks(World& w);
