#pragma once
// The World's flock spawner of sparrows: every 6 s it frees the birds that
// fell more than 140 m behind the hero (all of them in space) and, by day on
// a planet with trees, may start a new flock of 3..6 on a leaf perch 18..45 m
// from the hero while fewer than two flocks live. It owns the birds; a
// flock's list outlives its members until the whole flock is gone.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/sparrow.h"

class SparrowFlocks {
public:
    static constexpr double SPARROW_CHECK = 6.0;
    static constexpr int SPARROW_FLOCKS = 2;
    static constexpr double SPARROW_FAR = 140.0;

    struct Planet {
        bool space_mode = false;
        bool arida = false;
        bool trees = true;
    };

    explicit SparrowFlocks(SparrowHost& host) : _host(host) {}

    // The frame pass (`update_sparrows`).
    void update(double delta, const Planet& planet);
    void physics_step(double delta);
    // A flock of n on the perch; the spawner's own draw picks n when 0.
    void spawn_flock(const glm::dvec3& perch, int n = 0);
    void clear();

    std::vector<Sparrow*> living() const;
    int flock_count() const;
    int flock_seq() const { return _flock_seq; }
    double check_left() const { return _left; }

private:
    void _reap();

    SparrowHost& _host;
    double _left = 4.0;
    int _flock_seq = 0;
    std::vector<std::unique_ptr<Sparrow>> _birds;
};
