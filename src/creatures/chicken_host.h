#pragma once
// What a chicken needs of the world around it: blocks, the hero, the sky
// clock, the flock, the held test, eggs on the ground, drops and the shared
// random source. The creatures part answers for the World; tests answer with
// a small flat world.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "world/item_ids.h"

class Chicken;
class NetMob;

enum class ChickenVoice { CLUCK, CROW, HURT };

class ChickenHost {
public:
    virtual ~ChickenHost() = default;
    // Air where no chunk data is loaded.
    virtual int block_at(const glm::dvec3& pos) const = 0;
    virtual int block_ijy(int face, int i, int j, int y) const = 0;
    virtual std::optional<glm::dvec3> hero_position() const = 0;
    virtual bool is_night(const glm::dvec3& up) const = 0;
    virtual int64_t day_number() const = 0;
    virtual double planet_g() const = 0;
    // Every chicken of the planet in the order they were made.
    virtual const std::vector<Chicken*>& chickens() const = 0;
    // True when the World holds the chicken and its step must end now.
    virtual bool hold_mob(Chicken& c) = 0;
    virtual int eggs_within(const glm::dvec3& at, double radius) const = 0;
    // A drop of count items near `at` (scattered 0.4..1.2 m when asked).
    virtual void drop(const glm::dvec3& at, ItemId item, int count, bool scatter) = 0;
    virtual double uniform() = 0;  // the shared random source, [0, 1)
    // The chicken is done (dead and gone, fallen out, released).
    virtual void remove_chicken(Chicken& c) = 0;
    virtual void voice(const Chicken& c, ChickenVoice v) = 0;
    // A peck of the rooster at the hero.
    virtual void hit_hero(int amount, const glm::dvec3& from) = 0;
    // Online: the hit goes to the server; the claim is given up.
    virtual bool online() const = 0;
    virtual void report_hit(const NetMob& m, int amount, bool shot) = 0;
    virtual void release_claim(const NetMob& m) = 0;
};
