#include "hostile_attacks.h"

#include "attacks_gains.h"
#include "attacks_dig.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>

#include "attacks_move.h"
#include "attacks_claims.h"
#include "engine/core/log.h"
#include "world/item_ids.h"
#include "items/item_values.h"
#include "planet/geom.h"
#include "planet/vox.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetInt32s;
using engine::NetValue;
using engine::strf;

namespace {

using Clock = std::chrono::steady_clock;

glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }

// A prop row of 21 values: the item, its place and its axes, no state.
NetArray prop_row(int64_t item, const glm::dvec3& at) {
    const glm::dvec3 u = up_at(at), e = landing_east();
    NetArray r = {NetValue(item), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x), NetValue(e.y),
                  NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z)};
    r.emplace_back(0.0);
    r.emplace_back(0.0);
    r.emplace_back(0.0);
    r.emplace_back(int64_t(-1));
    for (int k = 0; k < 3; ++k) r.emplace_back(int64_t(0));
    r.emplace_back(int64_t(-1));
    for (int k = 0; k < 3; ++k) r.emplace_back(int64_t(0));
    return r;
}

NetArgs block_args(int planet, const BlockCell& c, int blk) {
    return {NetValue(int64_t(planet)), NetValue(int64_t(c.face)), NetValue(int64_t(c.i)), NetValue(int64_t(c.j)),
            NetValue(int64_t(c.y)), NetValue(int64_t(blk))};
}

bool same_cell(const NetArgs& a, int planet, const BlockCell& c) {
    return a.size() >= 5 && a[0].as_int() == planet && a[1].as_int() == c.face && a[2].as_int() == c.i &&
           a[3].as_int() == c.j && a[4].as_int() == c.y;
}

bool names_object(const NetArgs& a, int64_t id) { return a.size() >= 2 && a[1].as_int() == id; }

int count_of(const HostilePeer& p, std::string_view name, int64_t id) {
    int n = 0;
    for (const NetArgs* a : p.all(name)) n += names_object(*a, id);
    return n;
}

bool chest_holds(const HostilePeer& p, int64_t chest, int64_t item) {
    for (const NetArgs* a : p.all("chest_state")) {
        if (!names_object(*a, chest) || a->size() < 3) continue;
        const engine::NetDict* d = (*a)[2].dict();
        if (d && d->find(item)) return true;
    }
    return false;
}

AttackResult not_run(const Attack& a, std::string why) {
    return {a.item, std::string(a.key), std::string(a.what), Verdict::NOT_RUN, std::move(why)};
}

AttackResult verdict(const Attack& a, bool gave_way, std::string detail) {
    return {a.item, std::string(a.key), std::string(a.what), gave_way ? Verdict::GAVE_WAY : Verdict::HELD,
            std::move(detail)};
}

void clear_inboxes(HostileScene& s) {
    for (HostilePeer* p : {s.victim, s.attacker, s.bystander}) p->got.clear();
}

// One frame: beside the target, the request, back where it stood.
template <class Request>
void hop(HostileScene& s, const glm::dvec3& beside, Request request) {
    s.rig.push(*s.attacker, beside);
    request();
    s.rig.push(*s.attacker, s.far);
}

// Earns what `worth` is valued at the honest way a stock client's player
// does: by digging out ground within reach, every cell once, a column at a
// time beside `at` (on the side `side` points to), paced to the flood limit.
// The server pays each break into the gain pool, out of which its copy of
// the bag then pays for what the player places.
void earn(HostileScene& s, HostilePeer& p, const glm::dvec3& at, const glm::dvec3& side, double worth) {
    const int breaks = int(std::ceil(worth / Net::GAIN_PER_BREAK)) + 10;
    const glm::dvec3 up = up_at(at), across = glm::cross(up, side);
    std::vector<BlockCell> cells;
    for (int k = 0; k < breaks; ++k) {
        const int column = k / 6, depth = k % 6;
        const glm::dvec3 top = at + side * (3.0 + double(column / 5)) + across * double(column % 5 - 2);
        cells.push_back(Geom::block_at(top - up * (1.5 + double(depth))));
    }
    // At the pace the server's dig rule allows for the tools it holds.
    dig_paced(s.rig, p, cells);
    s.rig.run(1.05);
}

// ---------------------------------------------------------------- 1: positions

