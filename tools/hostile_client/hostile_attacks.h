#pragma once
// The attacks of a modified client on the dedicated server: every request
// well formed, only the claim behind it false. Each attack sets up what it
// needs with honest requests, makes its false claim and then judges from
// what the clients are told whether the server gave way.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostile_rig.h"

enum class Verdict { HELD, GAVE_WAY, NOT_RUN };

struct AttackResult {
    int item = 0;            // the group of weaknesses it belongs to
    std::string key;         // its name on the command line
    std::string what;        // what it tries, in a line
    Verdict verdict = Verdict::NOT_RUN;
    std::string detail;      // what was seen, for the operator
};

struct AttackOptions {
    int safes = 300;          // heaped on the attacker's claim for the stall
    int clears = 100;         // cleared-cell batches in one burst, more than two windows take
    int cells = 160;          // cells a batch (160 is the most the server takes)
    int lamps = 2000;         // lamps, plants and graves each: more than any sane quota
    int relays = 1000;        // requests that are passed on to every player
    double slow_answer = 0.25;  // seconds an honest request may wait during the stall
};

// The victim's base, the attacker's stand and a bystander in the landing
// guard, shared by every attack.
struct HostileScene {
    HostileRig& rig;
    HostilePeer* victim = nullptr;
    HostilePeer* attacker = nullptr;
    HostilePeer* bystander = nullptr;
    glm::dvec3 home{0.0};     // where the victim stands
    glm::dvec3 site{0.0};     // the victim's safe, 13.5 m south of it
    glm::dvec3 far{0.0};      // where the attacker stands, 150 m from the victim
    glm::dvec3 open{0.0};     // unclaimed ground 150 m from the attacker
    int64_t safe_id = 0;
    int64_t chest_id = 0;       // guarded by the safe
    int64_t plain_chest_id = 0;  // the victim's, just outside the claim
    bool base_stored = false;  // the server kept the victim's safe and chest
};

struct Attack {
    int item;
    std::string_view key;
    std::string_view what;  // Russian line for the report
    AttackResult (*run)(HostileScene&, const AttackOptions&);
};

// In the order they run: those that leave the attacker with more rights
// (a cracked safe) or without a connection (a second login) come last.
std::span<const Attack> hostile_attacks();

// Joins the three players and builds the scene; false when the server did
// not let them in. A base the server did not keep leaves the attacks on it
// not run.
bool build_scene(HostileScene& scene);

// Runs the attacks whose key is in `only` (all when empty).
std::vector<AttackResult> run_attacks(HostileScene& scene, const AttackOptions& options,
                                      const std::vector<std::string>& only = {});

const char* verdict_text(Verdict v);
