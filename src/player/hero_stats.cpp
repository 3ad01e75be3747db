/*
 * Keeps the lasting record in one JSON object, with short memories beside it: the last cause of
 * harm, the creatures hit and the last position. note_cause and note_hit store a time, count_death
 * turns the cause into a count, and tick sweeps the creatures about once a second to count kills.
 * The times passed in must come from one clock, since ages are plain differences.
 */
#include "player/hero_stats.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/creature_tag.h"

void HeroStats::note_cause(std::string_view c, double now_s) {
    _cause = std::string(c);
    _cause_at = now_s;
}

void HeroStats::stat_add(std::string_view key, double n) {
    // One NaN or infinity added to a sum would spoil it for good.
    if (!std::isfinite(n)) return;
    const std::string k(key);
    // Looking up a missing key creates it as null, which counts as 0 below.
    const engine::Json& v = stats[k];
    const double had = v.is_number() ? v.get<double>() : 0.0;
    stats[k] = had + n;
}

void HeroStats::stat_count(std::string_view key, std::string_view what, int n) {
    const std::string k(key);
    // An entry of any other type, a missing one included, is replaced by an empty object before
    // counting.
    if (!stats[k].is_object()) stats[k] = engine::Json::object();
    engine::Json& d = stats[k];
    const std::string w(what);
    const int had = d.contains(w) && d[w].is_number() ? d[w].get<int>() : 0;
    d[w] = had + n;
}

double HeroStats::stat(std::string_view key) const {
    const auto it = stats.find(std::string(key));
    return it != stats.end() && it->is_number() ? it->get<double>() : 0.0;
}

int HeroStats::count_of(std::string_view key, std::string_view what) const {
    const auto it = stats.find(std::string(key));
    if (it == stats.end() || !it->is_object()) return 0;
    const auto e = it->find(std::string(what));
    return e != it->end() && e->is_number() ? e->get<int>() : 0;
}

std::string HeroStats::death_cause(double now_s, double hunger) const {
    // A fresh cause wins even when hunger is 0. One noted at 100 s still names a death at 111.9 s,
    // but no longer at 112 s.
    if (!_cause.empty() && now_s - _cause_at < CAUSE_FRESH) return _cause;
    if (hunger <= 0.0) return "Голод";
    return "Неизвестная причина";
}

void HeroStats::count_death(double now_s, double hunger) {
    // The cause must be named before it is cleared; clearing keeps the next death from inheriting
    // it.
    last_death_cause = death_cause(now_s, hunger);
    _death_at = now_s;
    stat_count("deaths", last_death_cause);
    _cause.clear();
}

// The order matters: once the creature is destroyed its pointer dangles, and the expired test
// keeps it from being read.
bool HeroStats::_mob_dead(const HitMob& h) { return h.alive.expired() || h.mob->creature_dead(); }

void HeroStats::note_hit(const CreatureTag* mob, double now_s) {
    if (!mob) return;
    std::string label = mob->creature_label();
    if (label.empty()) return;
    // Another hit on the same creature overwrites the entry and restarts its 15 s. The label is
    // stored here so that a kill can be counted after the creature is gone.
    _hit_mobs[mob] = HitMob{mob, mob->creature_alive(), std::move(label), now_s};
}

void HeroStats::_count_kills(double now_s) {
    for (auto it = _hit_mobs.begin(); it != _hit_mobs.end();) {
        // Death is tested before age, so a creature found dead at 15.4 s still counts if no sweep
        // dropped it earlier. erase gives the next entry, so only the last branch steps on.
        if (_mob_dead(it->second)) {
            stat_count("kills", it->second.label);
            it = _hit_mobs.erase(it);
        } else if (now_s - it->second.at > HIT_MEMORY) {
            it = _hit_mobs.erase(it);
        } else {
            ++it;
        }
    }
}

void HeroStats::tick(const Tick& t) {
    stat_add("time", t.delta);
    if (_grace_left > 0.0) _grace_left = std::max(_grace_left - t.delta, 0.0);
    if (_pos_known && !t.seated_or_aboard) {
        const double d = glm::distance(_pos, t.position);
        // A step of 3 or more adds nothing, so a teleport does not count as walking.
        if (std::isfinite(d) && d < STEP_MAX) stat_add("dist", d);
    }
    // Stored while seated too, so the first step after standing up does not count the whole ride.
    _pos = t.position;
    _pos_known = true;
    _stat_t -= t.delta;
    if (_stat_t > 0.0) return;
    // The timer starts at 0, so the very first step already runs the part below.
    _stat_t = 1.0;
    if (!t.planet.empty()) {
        if (!stats["planets"].is_array()) stats["planets"] = engine::Json::array();
        engine::Json& list = stats["planets"];
        // The list holds each name once, in the order of first visits.
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const engine::Json& v) { return v.is_string() && v.get<std::string>() == t.planet; });
        if (!known) list.push_back(std::string(t.planet));
    }
    _count_kills(t.now_s);
}

void HeroStats::from_json(const engine::Json& doc) {
    // Emptied first, so a record that is no object leaves blank statistics rather than the old
    // ones.
    stats = engine::Json::object();
    if (!doc.is_object()) return;
    // Only known keys come over; a negative, infinite or non-number value is dropped and later
    // reads as 0.
    for (const char* key : {"time", "dist", "mined", "placed", "eaten"}) {
        const auto it = doc.find(key);
        if (it != doc.end() && it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0)
            stats[key] = it->get<double>();
    }
    const auto planets = doc.find("planets");
    if (planets != doc.end() && planets->is_array()) {
        stats["planets"] = engine::Json::array();
        for (const engine::Json& p : *planets)
            if (p.is_string()) stats["planets"].push_back(p);
    }
    // Counts must be whole and above 0: 3 is kept, while 0, -1 and 2.5 are left out.
    for (const char* key : {"deaths", "kills"}) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_object()) continue;
        stats[key] = engine::Json::object();
        for (auto e = it->begin(); e != it->end(); ++e)
            if (e->is_number_integer() && e->get<int64_t>() > 0) stats[key][e.key()] = e->get<int64_t>();
    }
}
