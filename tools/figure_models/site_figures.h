#pragma once
// The crash shuttle (standard and desert) with its loose "Debris_" parts at
// the top of the model and its glowing surfaces in the material "heat", and
// the five derelict sites, each standing on its levelled platform in the
// site's frame (x east, y up, z south) and leaving clear the spots where the
// game puts the site's boss, log notes and the camp's warriors.
#include <vector>

#include "alien_figures.h"

const std::vector<AlienFigure>& site_figures();
