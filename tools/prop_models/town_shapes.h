#pragma once
// The spawn town's dressed models and the ruins' crates, one builder each,
// by their path under the resource folder. The names the game finds in them:
// "Water..." meshes in the fountain, "DoorL", "DoorR" and the material
// "dr_lamp" in the door, "Tail" and "fish_body" in the fish, glowing
// materials in the street lamp and the floodlight, and a "...Lid" node in
// every crate.
#include <vector>

#include "prop_shapes.h"

std::vector<PropShape> town_shapes();
