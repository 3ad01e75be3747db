#pragma once
// House and cave life's links into the game scene: the local hero as cave
// life follows it with the sky clock's days that tunnels age by, the scene's
// answers to house life, the server's house layer and players online, and
// push-to-talk calling the cat.
class HousesPart;
class World;
struct WorldPartsSetup;

HousesPart& link_houses(World& world, const WorldPartsSetup& setup);
