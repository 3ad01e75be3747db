#pragma once
// What the server keeps of a player's kit, field by field, and the gain-pool
// rule that decides whether a kit is believable: a kit may be worth more than
// the last accepted one only by what the pool holds plus a small allowance
// for the time since. Pure functions; the Net node holds the tables.
#include <cstddef>
#include <cstdint>

#include "engine/files/json_file.h"

class KitRules {
public:
    static constexpr int MAX_STACK = 9999;
    static constexpr int MAX_KINDS = 200;
    static constexpr double POOL_MAX = 20000.0;
    static constexpr double FREE = 30.0;
    static constexpr double PER_SEC = 0.3;
    static constexpr double TIME_MAX = 120.0;
    // The client pushes its kit this often; the free part of the allowance
    // fills over one such period, so a stock client sees the whole of it.
    static constexpr double KIT_PERIOD = 30.0;
    static constexpr double PLANET_RADIUS = 3000.0;
    // The journal's lines kept, in bytes of text: the newest lines win.
    static constexpr size_t JOURNAL_BYTES = 16000;

    // Every field to its limits; anything of a wrong kind gives the default.
    static engine::Json clean(const engine::Json& kit);
    // The worth of a kit's "inv" (0 for none).
    static double value_of_kit(const engine::Json& kit);

    struct Verdict {
        bool accepted = false;
        double pool = 0.0;     // the pool after an accepted kit
        double delta = 0.0;    // after - before
        double allowed = 0.0;  // pool + allowance
    };
    static Verdict judge(double before, double after, double pool, double since_seconds);
    // What may appear without credit `since_seconds` after the last accepted
    // kit: a budget of the account that grows with time, never a fixed sum a
    // request (kits sent back to back would each bring FREE more).
    static double allowance(double since_seconds);
};
