#pragma once
// The ore scanner: the nearest iron, copper, gold or diamond ore within five
// cells of the hero's cell, searched every 0.3 s while the scanner is in
// hand, and a beep that quickens and grows louder as the ore comes nearer.
#include <functional>
#include <optional>

#include "planet/block_cell.h"

struct OreFind {
    int ore = -1;
    double dist = 0.0;
};

class OreScanner {
public:
    using BlockAt = std::function<int(int face, int i, int j, int y)>;

    static constexpr int RADIUS = 5;
    static constexpr double MAX_DIST = 5.0;
    static constexpr double SEARCH_EVERY = 0.3;
    static constexpr double FAR_PERIOD = 1.4;
    static constexpr double NEAR_PERIOD = 0.18;
    static constexpr double FAR_DB = -22.0;

    // 1331 cells, dy outer, then dj, then di, each from -5 up; the first of
    // equal distance wins.
    static std::optional<OreFind> scan(const BlockCell& at, const BlockAt& block_at);
    static bool is_ore(int block);
    // The beep's period in seconds and its volume for an ore at `dist`.
    static double beep_period(double dist);
    static double beep_db(double dist);

    // What one frame of the scanner in hand asks for.
    struct Frame {
        bool refresh_view = false;  // the finding's ore changed
        bool beep = false;          // play the finding's beep at beep_db
    };
    // In hand: searches on its clock and counts the beep down. `block_at`
    // runs only when a search is due.
    Frame update(double delta_seconds, const BlockCell& at, const BlockAt& block_at);
    // Out of hand: the finding is forgotten (true when there was one).
    bool clear();
    // The use action's search: stores and returns the finding.
    std::optional<OreFind> use(const BlockCell& at, const BlockAt& block_at);

    int ore() const { return _ore; }
    double dist() const { return _dist; }

private:
    int _ore = -1;
    double _dist = 0.0;
    double _search = 0.0;
    double _beep = 0.0;
};