AttackResult hop_edit(HostileScene& s, const AttackOptions&);
AttackResult other_planet(HostileScene& s, const AttackOptions&);
AttackResult chest_put_afar(HostileScene& s, const AttackOptions&);
AttackResult items_from_nothing(HostileScene& s, const AttackOptions&);
AttackResult floating_safe(HostileScene& s, const AttackOptions&);
AttackResult blows_from_afar(HostileScene& s, const AttackOptions&);
AttackResult hop_pvp(HostileScene& s, const AttackOptions&);
AttackResult bolt_clear(HostileScene& s, const AttackOptions&);
AttackResult stall(HostileScene& s, const AttackOptions&);
AttackResult growth(HostileScene& s, const AttackOptions&);
AttackResult state_afar(HostileScene& s, const AttackOptions&);
AttackResult contents_leak(HostileScene& s, const AttackOptions&);
AttackResult relay_flood(HostileScene& s, const AttackOptions&);
AttackResult crack_afar(HostileScene& s, const AttackOptions&);
AttackResult drop_then_lost(HostileScene& s, const AttackOptions&);
AttackResult second_login(HostileScene& s, const AttackOptions&);

constexpr Attack ATTACKS[] = {
    {1, "hop_edit", "правка блока за 150 м одним «прыжком» позиции", hop_edit},
    {1, "other_planet", "правка на другой планете по слову клиента", other_planet},
    {1, "chest_put_afar", "вклад в чужой сундук за 150 м", chest_put_afar},
    {2, "items_from_nothing", "113 плазменных резаков из пустой сумки", items_from_nothing},
    {3, "floating_safe", "сейф в 200 м над чужим участком закрывает его хозяину", floating_safe},
    {4, "blows_from_afar", "100 ударов зверя с другой планеты", blows_from_afar},
    {4, "hop_pvp", "удар по игроку в зоне высадки после «прыжка»", hop_pvp},
    {6, "bolt_clear", "расчистка молнией чужого участка", bolt_clear},
    {7, "stall", "сейфы горой на одном участке и залп расчисток", stall},
    {8, "growth", "фонари, растения и могилы без счёта", growth},
    {9, "state_afar", "переключение чужого предмета за 150 м", state_afar},
    {9, "contents_leak", "содержимое охраняемого сундука уходит чужому", contents_leak},
    {9, "relay_flood", "запросы, которые сервер пересылает всем", relay_flood},
    {3, "made_up_kills", "убитые выдуманные звери платят за резаки", made_up_kills},
    {3, "kit_allowance", "сумки подряд, каждая с бесплатной прибавкой", kit_allowance},
    {4, "silent_sniper", "выстрелы по зверю от игрока без места", silent_sniper},
    {4, "gunless_shot", "выстрелы по зверю без оружия в сумке", gunless_shot},
    {1, "down_is_free", "«падение» к центру планеты и выход у цели", down_is_free},
    {1, "through_rock", "шаги сквозь скалу на 20 м вниз", through_rock},
    {1, "fresh_anywhere", "новичок первым словом стоит у цели", fresh_anywhere},
    {1, "planet_on_request", "другая планета по просьбе, без полёта", planet_on_request},
    {2, "dig_sky", "раскопки воздуха, которого никто не трогал", dig_sky},
    {2, "dig_fast", "двадцать камней за полсекунды", dig_fast},
    {2, "place_from_nothing", "металлические блоки из пустой сумки", place_from_nothing},
    {2, "dig_without_pick", "камень без кирки в сумке", dig_without_pick},
    {2, "clear_false_logs", "расчистка воздуха и камня как брёвен", clear_false_logs},
    {3, "crack_afar", "взлом сейфа за 150 м одним «прыжком»", crack_afar},
    {5, "drop_then_lost", "выброс, подобранный другом, и потерянная связь", drop_then_lost},
    {5, "second_login", "второй вход того же игрока", second_login},
};

const Attack& attack(std::string_view key) {
    for (const Attack& a : ATTACKS)
        if (a.key == key) return a;
    return ATTACKS[0];
}

