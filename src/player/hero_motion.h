#pragma once
// The hero's walking body: the moving row of the physics step (walking,
// running, swimming and jumping under the planet's gravity, with the knock
// and the slow of the hero's life), the ladders, getting out of a block grown
// around the body, and the fall through the world back to the spawn. It keeps
// the ladder zones and the last step's choice; the velocity and the ship's
// floor stay the Player's, where the seats, the save and the bots set them.
class Player;

class HeroMotion {
public:
    explicit HeroMotion(Player& hero) : _hero(hero) {}

    // The moving row: false when there is nothing to move (no World or body).
    bool move(double delta);
    // Lifts a body stuck inside a block to the first two free cells above
    // (false when it is free, or there is none within 12 blocks).
    bool unstuck();
    // On a ladder the climb keys set the speed along the up.
    void ladder_climb();
    void place_at_spawn();
    // A ladder zone entered or left (zones may overlap).
    void set_ladder(bool entered);

    // The last step's choice: running, swimming.
    bool running() const { return _run; }
    bool swimming() const { return _swim; }

private:
    Player& _hero;
    int _ladder_zones = 0;
    bool _run = false;
    bool _swim = false;
};
