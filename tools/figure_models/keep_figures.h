#pragma once
// The models of what the hero keeps coming back to: the grave (its "Lid"
// and the lid's "Open" clip), the landing pod ("Lid", the glowing
// "PodStrip" and "LidLight", a screen face where the pod's code writes),
// and each planet's spawn beacon in that planet's light.
#include <vector>

#include "alien_figures.h"

const std::vector<AlienFigure>& keep_figures();
