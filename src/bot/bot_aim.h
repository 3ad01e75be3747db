#pragma once
// How far a bot's shot strays: a sideways spread per metre of distance that
// grows while the bot strafes or runs, while its foe runs, and in the first
// moment the foe is in sight; the vertical spread is a little smaller. The
// draws come from the bot's own generator, so a fight replays the same.
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class BotAim {
public:
    static constexpr double GOOD = 0.019;  // warriors and raiders
    static constexpr double PLAIN = 0.027;
    static constexpr double MOVING = 0.02;
    static constexpr double FOE_RUN = 0.025;   // at 5 m/s and more
    static constexpr double FRESH = 0.025;     // in sight less than 0.8 s
    static constexpr double VERTICAL = 0.8;

    static double spread(std::string_view role, bool moving, double foe_speed, double seen_t);
    // A standard normal draw (Box-Muller over two uniform draws).
    static double normal(engine::Rng& rng);
    // The error for a shot at distance d along dir, sideways n1 and
    // vertically n2 standard draws.
    static glm::dvec3 error(double d, const glm::dvec3& dir, const glm::dvec3& up, const glm::dvec3& facing, double s,
                            double n1, double n2);
};
