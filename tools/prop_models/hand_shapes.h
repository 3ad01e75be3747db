#pragma once
// The models held in the hero's hand: the two energy guns (with the muzzle
// nodes "B_Tip" and "R_Muzzle"), the saber (hilt, "Blade" and "BladeGlow"),
// the pager, the three soups and the two buckets. Each points along -z, its
// forward; the game fits it to its size in the hand.
#include <vector>

#include "prop_shapes.h"

std::vector<PropShape> hand_shapes();
