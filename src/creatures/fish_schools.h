#pragma once
// Schools of small fish just below the sea surface around the player: a
// pool of at most 16 fish shared by at most 4 schools, spawned in deep enough
// water near the player, steered along the sea and dropped when far, dry or
// on a planet change. Scenery only: each client keeps its own.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class FishSchools {
public:
    static constexpr int MAX_FISH = 16;
    static constexpr int MAX_SCHOOLS = 4;
    static constexpr int SCHOOL_MIN = 3;
    static constexpr int SCHOOL_MAX = 5;
    static constexpr double SPAWN_NEAR = 10.0;
    static constexpr double SPAWN_FAR = 34.0;
    static constexpr double DESPAWN_DIST = 48.0;
    static constexpr int MIN_DEPTH = 2;
    static constexpr double CHECK_PERIOD = 0.5;
    static constexpr double SCHOOL_SPEED = 0.9;
    static constexpr std::array<glm::dvec3, 4> FISH_COLORS = {
        glm::dvec3{0.30, 0.38, 0.16}, {0.18, 0.26, 0.40}, {0.55, 0.32, 0.12}, {0.42, 0.44, 0.46}};
    static bool fish_planet(const std::string& name) { return name == "Терра"; }

    struct Fish {
        bool made = false;
        bool busy = false;
        glm::dvec3 off{0.0};
        double ph = 0.0;
        double scale = 1.0;
        int colour = 0;
        // Where it is drawn: position, forward (-z) and up (+y), tail yaw.
        glm::dvec3 pos{0.0};
        glm::dvec3 fwd{0.0, 0.0, -1.0};
        glm::dvec3 up{0.0, 1.0, 0.0};
        double tail = 0.0;
    };
    struct School {
        glm::dvec3 center{0.0};
        glm::dvec3 heading{0.0};
        double radius = 0.0;
        std::vector<int> fish;
        double turn = 0.0;
        double wander = 0.0;
        std::optional<double> probe;
    };

    // What the schools read of the world.
    struct View {
        std::string planet;
        bool has_water = false;
        int water = 0;
        bool space_mode = false;
        std::optional<glm::dvec3> player;
    };
    using WaterTest = std::function<bool(const glm::dvec3&)>;

    explicit FishSchools(uint64_t seed = 1) : _rng(int64_t(seed)) {}
    void update(double delta, const View& view, const WaterTest& wet);
    bool add_school(const glm::dvec3& center);
    void drop_all();

    const std::vector<School>& schools() const { return _schools; }
    const std::array<Fish, MAX_FISH>& pool() const { return _pool; }
    int free_fish() const;

private:
    void _tidy(const glm::dvec3& player, const WaterTest& wet);
    void _try_spawn(const glm::dvec3& player, int sea, const WaterTest& wet);
    void _move(School& s, double delta, const WaterTest& wet);
    void _drop(size_t index);

    engine::Rng _rng;
    std::array<Fish, MAX_FISH> _pool{};
    std::vector<School> _schools;
    double _check = 0.0;
    double _t = 0.0;
    std::string _planet;
    bool _seen_planet = false;
};
