#pragma once
// The storm's effects on the hero, the creatures, the sounds and the server:
// a bolt burns the local hero and strikes what stands near it, its sky cells
// are reported online, and the thunder and the burning trees' crackle play on
// the client's sound output (the hero's when none is handed in).
class Net;
class Sfx;
class WeatherFx;
class World;
namespace engine {
class AudioDevice;
}

void link_storm(World& world, WeatherFx& fx, Sfx* sfx, Net* net, engine::AudioDevice* audio);
