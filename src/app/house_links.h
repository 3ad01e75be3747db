#pragma once
// House and cave life's links into the game scene: the local hero as cave
// life follows it, the scene's answers to house life, the server's house
// layer and players online, push-to-talk calling the cat, and the sky
// clock's days that tunnels age by.
class HousesPart;
class SkyPart;
class World;
struct WorldPartsSetup;

HousesPart& link_houses(World& world, const WorldPartsSetup& setup);
void link_cave_days(HousesPart& houses, SkyPart& sky);
