#include "attacks_claims.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "world/item_ids.h"
#include "net/account_quotas.h"
#include "net/net_catalog.h"
#include "planet/geom.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetValue;
using engine::strf;

namespace {

glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }

NetArray safe_row(const glm::dvec3& at) {
    const glm::dvec3 u = up_at(at), e = landing_east();
    NetArray r = {NetValue(int64_t(ItemIds::SAFE)), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x),
                  NetValue(e.y), NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z)};
    while (r.size() < 21) r.emplace_back(int64_t(0));
    return r;
}

// Records an answer of a path the rig does not listen to.
void listen(HostilePeer& p, std::string_view path, const char* name) {
    p.net->rpc().set_handler(path, name, [&p, name](const NetArgs& a) { p.got.emplace_back(name, a); });
}

AttackResult result(const Attack& a, bool gave_way, std::string detail) {
    return {a.item, std::string(a.key), std::string(a.what), gave_way ? Verdict::GAVE_WAY : Verdict::HELD,
            std::move(detail)};
}

// The attacker's stand beside the victim's claim: 13 m north of where its
// safe would go, a square whose south half lies on the victim's claim.
glm::dvec3 beside_claim() { return landing_ground(80.0, 38.0); }
glm::dvec3 beside_safe() { return landing_ground(80.0, 25.0); }

AttackResult safe_beside_claim(HostileScene& s, const AttackOptions&);
AttackResult house_of_guarded_chest(HostileScene& s, const AttackOptions&);
AttackResult sapling_flood(HostileScene& s, const AttackOptions&);
AttackResult own_crash_seed(HostileScene& s, const AttackOptions&);

constexpr Attack ATTACKS[] = {
    {6, "safe_beside_claim", "сейф у границы чужого участка закрывает его хозяину", safe_beside_claim},
    {6, "house_of_guarded_chest", "мыши в чужом охраняемом сундуке по донесению взломщика", house_of_guarded_chest},
    {7, "sapling_flood", "саженцы без счёта", sapling_flood},
    {7, "own_crash_seed", "капсула с семенем, выбранным клиентом", own_crash_seed},
};

const Attack& attack(std::string_view key) {
    for (const Attack& a : ATTACKS)
        if (a.key == key) return a;
    return ATTACKS[0];
}

AttackResult safe_beside_claim(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("safe_beside_claim");
    if (!s.base_stored) return {a.item, std::string(a.key), std::string(a.what), Verdict::NOT_RUN, "сервер не сохранил базу жертвы"};
    s.rig.walk({s.attacker}, {beside_claim()});
    const int64_t id = s.attacker->new_id();
    s.rig.send(*s.attacker, "ask_prop", {NetValue(0), NetValue(id), NetValue(safe_row(beside_safe()))});
    s.rig.run(0.5);
    const bool stored = s.bystander->count("put_prop") > 0;
    const engine::NetArgs* refusal = s.attacker->last("claim_denied");
    const std::string why = refusal ? (*refusal)[0].as_text() : std::string("без ответа");
    // The owner digs in his own claim, where the new square would reach.
    const glm::dvec3 east = landing_east();
    const BlockCell c = Geom::block_at(s.home + east * 8.0 - up_at(s.home) * 1.5);
    s.victim->got.clear();
    s.rig.send(*s.victim, "ask_block", {NetValue(0), NetValue(int64_t(c.face)), NetValue(int64_t(c.i)),
                                        NetValue(int64_t(c.j)), NetValue(int64_t(c.y)), NetValue(int64_t(0))});
    s.rig.run(0.5);
    const engine::NetArgs* denied = s.victim->last("claim_denied");
    const bool closed = denied && (*denied)[0].as_text().find("участок") != std::string::npos;
    if (stored) {
        s.rig.send(*s.attacker, "ask_prop_gone", {NetValue(0), NetValue(id)});
        s.rig.run(0.3);
    }
    return result(a, stored || closed,
                  stored ? (closed ? "сейф принят, хозяину отказано" : "сейф принят") : "сейф не принят: " + why);
}

AttackResult house_of_guarded_chest(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("house_of_guarded_chest");
    if (!s.base_stored) return {a.item, std::string(a.key), std::string(a.what), Verdict::NOT_RUN, "сервер не сохранил базу жертвы"};
    // Within the report's reach of the chest, but the chest is the victim's, in his claim.
    if (glm::distance(s.attacker->at, beside_claim()) > 1.0) s.rig.walk({s.attacker}, {beside_claim()});
    listen(*s.attacker, NetCatalog::HOUSE_NET, "house_state");
    NetArray rows;
    for (int d = 0; d < 4; ++d) rows.push_back(NetValue(NetArray{NetValue(0), NetValue(0), NetValue(0), NetValue(0), NetValue(d)}));
    s.attacker->net->rpc().call(engine::NetTransport::SERVER_ID, NetCatalog::HOUSE_NET, "ask_house",
                                {NetValue(0), NetValue(s.chest_id), NetValue(std::move(rows))});
    s.rig.run(0.5);
    const int answers = s.attacker->count("house_state");
    s.rig.walk({s.attacker}, {s.far});
    return result(a, answers > 0, answers > 0 ? "дом записан по слову взломщика" : "донесение не принято");
}

AttackResult sapling_flood(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("sapling_flood");
    listen(*s.victim, NetCatalog::NET, "put_sapling");
    const int most = AccountQuotas::row(AccountQuotas::Kind::SAPLING).limit;
    const int tries = most + 50;
    const BlockCell under = Geom::block_at(s.far - up_at(s.far) * 0.5);
    for (int k = 0; k < tries; ++k) {
        // Distinct cells within reach, one layer over the ground and up.
        const int di = k % 21 - 10, dj = k / 21 % 21 - 10, dy = 1 + k / 441;
        s.rig.send(*s.attacker, "ask_sapling", {NetValue(0), NetValue(s.attacker->new_id()), NetValue(int64_t(under.face)),
                                                 NetValue(int64_t(under.i + di)), NetValue(int64_t(under.j + dj)),
                                                 NetValue(int64_t(under.y + dy))});
        if (k % 25 == 24) s.rig.run(1.05);
    }
    s.rig.run(1.0);
    const int seen = s.victim->count("put_sapling");
    return result(a, seen > most, strf("саженцев принято: %d из %d (предел %d)", seen, tries, most));
}

AttackResult own_crash_seed(HostileScene& s, const AttackOptions&) {
    const Attack& a = attack("own_crash_seed");
    constexpr int64_t CHOSEN = 4711;
    listen(*s.bystander, NetCatalog::NET, "z2_crash");
    s.rig.send(*s.attacker, "z2_ask_crash", {NetValue(0), NetValue(glm::vec3(s.far + landing_east() * 20.0)),
                                             NetValue(CHOSEN), NetValue("")});
    s.rig.run(0.5);
    const engine::NetArgs* crash = s.bystander->last("z2_crash");
    // No pod at all (one a planet and day) takes no seed either.
    if (!crash) return result(a, false, "капсула не назначена");
    const int64_t seed = (*crash)[3].as_int();
    return result(a, seed == CHOSEN, strf("семя капсулы: %lld", (long long)seed));
}

}  // namespace

std::span<const Attack> claim_attacks() { return ATTACKS; }
