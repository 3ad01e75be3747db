#pragma once
// The sky's links into the game scene: the storm's effects once the sky has
// started, and online the server's clock and its bolts.
class SkyPart;
class World;
struct WorldPartsSetup;

SkyPart& link_sky(World& world, const WorldPartsSetup& setup);
