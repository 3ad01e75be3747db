#pragma once
// The structures' links into the game scene: the starter pod, the server's
// welcome and kit online, the town's lights, door and fountain with the other
// players' figures, and the landing pods' falls, sounds and clock.
class SkyPart;
class World;
struct WorldPartsSetup;

void link_structures(World& world, const WorldPartsSetup& setup, SkyPart* sky);
