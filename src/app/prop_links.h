#pragma once
// The placed props' links into the game scene: the server's prop layer and
// the hero's bag online, the beds' sun and morning on the sky clock, the
// hostile walkers that keep a sleeper up, and the doors' sounds.
class CreaturesPart;
class PropsPart;
class SkyPart;
class World;
struct WorldPartsSetup;

PropsPart& link_props(World& world, const WorldPartsSetup& setup, SkyPart* sky, CreaturesPart* creatures);
