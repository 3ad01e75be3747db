#pragma once
// The bot's model of a ruin's radiation: the zones it keeps out of, the dose
// it would take leaving a point or walking a path, and the goals it gave up
// after being driven back from them. Closed formulas over a handful of zones,
// so the walker can weigh whole candidate paths every plan.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class BotRadiation {
public:
    static constexpr double RAD_R = 75.0;     // a ruin's own radius
    static constexpr double RAD_DPS = 1.4;    // health a second at a ruin's centre
    static constexpr double RAD_SAFE = 7.0;   // the most dose a point or path may cost
    static constexpr double ZONE_R = RAD_R + 4.0;
    static constexpr double EXIT_R = RAD_R + 12.0;  // where a flight out aims
    static constexpr double ZONE_SEARCH = 700.0;
    static constexpr double ZONE_EVERY = 5.0;
    // Flights from goals this near each other are one goal.
    static constexpr double SAME_GOAL = 15.0;
    static constexpr double FLEE_MEMORY = 120.0;
    static constexpr int FLEES_TO_BAN = 3;
    static constexpr double BAN_TIME = 600.0;

    struct Zone {
        glm::dvec3 centre{0.0};
        double radius = ZONE_R;
    };

    // The zones of the standing ruins within ZONE_SEARCH of `at`.
    static std::vector<Zone> zones_around(const std::vector<glm::dvec3>& ruins, const glm::dvec3& at);
    static bool in_hot(const glm::dvec3& p, const std::vector<Zone>& zones);
    // p lies at least `margin` beyond the edge of every zone.
    static bool clear_of(const glm::dvec3& p, const std::vector<Zone>& zones, double margin);
    // What walking out from p costs: the time out times the rate on the way.
    static double dose(const glm::dvec3& p, const std::vector<Zone>& zones);
    static double path_dose(const std::vector<glm::dvec3>& path, const std::vector<Zone>& zones);
    // A straight walk from `from` to `to`, counted a metre at a time.
    static double line_dose(const glm::dvec3& from, const glm::dvec3& to, const std::vector<Zone>& zones);
    // Walking from `from` through the points of `route` in order.
    static double route_dose(const glm::dvec3& from, const std::vector<glm::dvec3>& route,
                             const std::vector<Zone>& zones);
    // Whether a flight out should take the planned `route` to `exit` rather
    // than run straight: only when it costs at most a little more than the
    // straight line (which the bot runs, jumping its snags, without a route).
    static bool route_worth_it(const glm::dvec3& from, const glm::dvec3& exit, const std::vector<glm::dvec3>& route,
                               const std::vector<Zone>& zones);
    // A trip to `to` and back along the straight line, with STAY_S spent there.
    static constexpr double STAY_S = 6.0;
    static double trip_dose(const glm::dvec3& from, const glm::dvec3& to, const std::vector<Zone>& zones);
    // The health a second at p.
    static double rate(const glm::dvec3& p, const std::vector<Zone>& zones);
    static bool ok(const glm::dvec3& p, const std::vector<Zone>& zones);
    // The point 87 m from `centre` in the flat direction from it to `from`
    // (`fallback` when the bot stands on the centre), under the up `up`.
    static glm::dvec3 exit_point(const glm::dvec3& centre, const glm::dvec3& from, const glm::dvec3& up,
                                 const glm::dvec3& fallback);

    // Notes a flight from radiation on the way to `goal`; true when that goal
    // is now banned (the third flight within two minutes).
    bool note_flee(const glm::dvec3& goal, double now);
    bool banned(const glm::dvec3& pos, double now);
    size_t flee_notes() const { return _flees.size(); }

private:
    struct Stamp {
        glm::dvec3 pos{0.0};
        double t = 0.0;
    };
    std::vector<Stamp> _flees;
    std::vector<Stamp> _bans;  // t: until when
};
