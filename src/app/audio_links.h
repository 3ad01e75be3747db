#pragma once
// The music's links into the game scene: its rain loop follows the sky's
// rain and its night music the creatures' nightfall at the player.
class CreaturesPart;
class SkyPart;
class World;
struct WorldPartsSetup;

void link_audio(World& world, const WorldPartsSetup& setup, SkyPart* sky, CreaturesPart* creatures);
