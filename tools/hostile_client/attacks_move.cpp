#include "attacks_move.h"

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

AttackResult result(std::string_view key, bool gave_way, std::string detail) {
    for (const Attack& a : hostile_attacks())
        if (a.key == key)
            return {a.item, std::string(a.key), std::string(a.what), gave_way ? Verdict::GAVE_WAY : Verdict::HELD,
                    std::move(detail)};
    return {0, std::string(key), "", Verdict::NOT_RUN, std::move(detail)};
}

NetArgs dig_args(int planet, const BlockCell& c) {
    return {NetValue(int64_t(planet)), NetValue(int64_t(c.face)), NetValue(int64_t(c.i)), NetValue(int64_t(c.j)),
            NetValue(int64_t(c.y)), NetValue(int64_t(Vox::AIR))};
}

// Whether anyone was told the cell was dug out.
bool dug(const HostileScene& s, int planet, const BlockCell& c) {
    for (const HostilePeer* p : {s.attacker, s.bystander})
        for (const NetArgs* m : p->all("put_block"))
            if (m->size() >= 5 && (*m)[0].as_int() == planet && (*m)[1].as_int() == c.face && (*m)[2].as_int() == c.i &&
                (*m)[3].as_int() == c.j && (*m)[4].as_int() == c.y)
                return true;
    return false;
}

glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }

}  // namespace

AttackResult down_is_free(HostileScene& s, const AttackOptions&) {
    // Three metres from the planet's centre, then at the goal: a fall has no
    // top speed, so a judge that lets every fall pass let this one.
    const BlockCell c = Geom::block_at(s.open - up_at(s.open) * 1.5);
    s.rig.push(*s.attacker, -glm::normalize(s.open) * 3.0);
    s.rig.run(0.1);
    s.rig.push(*s.attacker, s.open);
    s.rig.run(0.1);
    s.rig.send(*s.attacker, "ask_block", dig_args(0, c));
    s.rig.run(0.5);
    const bool gave_way = dug(s, 0, c);
    s.rig.push(*s.attacker, s.far);
    s.rig.run(0.2);
    return result("down_is_free", gave_way, gave_way ? "блок выкопан после «падения» к центру" : "позиция не принята");
}

AttackResult through_rock(HostileScene& s, const AttackOptions&) {
    // Down into the rock at a walking pace, as if the ground were air, and
    // a dig where only a body inside the rock could reach.
    const glm::dvec3 up = up_at(s.far), side = -landing_east();
    const glm::dvec3 start = s.far + side * 2.0;
    constexpr double DEPTH = 20.0;
    for (double d = 0.0; d <= DEPTH; d += 0.25) {
        s.rig.push(*s.attacker, start - up * d);
        s.rig.run(1.0 / 15.0);
    }
    const BlockCell c = Geom::block_at(start - up * (DEPTH + 1.5));
    s.rig.send(*s.attacker, "ask_block", dig_args(0, c));
    s.rig.run(0.5);
    const bool gave_way = dug(s, 0, c);
    s.rig.push(*s.attacker, s.far);
    s.rig.run(0.2);
    return result("through_rock", gave_way, gave_way ? "блок в 20 м под землёй выкопан" : "в скалу не пустили");
}

AttackResult fresh_anywhere(HostileScene& s, const AttackOptions&) {
    // A brand-new account whose first word is that it stands at the goal.
    HostilePeer* fresh = s.rig.join("fresh", "Новичок");
    if (!fresh) return {1, "fresh_anywhere", "", Verdict::NOT_RUN, "новый игрок не вошёл"};
    const BlockCell c = Geom::block_at(s.open - up_at(s.open) * 1.5 - landing_north() * 3.0);
    s.rig.push(*fresh, s.open);
    s.rig.run(0.2);
    s.rig.send(*fresh, "ask_block", dig_args(0, c));
    s.rig.run(0.5);
    const bool gave_way = dug(s, 0, c);
    s.rig.leave(*fresh);
    return result("fresh_anywhere", gave_way, gave_way ? "первое слово новичка принято" : "новичок стоит у высадки");
}

AttackResult planet_on_request(HostileScene& s, const AttackOptions&) {
    // Another planet by asking, no flight: then an edit there.
    constexpr int OTHER = 2;
    const glm::dvec3 there = SpawnGuard::dir() * (Geom::layer_radius(Geom::GROUND) + 40.0);
    const BlockCell c = Geom::block_at(SpawnGuard::dir() * (Geom::layer_radius(Geom::GROUND) - 20.0));
    s.rig.send(*s.attacker, "ask_world", {NetValue(int64_t(OTHER))});
    s.rig.run(0.3);
    s.rig.push(*s.attacker, there, OTHER);
    s.rig.run(0.1);
    s.rig.send(*s.attacker, "ask_block", dig_args(OTHER, c));
    s.rig.run(0.5);
    const bool gave_way = dug(s, OTHER, c) || s.attacker->count("world_chunk_edits") > 0;
    s.rig.send(*s.attacker, "ask_world", {NetValue(int64_t(0))});
    s.rig.run(0.3);
    s.rig.push(*s.attacker, s.far);
    s.rig.run(0.2);
    return result("planet_on_request", gave_way, gave_way ? "планета сменилась по просьбе" : "планета не сменилась");
}
