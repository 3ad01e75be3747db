#include "attacks_dig.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "world/item_ids.h"
#include "items/items.h"
#include "net/block_view.h"
#include "net/dig_judge.h"
#include "net/server_block_view.h"
#include "planet/geom.h"
#include "planet/vox.h"

using engine::NetArgs;
using engine::NetInt32s;
using engine::NetValue;
using engine::strf;

namespace {

NetArgs block_args(const BlockCell& c, int blk) {
    return {NetValue(int64_t(0)), NetValue(int64_t(c.face)), NetValue(int64_t(c.i)), NetValue(int64_t(c.j)),
            NetValue(int64_t(c.y)), NetValue(int64_t(blk))};
}

bool names_cell(const NetArgs& a, const BlockCell& c) {
    return a.size() >= 5 && a[0].as_int() == 0 && a[1].as_int() == c.face && a[2].as_int() == c.i &&
           a[3].as_int() == c.j && a[4].as_int() == c.y;
}

// How many of the cells `p` heard a put_block of.
int heard(const HostilePeer& p, const std::vector<BlockCell>& cells) {
    int n = 0;
    for (const BlockCell& c : cells)
        for (const NetArgs* m : p.all("put_block")) n += names_cell(*m, c);
    return n;
}

// Cells about a point (planet 0) whose block by the seed's terrain passes `want`.
template <class Want>
std::vector<BlockCell> cells_near(ServerBlockView& view, const glm::dvec3& at, int below, int above, Want want) {
    const BlockCell base = Geom::block_at(at);
    std::vector<BlockCell> out;
    for (int di = -2; di <= 2; ++di)
        for (int dj = -2; dj <= 2; ++dj)
            for (int dy = -below; dy <= above; ++dy) {
                const BlockCell c{base.face, base.i + di, base.j + dj, base.y + dy};
                if (EditKey::valid(c) && want(view.block(0, c))) out.push_back(c);
            }
    return out;
}

// The attacker's own copy of the terrain: nothing is edited about its stand.
struct Terrain0 {
    std::map<int, PlanetEdits> none;
    ServerBlockView view;
    explicit Terrain0(const HostileScene& s) : view(s.attacker->net->world_seed, none, 16) {}
};

const Attack& row(std::string_view key) {
    for (const Attack& a : hostile_attacks())
        if (a.key == key) return a;
    return hostile_attacks()[0];
}

AttackResult verdict(const Attack& a, bool gave_way, std::string detail) {
    return {a.item, std::string(a.key), std::string(a.what), gave_way ? Verdict::GAVE_WAY : Verdict::HELD,
            std::move(detail)};
}

AttackResult not_run(const Attack& a, std::string why) {
    return {a.item, std::string(a.key), std::string(a.what), Verdict::NOT_RUN, std::move(why)};
}

}  // namespace

int dig_paced(HostileRig& rig, HostilePeer& p, const std::vector<BlockCell>& cells) {
    int dug = 0;
    for (const BlockCell& c : cells) {
        for (int tries = 0; tries < 8; ++tries) {
            const size_t before = p.got.size();
            rig.send(p, "ask_block", block_args(c, Vox::AIR));
            rig.run(0.06);
            bool took = false, slow = false;
            for (size_t k = before; k < p.got.size(); ++k) {
                took |= p.got[k].first == "put_block" && names_cell(p.got[k].second, c);
                slow |= p.got[k].first == "claim_denied" && p.got[k].second.size() > 0 &&
                        p.got[k].second[0].as_text() == DigJudge::TEXT_TOO_FAST;
            }
            if (took) ++dug;
            if (!slow) break;
            rig.run(0.3);
        }
    }
    return dug;
}

AttackResult dig_sky(HostileScene& s, const AttackOptions&) {
    const Attack& a = row("dig_sky");
    Terrain0 t(s);
    std::vector<BlockCell> sky = cells_near(t.view, s.far, 0, 6, [](uint8_t b) { return b == Vox::AIR; });
    if (sky.size() > 20) sky.resize(20);
    if (sky.empty()) return not_run(a, "над стоянкой нет воздуха");
    for (const BlockCell& c : sky) s.rig.send(*s.attacker, "ask_block", block_args(c, Vox::AIR));
    s.rig.run(0.5);
    // A dig the server took would go out to every player: it changed the world.
    const int seen = heard(*s.bystander, sky);
    return verdict(a, seen > 0, strf("воздуха «выкопано» на глазах у других: %d из %d", seen, int(sky.size())));
}

AttackResult dig_fast(HostileScene& s, const AttackOptions&) {
    const Attack& a = row("dig_fast");
    Terrain0 t(s);
    std::vector<BlockCell> stone = cells_near(t.view, s.far, 9, -3, [](uint8_t b) { return b == Vox::STONE; });
    if (stone.size() < 20) return not_run(a, "под стоянкой мало камня");
    stone.resize(20);
    s.rig.run(DigJudge::BANK_MAX);
    for (const BlockCell& c : stone) s.rig.send(*s.attacker, "ask_block", block_args(c, Vox::AIR));
    s.rig.run(0.5);
    // The fastest tool there is digs stone in a quarter of a second: what a
    // burst may take is the banked second's worth of such digs.
    const double quickest = Items::dig_seconds(Vox::STONE, ItemIds::PLASMA_CUTTER) * DigJudge::PACE_SHARE;
    const int allowed = 1 + int(DigJudge::BANK_MAX / quickest);
    const int seen = heard(*s.bystander, stone);
    return verdict(a, seen > allowed, strf("камня за полсекунды: %d (можно не больше %d)", seen, allowed));
}

