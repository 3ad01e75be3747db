#pragma once
// The items' links into the game scene: the online object layer, the clocks
// (the system's and the sky's day), the glowing mushrooms of the cave floor,
// their snap and a grave's crumble on the client's output, and the regrowth
// of a gathered mushroom's spot; also the tuft that digging grass drops.
class CreaturesPart;
class ItemsPart;
class ObjectNet;
class SkyPart;
class World;
struct WorldPartsSetup;

ItemsPart& link_items(World& world, const WorldPartsSetup& setup, ObjectNet* object_net, SkyPart* sky,
                      CreaturesPart* creatures);
void link_plant_spawns(World& world, bool glow_mushrooms);
