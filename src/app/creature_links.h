#pragma once
// The creatures' links into the game scene: the local hero as their prey
// and listener, the other players' figures online, the chickens a dropped
// grass tuft calls, the desert's flytraps, and the sky clock's day and night.
class CreaturesPart;
class SkyPart;
class World;
struct WorldPartsSetup;

CreaturesPart& link_creatures(World& world, const WorldPartsSetup& setup);
void link_flytraps(World& world, CreaturesPart& creatures);
void link_creature_days(CreaturesPart& creatures, SkyPart& sky);