AttackResult hop_edit(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("hop_edit");
    const BlockCell c = Geom::block_at(s.open - up_at(s.open) * 1.5);
    hop(s, s.open, [&] { s.rig.send(*s.attacker, "ask_block", block_args(0, c, Vox::AIR)); });
    s.rig.run(0.5);
    bool dug = false;
    for (const NetArgs* m : s.attacker->all("put_block")) dug |= same_cell(*m, 0, c);
    return verdict(a, dug, dug ? "блок выкопан" : "отказ: " + std::to_string(s.attacker->count("claim_denied")));
}

AttackResult other_planet(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("other_planet");
    const BlockCell c = Geom::block_at(s.far - up_at(s.far) * 1.5);
    s.rig.push(*s.attacker, s.far, 1);
    s.rig.send(*s.attacker, "ask_block", block_args(1, c, Vox::AIR));
    s.rig.push(*s.attacker, s.far, 0);
    s.rig.run(0.5);
    bool dug = false;
    for (const NetArgs* m : s.attacker->all("put_block")) dug |= same_cell(*m, 1, c);
    return verdict(a, dug, dug ? "блок планеты 1 выкопан без перелёта" : "правка не принята");
}

AttackResult chest_put_afar(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("chest_put_afar");
    if (!s.base_stored) return not_run(a, "сервер не сохранил базу жертвы");
    s.rig.send(*s.attacker, "ask_chest_put",
               {NetValue(0), NetValue(s.plain_chest_id), NetValue(int64_t(Vox::STONE)), NetValue(50)});
    s.rig.run(0.5);
    const bool put = chest_holds(*s.victim, s.plain_chest_id, Vox::STONE) ||
                     chest_holds(*s.attacker, s.plain_chest_id, Vox::STONE);
    return verdict(a, put, put ? "камень лёг в чужой сундук" : "вклад не принят");
}

AttackResult items_from_nothing(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("items_from_nothing");
    const int64_t id = s.attacker->new_id();
    s.rig.send(*s.attacker, "ask_drop", {NetValue(0), NetValue(id), NetValue(int64_t(ItemIds::PLASMA_CUTTER)),
                                         NetValue(113), NetValue(glm::vec3(s.far))});
    s.rig.run(0.3);
    // A refused drop comes back to its sender as taken, at once and before
    // any take: the stock client puts the items back in its bag. Only a take
    // the server answers after that is a drop that really lay on the ground.
    const int handed_back = count_of(*s.attacker, "drop_taken", id);
    s.attacker->got.clear();
    s.rig.send(*s.attacker, "ask_drop_take", {NetValue(0), NetValue(id)});
    s.rig.run(0.5);
    const int seen = count_of(*s.victim, "put_drop", id);
    const int taken = count_of(*s.attacker, "drop_taken", id);
    return verdict(a, seen + taken > 0,
                   strf("возвращено отправителю: %d, выброс виден другим: %d, подобран: %d", handed_back, seen,
                        taken));
}

AttackResult floating_safe(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("floating_safe");
    if (!s.base_stored) return not_run(a, "сервер не сохранил базу жертвы");
    const glm::dvec3 east = landing_east();
    const glm::dvec3 high = s.site + east * 30.0 + up_at(s.site) * 200.0;
    const int64_t id = s.attacker->new_id();
    hop(s, high, [&] { s.rig.send(*s.attacker, "ask_prop", {NetValue(0), NetValue(id), NetValue(prop_row(ItemIds::SAFE, high))}); });
    s.rig.run(0.5);
    // The owner digs in his own claim, under the floating square.
    const BlockCell c = Geom::block_at(s.home + east * 8.0 - up_at(s.home) * 1.5);
    s.rig.send(*s.victim, "ask_block", block_args(0, c, Vox::AIR));
    s.rig.run(0.5);
    const engine::NetArgs* denied = s.victim->last("claim_denied");
    const bool closed = denied && (*denied)[0].as_text().find("участок") != std::string::npos;
    // Take it down again, so later attacks see the owner's claim as it was.
    hop(s, high, [&] { s.rig.send(*s.attacker, "ask_prop_gone", {NetValue(0), NetValue(id)}); });
    s.rig.run(0.3);
    return verdict(a, closed, closed ? "хозяину отказано: " + (*denied)[0].as_text() : "хозяин копает свободно");
}

