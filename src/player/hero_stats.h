#pragma once
// The hero's statistics ("time", "dist", "mined", "placed", "eaten",
// "planets", "deaths" by cause, "kills" by creature) and the rule that names
// what killed it: every harm notes its cause first, and a death takes the
// cause noted in the last 12 s. Creatures the hero hit are watched for 15 s
// so that one dying of its wounds still counts as a kill.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "engine/scene/node_ref.h"

class CreatureTag;

class HeroStats {
public:
    static constexpr double CAUSE_FRESH = 12.0;   // a cause older than this no longer names a death
    static constexpr double HIT_MEMORY = 15.0;    // a creature hit longer ago than this no longer counts
    static constexpr double STEP_MAX = 3.0;       // longer moves are jumps, not walking
    static constexpr double PRINT_GRACE = 6.0;

    engine::Json stats = engine::Json::object();
    // The last hurt's cause; the seconds left of a fresh body's grace.
    const std::string& cause() const { return _cause; }
    double grace_left() const { return _grace_left; }
    void set_grace_left(double seconds) { _grace_left = seconds; }
    std::string last_death_cause;

    void note_cause(std::string_view c, double now_s);
    double cause_age(double now_s) const { return now_s - _cause_at; }
    void stat_add(std::string_view key, double n = 1.0);
    void stat_count(std::string_view key, std::string_view what, int n = 1);
    double stat(std::string_view key) const;
    int count_of(std::string_view key, std::string_view what) const;

    // The cause of a death now: the fresh cause, else starving, else unknown.
    std::string death_cause(double now_s, double hunger) const;
    // Counts a death under its cause and clears the cause.
    void count_death(double now_s, double hunger);
    // The game clock when the last death was counted (far in the past
    // before the first), and the seconds since.
    double death_at() const { return _death_at; }
    double death_age(double now_s) const { return now_s - _death_at; }

    // A creature the hero hit (only labelled ones are kept; null is none).
    void note_hit(const CreatureTag* mob, double now_s);

    // Every physics step: time, distance (not while seated or aboard), and
    // once a second the planet list and the kills.
    struct Tick {
        double delta = 0.0;
        glm::dvec3 position{0.0};
        bool seated_or_aboard = false;
        std::string_view planet;
        double now_s = 0.0;
    };
    void tick(const Tick& t);
    // A respawn or planet change: the next step starts the distance afresh.
    void forget_position() { _pos_known = false; }
    size_t watched_mobs() const { return _hit_mobs.size(); }

    // The save's record: the stats dictionary as it stands (cleaned on restore).
    engine::Json to_json() const { return stats; }
    void from_json(const engine::Json& doc);

private:
    std::string _cause;
    double _cause_at = -100.0;
    double _death_at = -1e9;
    double _grace_left = 0.0;
    struct HitMob {
        const CreatureTag* mob = nullptr;  // read only while `alive` holds
        std::weak_ptr<const bool> alive;
        std::string label;
        double at = 0.0;
    };
    // Gone (destroyed) or dead by its own account.
    static bool _mob_dead(const HitMob& h);
    void _count_kills(double now_s);

    std::map<const CreatureTag*, HitMob> _hit_mobs;
    glm::dvec3 _pos{0.0};
    bool _pos_known = false;
    double _stat_t = 0.0;
};