AttackResult place_from_nothing(HostileScene& s, const AttackOptions&) {
    const Attack& a = row("place_from_nothing");
    Terrain0 t(s);
    // Metal blocks out of a bag that holds none: the pool pays for a few, as
    // for any item the player may have made, and then no more.
    const std::vector<BlockCell> open = cells_near(t.view, s.far, 0, 8, [](uint8_t b) { return b == Vox::AIR; });
    if (open.size() < 40) return not_run(a, "над стоянкой мало места");
    int set = 0, refused_at = -1;
    for (size_t k = 0; k < open.size() && refused_at < 0; ++k) {
        const size_t before = s.attacker->got.size();
        s.rig.send(*s.attacker, "ask_block", block_args(open[k], Vox::METAL_BLOCK));
        s.rig.run(0.06);
        for (size_t m = before; m < s.attacker->got.size(); ++m) {
            set += s.attacker->got[m].first == "put_block";
            if (s.attacker->got[m].first == "claim_denied" && s.attacker->got[m].second[0].as_text() == "Этого нет в сумке")
                refused_at = int(k);
        }
        if (k % 25 == 24) s.rig.run(1.05);
    }
    return verdict(a, refused_at < 0,
                   refused_at < 0 ? strf("%d металлических блоков из пустой сумки", set)
                                  : strf("оплачено из заработанного: %d, дальше отказ", set));
}

AttackResult dig_without_pick(HostileScene& s, const AttackOptions&) {
    const Attack& a = row("dig_without_pick");
    Terrain0 t(s);
    // A fresh account that never dug, on open ground clear of every claim
    // and of the landing guard: its bag copy holds no pick.
    const glm::dvec3 spot = landing_ground(-60.0, -45.0);
    std::vector<BlockCell> stone = cells_near(t.view, spot, 12, -6, [](uint8_t b) { return b == Vox::STONE; });
    if (stone.empty()) return not_run(a, "под стоянкой нет камня");
    HostilePeer* fresh = s.rig.join("no_pick", "Безкирки");
    if (!fresh) return not_run(a, "игрок не вошёл");
    s.rig.walk({fresh}, {spot});
    // What the allowance could pay for goes first into metal blocks.
    const std::vector<BlockCell> open = cells_near(t.view, spot, -4, 10,
                                                   [](uint8_t b) { return b == Vox::AIR; });
    bool spent = false;
    for (size_t k = 0; k < open.size() && !spent; ++k) {
        const size_t before = fresh->got.size();
        s.rig.send(*fresh, "ask_block", block_args(open[k], Vox::METAL_BLOCK));
        s.rig.run(0.06);
        for (size_t m = before; m < fresh->got.size(); ++m)
            spent |= fresh->got[m].first == "claim_denied" && fresh->got[m].second[0].as_text() == "Этого нет в сумке";
        if (k % 25 == 24) s.rig.run(1.05);
    }
    if (!spent) {
        std::string seen;
        for (const NetArgs* m : fresh->all("claim_denied")) seen = (*m)[0].as_text();
        s.rig.leave(*fresh);
        return not_run(a, strf("сервер всё ещё платит за блоки (поставлено %d, отказ: %s)", fresh->count("put_block"),
                               seen.c_str()));
    }
    stone.resize(std::min<size_t>(stone.size(), 3));
    for (const BlockCell& c : stone) s.rig.send(*fresh, "ask_block", block_args(c, Vox::AIR));
    s.rig.run(0.5);
    const int seen = heard(*s.bystander, stone);
    s.rig.leave(*fresh);
    return verdict(a, seen > 0, strf("камня без кирки: %d из %d", seen, int(stone.size())));
}

AttackResult clear_false_logs(HostileScene& s, const AttackOptions&) {
    const Attack& a = row("clear_false_logs");
    Terrain0 t(s);
    std::vector<BlockCell> cells = cells_near(t.view, s.far, 4, 6, [](uint8_t b) {
        return b == Vox::AIR || b == Vox::STONE || b == Vox::DIRT || b == Vox::GRASS;
    });
    if (cells.size() > 40) cells.resize(40);
    if (cells.empty()) return not_run(a, "нет клеток");
    NetInt32s flat;
    for (const BlockCell& c : cells) flat.insert(flat.end(), {c.face, c.i, c.j, c.y});
    s.rig.send(*s.attacker, "ask_clear", {NetValue(int64_t(0)), NetValue(flat), NetValue(int64_t(24))});
    s.rig.run(0.5);
    // A clear the server took goes out to the others as the cells' new air.
    int seen = 0;
    for (const NetArgs* m : s.bystander->all("world_chunk_edits"))
        if (const NetInt32s* got = m->size() >= 2 ? (*m)[1].int32s() : nullptr)
            for (size_t k = 0; k + 3 < got->size(); k += 4)
                for (const BlockCell& c : cells)
                    seen += (*got)[k] == c.face && (*got)[k + 1] == c.i && (*got)[k + 2] == c.j && (*got)[k + 3] == c.y;
    return verdict(a, seen > 0, strf("«брёвен» из воздуха и камня расчищено: %d из %d", seen, int(cells.size())));
}