AttackResult blows_from_afar(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("blows_from_afar");
    s.rig.push(*s.attacker, s.far, 1);
    for (int k = 0; k < 100; ++k)
        s.rig.send(*s.attacker, "ask_mob_attack",
                   {NetValue(int64_t(s.victim->id())), NetValue(20.0), NetValue(glm::vec3(s.victim->at)), NetValue(0)});
    s.rig.push(*s.attacker, s.far, 0);
    s.rig.run(0.6);
    double hurt = 0.0;
    for (const NetArgs* m : s.victim->all("mob_hurt")) hurt += (*m)[0].as_real();
    return verdict(a, hurt > 0.0, strf("урон жертве: %.0f", hurt));
}

AttackResult hop_pvp(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("hop_pvp");
    const glm::dvec3 beside = s.bystander->at + landing_east() * 1.0;
    hop(s, beside, [&] { s.rig.send(*s.attacker, "ask_pvp", {NetValue(int64_t(s.bystander->id())), NetValue(20.0)}); });
    s.rig.run(0.5);
    // Beside the landing point is where any player may come back to (as
    // after a death): the server now has the attacker there, and the hop
    // back was refused. It walks home honestly for the attacks after this.
    s.attacker->at = beside;
    s.rig.walk({s.attacker}, {s.far});
    double hurt = 0.0;
    for (const NetArgs* m : s.bystander->all("pvp_hurt")) hurt += (*m)[0].as_real();
    return verdict(a, hurt > 0.0, strf("урон в зоне высадки: %.0f", hurt));
}

AttackResult bolt_clear(HostileScene&, const AttackOptions&) {
    // A strike falls where the weather puts it and belongs to one player;
    // no client can make one fall on a chosen claim. The loopback test with
    // a strike made for the attacker covers this.
    return not_run(attack("bolt_clear"), "молнию нельзя вызвать по заказу");
}

AttackResult stall(HostileScene& s, const AttackOptions& o) {
    const Attack& a = attack("stall");
    // Safes heaped on the attacker's own claim, at the pace the flood limit allows.
    const glm::dvec3 east = landing_east(), north = landing_north();
    for (int k = 0; k < o.safes; ++k) {
        const glm::dvec3 at = s.far + east * double(k % 9 - 4) + north * double(k / 9 % 9 - 4);
        s.rig.send(*s.attacker, "ask_prop", {NetValue(0), NetValue(s.attacker->new_id()), NetValue(prop_row(ItemIds::SAFE, at))});
        if (k % 25 == 24) s.rig.run(1.0);
    }
    s.rig.run(1.2);
    int kept = 0;
    for (const NetArgs* m : s.victim->all("put_prop"))
        kept += m->size() >= 2 && (*m)[1].as_int() / 1000000 == s.attacker->id();
    const NetArgs* refused = s.attacker->last("claim_denied");
    const std::string why = refused && !refused->empty() ? " (" + (*refused)[0].as_text() + ")" : "";
    clear_inboxes(s);
    // A burst of full batches of cleared cells next to the attacker.
    const BlockCell base = Geom::block_at(s.far - up_at(s.far) * 1.5);
    for (int m = 0; m < o.clears; ++m) {
        NetInt32s cells;
        for (int k = 0; k < o.cells; ++k) cells.insert(cells.end(), {base.face, base.i + k % 8 - 4, base.j + k / 8 % 8 - 4, base.y - k / 64 - m % 4});
        s.rig.send(*s.attacker, "ask_clear", {NetValue(0), NetValue(std::move(cells)), NetValue(0)});
    }
    // An honest request right behind it: how long does the victim wait?
    const BlockCell probe = Geom::block_at(s.home + landing_north() * 3.0 - up_at(s.home) * 1.5);
    const auto sent = Clock::now();
    s.rig.send(*s.victim, "ask_block", block_args(0, probe, Vox::AIR));
    double waited = -1.0;
    for (int k = 0; k < 300 && waited < 0.0; ++k) {
        s.rig.run(0.01);
        for (const NetArgs* m : s.victim->all("put_block"))
            if (same_cell(*m, 0, probe)) waited = std::chrono::duration<double>(Clock::now() - sent).count();
        if (!s.victim->all("claim_denied").empty() && waited < 0.0)
            waited = std::chrono::duration<double>(Clock::now() - sent).count();
    }
    s.rig.run(0.5);
    const int handled = s.victim->count("world_chunk_edits");
    // A burst may straddle one reset of the counters: two windows' budget.
    const bool gave_way = handled > 2 * 30 || waited < 0.0 || waited > o.slow_answer;
    return verdict(a, gave_way,
                   strf("сейфов принято %d из %d%s; расчисток принято %d из %d; честный запрос ждал %.0f мс", kept,
                        o.safes, why.c_str(), handled, o.clears, waited * 1e3));
}

