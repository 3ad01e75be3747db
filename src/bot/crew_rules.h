#pragma once
// The rules of a colony flight that hold without any hero: when a seated
// pilot takes off, who counts as crew, where a crew member stands, and the
// ship's ramp laid to the ground (the same rule the ship itself follows), so
// that the pilot's and the crew's walks meet the real ramp.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "sky/ship_frame.h"

class CrewRules {
public:
    static constexpr const char* COLONY_NAME = "Сильва";
    static constexpr int HOME_PLANET = 0;
    static constexpr std::string_view CREW_ROLES[] = {"builder", "warrior", "miner", "raider"};
    static constexpr double CREW_WAIT = 900.0;
    static constexpr double FULL_AFTER = 8.0;   // all crew aboard
    static constexpr double EMPTY_AFTER = 20.0;  // nobody to wait for
    static constexpr double RECORD_AGE = 150.0;
    static constexpr glm::dvec3 CREW_SPOTS[] = {{0.85, ShipFrame::DECK1, 0.25},
                                                {-0.85, ShipFrame::DECK1, 0.25},
                                                {0.8, ShipFrame::DECK1, -0.45},
                                                {-0.8, ShipFrame::DECK1, -0.45}};

    enum class Launch { WAIT, ALL_ABOARD, SHORT };
    // aboard of crew after `waited` seconds in the seat.
    static bool all_aboard(int aboard, int crew, double waited);
    // The pilot's verdict at a crew check: never at night; with everyone in,
    // or once the longest wait has passed with those who came.
    static Launch launch(int aboard, int crew, double waited, bool night);

    struct Count {
        int aboard = 0;
        int crew = 0;
    };
    // Over the other bots' fresh records: those of a crew role, and of them
    // those who say they stand aboard.
    static Count count(const std::vector<engine::Json>& records);
    static bool crew_role(std::string_view role);
    // The standing spot of a nickname (a fixed hash, two may share one).
    static glm::dvec3 spot_of(const std::string& nick);

    // The ramp: its end z and height in ship coordinates.
    struct Ramp {
        double end_z = 0.0;
        double low = 0.0;
        double top_z() const { return ShipFrame::R_OUT + 0.1; }
        // The surface height at z, minus infinity off the ramp.
        double y_at(double z) const;
        // The point 1.3 m beyond the end at body height.
        glm::dvec3 foot() const { return {0.0, low + ShipFrame::FEET, end_z + 1.3}; }
    };
    // `ground_below`: the ground's height under the ramp's reach relative to
    // the ship's base, or nothing without a reading.
    static Ramp ramp(const double* ground_below);
    // Whether the ground before the ramp must be raised or cut first.
    static bool needs_walkway(const Ramp& r) { return r.low < WALKWAY_BELOW; }
    static constexpr double WALKWAY_BELOW = -1.6;
};
