#pragma once
// The machines' links into the game scene (stations, the grid, cookware, the
// table and the socket): their sounds, the server's machine layer online,
// the local hero's hands, camera, open panel and crafted list, and the sky's
// storm and day length.
class SkyPart;
class World;
struct WorldPartsSetup;

void link_machines(World& world, const WorldPartsSetup& setup, SkyPart* sky);