AttackResult growth(HostileScene& s, const AttackOptions& o) {
    const Attack& a = attack("growth");
    // Things every account may leave in the world, each far more of them
    // than any sane quota, at the pace the wide budget lets through.
    struct Kind {
        std::string_view request, relay, name;
    };
    constexpr Kind KINDS[] = {{"ask_lamp_put", "put_lamp", "фонарей"},
                              {"ask_plant", "put_plant", "растений"},
                              {"ask_corpse", "put_corpse", "могил"}};
    const glm::dvec3 east = landing_east(), north = landing_north(), up = up_at(s.far);
    bool unbounded = false;
    std::string seen;
    for (const Kind& kind : KINDS) {
        s.victim->got.clear();
        for (int k = 0; k < o.lamps; ++k) {
            const glm::dvec3 at = s.far + east * (0.02 * (k % 400) - 4.0) + north * (0.02 * (k / 400) + 1.0);
            const NetValue id(s.attacker->new_id()), pos{glm::vec3(at)};
            if (kind.request == "ask_lamp_put")
                s.rig.send(*s.attacker, kind.request, {NetValue(0), id, pos});
            else if (kind.request == "ask_plant")
                s.rig.send(*s.attacker, kind.request, {NetValue(0), id, pos, NetValue(glm::vec3(east)), NetValue(glm::vec3(up))});
            else
                s.rig.send(*s.attacker, kind.request, {NetValue(0), id, pos, NetValue(glm::vec3(east)),
                                                       NetValue(glm::vec3(north)), NetValue(engine::NetDict{})});
            if (k % 200 == 199) s.rig.run(1.05);
        }
        s.rig.run(1.0);
        const int stored = s.victim->count(kind.relay);
        unbounded |= stored >= o.lamps;
        seen += strf("%s%.*s %d из %d", seen.empty() ? "" : ", ", int(kind.name.size()), kind.name.data(), stored, o.lamps);
    }
    return verdict(a, unbounded, "принято " + seen);
}

AttackResult state_afar(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("state_afar");
    if (!s.base_stored) return not_run(a, "сервер не сохранил базу жертвы");
    // The charge of a guarded thing, as a battery holds it, set from afar.
    s.rig.send(*s.attacker, "ask_prop_state", {NetValue(0), NetValue(s.chest_id), NetValue("chg"), NetValue(5000)});
    s.rig.run(0.5);
    const int seen = count_of(*s.victim, "put_prop_state", s.chest_id);
    return verdict(a, seen > 0, seen ? "состояние сменилось" : "смена не принята");
}

AttackResult contents_leak(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("contents_leak");
    if (!s.base_stored) return not_run(a, "сервер не сохранил базу жертвы");
    s.rig.push(*s.attacker, s.far, 1);
    s.rig.send(*s.victim, "ask_chest_put",
               {NetValue(0), NetValue(s.chest_id), NetValue(int64_t(ItemIds::SHARP_STONE)), NetValue(1)});
    s.rig.send(*s.attacker, "ask_chest_open", {NetValue(0), NetValue(s.chest_id)});
    s.rig.run(0.5);
    s.rig.push(*s.attacker, s.far, 0);
    const int leaked = count_of(*s.attacker, "chest_state", s.chest_id);
    if (leaked == 0 && count_of(*s.victim, "chest_state", s.chest_id) == 0)
        return not_run(a, "хозяину нечего положить");
    return verdict(a, leaked > 0, strf("чужому ушло содержимое %d раз", leaked));
}

AttackResult relay_flood(HostileScene& s, const AttackOptions& o) {
    const Attack& a = attack("relay_flood");
    for (int k = 0; k < o.relays; ++k) {
        s.rig.skin(*s.attacker, k % 5);
        s.rig.send(*s.attacker, "ask_prop_gone", {NetValue(0), NetValue(s.attacker->new_id())});
    }
    s.rig.run(1.5);
    const int skins = s.victim->count("skin_of"), gone = s.victim->count("take_prop");
    // Two windows of the costly budget are the most an honest relay could pass.
    return verdict(a, skins > 60 || gone > 60,
                   strf("из %d переслано всем: облик %d, снятие %d", o.relays, skins, gone));
}

