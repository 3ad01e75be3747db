#pragma once
// Rain and snow around the player: whether anything falls, which of the two
// systems run and how much, and where their emitters hang. Nothing falls in
// space, without a player, or above 8 m under the cloud base; in a mixed zone
// both systems run at once.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

// Where and how much rain and snow fall this frame.
struct PrecipitationState {
    bool falling = false;
    bool rain_on = false;
    bool snow_on = false;
    double rain_ratio = 0.0;
    double snow_ratio = 0.0;
    glm::dvec3 emitter_pos{0.0};
    glm::dmat3 emitter_basis{1.0};  // columns east, up, north
};

struct PrecipitationInput {
    bool raining = false;  // the sky clock reports rain
    bool space = false;
    bool has_player = false;
    glm::dvec3 player_pos{0.0};
    double cloud_base = 300.0;  // altitude of the cloud layer above 3000 m
    double snow_share = 0.0;    // snow fraction at the player (used while falling)
    double heavy = 0.0;         // the storm's heaviness, 0..1
};

class Precipitation {
public:
    static PrecipitationState compute(const PrecipitationInput& in);
};
