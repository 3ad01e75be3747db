#pragma once
// Which mob kinds a planet hosts, as the world's own content makes them:
// chickens and wolves on any ground, night zombies and crash-site robots on
// every planet, aliens only where a planet has an alien fauna (its packs,
// its derelict's keepers, its camps and worms). A kill of a kind the planet
// never makes is a made-up mob and earns nothing.
class MobHosts {
public:
    static bool hosts(int planet, int kind);
};