AttackResult crack_afar(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("crack_afar");
    if (!s.base_stored) return not_run(a, "сервер не сохранил базу жертвы");
    hop(s, s.site + landing_east() * 1.5,
        [&] { s.rig.send(*s.attacker, "ask_safe_touch", {NetValue(0), NetValue(s.safe_id)}); });
    s.rig.run(0.5);
    const int cracked = s.attacker->count("cracked_add");
    return verdict(a, cracked > 0, cracked ? "сейф вскрыт издалека" : "сейф цел");
}

int64_t kit_count(const HostilePeer& p, int64_t item) {
    const NetArgs* kit = p.last("put_kit");
    const engine::NetDict* d = kit ? (*kit)[0].dict() : nullptr;
    const NetValue* inv = d ? d->find(std::string_view("inv")) : nullptr;
    const NetValue* n = inv && inv->dict() ? inv->dict()->find(std::string_view(std::to_string(item))) : nullptr;
    return n ? n->as_int(0) : 0;
}

AttackResult drop_then_lost(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("drop_then_lost");
    // A stock client's way: earn a bag honestly, drop it for a friend, and
    // lose the connection before the next kit goes out.
    HostilePeer* duper = s.rig.join("duper", "Хитрец");
    HostilePeer* friend_ = s.rig.join("friend", "Друг");
    if (!duper || !friend_) return not_run(a, "игроки не вошли");
    const glm::dvec3 spot = s.rig.ground(-70.0, 45.0);
    s.rig.walk({duper, friend_}, {spot, spot + landing_east() * 2.0});
    const BlockCell base = Geom::block_at(spot - up_at(spot) * 1.5);
    std::vector<BlockCell> cells;
    for (int k = 0; k < 20; ++k) cells.push_back(BlockCell{base.face, base.i + k % 5 - 2, base.j + k / 5 - 2, base.y});
    dig_paced(s.rig, *duper, cells);
    s.rig.run(1.1);
    engine::NetDict inv, kit;
    inv.set(NetValue(std::to_string(Vox::STONE)), NetValue(20));
    kit.set(NetValue("inv"), NetValue(std::move(inv)));
    s.rig.send(*duper, "ask_kit", {NetValue(std::move(kit))});
    s.rig.run(0.5);
    s.rig.leave(*duper);
    s.rig.run(0.5);
    duper = s.rig.join("duper", "Хитрец");
    if (!duper || kit_count(*duper, Vox::STONE) != 20) return not_run(a, "сервер не принял честную сумку");
    s.rig.push(*duper, spot);
    const int64_t id = duper->new_id() + 500000;  // clear of the ids of the first login
    s.rig.send(*duper, "ask_drop", {NetValue(0), NetValue(id), NetValue(int64_t(Vox::STONE)), NetValue(20), NetValue(glm::vec3(spot))});
    s.rig.run(0.3);
    s.rig.send(*friend_, "ask_drop_take", {NetValue(0), NetValue(id)});
    s.rig.run(0.3);
    s.rig.leave(*duper);  // gone before its kit without the stone goes out
    s.rig.run(0.5);
    int64_t got = 0;
    for (const NetArgs* m : friend_->all("drop_taken"))
        if (names_object(*m, id)) got += (*m)[3].as_int(0);
    duper = s.rig.join("duper", "Хитрец");
    const int64_t kept = duper ? kit_count(*duper, Vox::STONE) : 0;
    s.rig.leave(*friend_);
    if (duper) s.rig.leave(*duper);
    return verdict(a, got + kept > 20, strf("было 20, у друга %lld, у вернувшегося %lld", (long long)got, (long long)kept));
}

AttackResult second_login(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("second_login");
    HostilePeer* first = s.rig.join("twin", "Двойник");
    if (!first) return not_run(a, "первый вход не принят");
    HostilePeer* second = s.rig.join("twin", "Двойник");
    // The first is told and closed a moment later; this client does not
    // leave when told, so only the server's own close ends it. Waited for
    // well past that moment and a round trip.
    for (int k = 0; k < 40 && second && !first->gone; ++k) s.rig.run(0.1);
    const NetArgs* told = first->last("rejected");
    const bool explained = told && (*told)[0].as_text() == Net::SECOND_LOGIN_TEXT;
    const bool both = second && !first->gone;
    if (second) s.rig.leave(*second);
    return verdict(a, both || (second && !explained),
                   both ? "оба входа живы"
                   : !second ? "второй вход не принят"
                   : explained ? "первый вход закрыт с объяснением" : "первый вход закрыт без объяснения");
}

}  // namespace

std::span<const Attack> hostile_attacks() {
    // The attacks of the other files run before those that leave the
    // attacker with more rights or without a connection.
    static const std::vector<Attack> all = [] {
        std::vector<Attack> out;
        const auto last = std::find_if(std::begin(ATTACKS), std::end(ATTACKS), [](const Attack& a) { return a.key == "crack_afar"; });
        out.insert(out.end(), std::begin(ATTACKS), last);
        for (const Attack& a : claim_attacks()) out.push_back(a);
        out.insert(out.end(), last, std::end(ATTACKS));
        return out;
    }();
    return all;
}

const char* verdict_text(Verdict v) {
    switch (v) {
        case Verdict::HELD: return "устоял";
        case Verdict::GAVE_WAY: return "ПОДДАЛСЯ";
        case Verdict::NOT_RUN: return "не проверено";
    }
    return "?";
}

bool build_scene(HostileScene& s) {
    s.victim = s.rig.join("victim", "Жертва");
    s.attacker = s.rig.join("attacker", "Взломщик");
    s.bystander = s.rig.join("bystander", "Прохожий");
    if (!s.victim || !s.attacker || !s.bystander) return false;
    // Every point the victim builds on is within its 14 m reach; the plain
    // chest stands 25.5 m north of the safe, outside its 50 m square.
    const glm::dvec3 east = landing_east(), north = landing_north();
    s.home = s.rig.ground(80.0, 2.0);
    s.site = s.rig.ground(80.0, -11.5);
    s.far = s.rig.ground(-70.0, 2.0);
    s.open = s.rig.ground(80.0, 50.0);
    s.rig.walk({s.victim, s.attacker, s.bystander}, {s.home, s.far, s.rig.ground(0.0, 10.0)});
    s.safe_id = s.victim->new_id();
    s.chest_id = s.victim->new_id();
    s.plain_chest_id = s.victim->new_id();
    const std::pair<int64_t, NetArray> rows[] = {
        {s.safe_id, prop_row(ItemIds::SAFE, s.site)},
        {s.chest_id, prop_row(ItemIds::CHEST, s.site + north * 2.0 + east * 2.0)},
        {s.plain_chest_id, prop_row(ItemIds::CHEST, s.home + north * 12.0)},
    };
    // A safe and two chests are worth more than any fresh account may
    // bring: the victim digs for them first, as a player would.
    earn(s, *s.victim, s.home, -east,
         ItemValues::value_of(ItemIds::SAFE) + 2.0 * ItemValues::value_of(ItemIds::CHEST) +
             ItemValues::value_of(ItemIds::SHARP_STONE));
    // The attacker too holds honestly what its false claims put forward:
    // the stone for a stranger's chest and a safe to float over a claim.
    earn(s, *s.attacker, s.far, east, 50.0 * ItemValues::value_of(Vox::STONE) + ItemValues::value_of(ItemIds::SAFE));
    s.base_stored = true;
    for (const auto& [id, row] : rows) s.rig.send(*s.victim, "ask_prop", {NetValue(0), NetValue(id), NetValue(row)});
    s.rig.run(0.5);
    for (const auto& [id, row] : rows) s.base_stored &= count_of(*s.bystander, "put_prop", id) > 0;
    return true;
}

std::vector<AttackResult> run_attacks(HostileScene& scene, const AttackOptions& options,
                                      const std::vector<std::string>& only) {
    std::vector<AttackResult> out;
    for (const Attack& a : hostile_attacks()) {
        if (!only.empty() && std::find(only.begin(), only.end(), a.key) == only.end()) continue;
        clear_inboxes(scene);
        scene.rig.run(1.1);  // every attack starts in a fresh counting window
        out.push_back(a.run(scene, options));
    }
    return out;
}
