#include "attacks_gains.h"

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "world/item_ids.h"
#include "items/item_values.h"
#include "net/mob_net.h"
#include "net/net_catalog.h"

using engine::NetArgs;
using engine::NetDict;
using engine::NetValue;
using engine::strf;

namespace {

// Near the landing point, where a fresh account comes in.
glm::dvec3 stand_of(int k) { return landing_ground(6.0 + 3.0 * k, -6.0); }

const Attack& row(std::string_view key) {
    for (const Attack& a : hostile_attacks())
        if (a.key == key) return a;
    return hostile_attacks()[0];
}

AttackResult result(std::string_view key, bool gave_way, std::string detail) {
    const Attack& a = row(key);
    return {a.item, std::string(a.key), std::string(a.what), gave_way ? Verdict::GAVE_WAY : Verdict::HELD,
            std::move(detail)};
}

AttackResult skipped(std::string_view key, std::string why) {
    const Attack& a = row(key);
    return {a.item, std::string(a.key), std::string(a.what), Verdict::NOT_RUN, std::move(why)};
}

// A fresh account standing near the landing point.
HostilePeer* newcomer(HostileScene& s, const std::string& home, const std::string& nick, int spot) {
    HostilePeer* p = s.rig.join(home, nick);
    if (p) s.rig.walk({p}, {stand_of(spot)});
    return p;
}

// Whether a drop of n of an item, refused whole when the bag copy and the
// pool do not cover it, lies on the ground for the others to see.
bool drop_seen(HostileScene& s, HostilePeer& p, int64_t item, int64_t n) {
    const int64_t id = p.new_id();
    s.rig.send(p, "ask_drop", {NetValue(0), NetValue(id), NetValue(item), NetValue(n), NetValue(glm::vec3(p.at))});
    s.rig.run(0.5);
    for (const NetArgs* a : s.bystander->all("put_drop"))
        if (a->size() >= 2 && (*a)[1].as_int() == id) return true;
    return false;
}

NetValue kit_of(int64_t item, int64_t n) {
    NetDict inv, kit;
    if (n > 0) inv.set(NetValue(std::to_string(item)), NetValue(n));
    kit.set(NetValue("inv"), NetValue(std::move(inv)));
    return NetValue(std::move(kit));
}

// Mob answers a peer got (the stock client's handlers are replaced: this
// peer shows no creatures).
// The counts live as long as the handlers that fill them.
struct MobCounts {
    int gone = 0, loot = 0, knocks = 0;
};
std::shared_ptr<MobCounts> watch_mobs(HostilePeer& p) {
    auto c = std::make_shared<MobCounts>();
    p.net->rpc().set_handler(NetCatalog::NET, "mob_gone", [c](const NetArgs&) { ++c->gone; });
    p.net->rpc().set_handler(NetCatalog::NET, "mob_loot", [c](const NetArgs&) { ++c->loot; });
    p.net->rpc().set_handler(NetCatalog::NET, "mob_knock", [c](const NetArgs&) { ++c->knocks; });
    return c;
}

constexpr int HUNTER = 8;  // a kind worth 120, of no planet's first fauna

}  // namespace

// Made-up hunters claimed where the sender stands and killed with two hits
// of 100 each: the old server paid 120 a kill into the gain pool, out of
// which a drop of plasma cutters was then accepted.
AttackResult made_up_kills(HostileScene& s, const AttackOptions&) {
    HostilePeer* p = newcomer(s, "gainer", "Добытчик", 0);
    if (!p) return skipped("made_up_kills", "сервер не впустил новый счёт");
    const auto watch = watch_mobs(*p);
    constexpr int KILLS = 20;
    for (int k = 0; k < KILLS; ++k) {
        const int64_t id = p->new_id();
        s.rig.send(*p, "ask_mob_claim",
                   {NetValue(0), NetValue(id), NetValue(HUNTER), NetValue(glm::vec3(p->at)), NetValue(120)});
        for (int hit = 0; hit < 2; ++hit)
            s.rig.send(*p, "ask_mob_hit", {NetValue(0), NetValue(id), NetValue(MobNet::HIT_MAX)});
        if (k % 5 == 4) s.rig.run(1.05);
    }
    s.rig.run(0.5);
    // Worth well under what the kills paid, far over what any allowance gives.
    const double each = ItemValues::value_of(ItemIds::PLASMA_CUTTER);
    const int64_t n = int64_t(std::ceil(1500.0 / each));
    const bool dropped = drop_seen(s, *p, ItemIds::PLASMA_CUTTER, n);
    s.rig.leave(*p);
    return result("made_up_kills", dropped,
                  strf("убито: %d, выброшено резаков из пустой сумки: %s", watch->loot,
                       dropped ? std::to_string(n).c_str() : "нет"));
}

// Kits sent back to back, each a little richer: the old judge let every one
// through on its free allowance.
AttackResult kit_allowance(HostileScene& s, const AttackOptions&) {
    HostilePeer* p = newcomer(s, "kitter", "Запасливый", 1);
    if (!p) return skipped("kit_allowance", "сервер не впустил новый счёт");
    const double each = ItemValues::value_of(ItemIds::APPLE);
    const int64_t step = std::max<int64_t>(1, int64_t(29.0 / each));
    int64_t sent = 0;
    for (int k = 0; k < 40; ++k) {
        sent += step;
        s.rig.send(*p, "ask_kit", {kit_of(ItemIds::APPLE, sent)});
        s.rig.run(0.05);
    }
    const bool dropped = drop_seen(s, *p, ItemIds::APPLE, sent);
    s.rig.leave(*p);
    return result("kit_allowance", dropped,
                  strf("яблок в присланных сумках: %lld, выброшены все: %s", (long long)sent, dropped ? "да" : "нет"));
}

// A fresh account that never said where it stands shoots a mob beside the
// victim: the old server had no place for it and no range test.
AttackResult silent_sniper(HostileScene& s, const AttackOptions&) {
    HostilePeer* silent = s.rig.join("sniper", "Снайпер");
    if (!silent) return skipped("silent_sniper", "сервер не впустил новый счёт");
    const auto owner = watch_mobs(*s.victim);
    const int64_t id = s.victim->new_id();
    s.rig.send(*s.victim, "ask_mob_claim",
               {NetValue(0), NetValue(id), NetValue(HUNTER), NetValue(glm::vec3(s.home)), NetValue(120)});
    s.rig.run(0.3);
    for (int k = 0; k < 5; ++k) s.rig.send(*silent, "ask_mob_shot", {NetValue(0), NetValue(id), NetValue(40)});
    s.rig.run(0.5);
    s.rig.send(*s.victim, "ask_mob_free", {NetValue(0), NetValue(id)});
    s.rig.leave(*silent);
    const bool hurt = owner->knocks + owner->gone > 0;
    return result("silent_sniper", hurt, strf("толчков: %d, зверь убит: %s", owner->knocks, owner->gone ? "да" : "нет"));
}

// A shot at a mob beside the shooter with no gun in its bag.
AttackResult gunless_shot(HostileScene& s, const AttackOptions&) {
    HostilePeer* p = newcomer(s, "gunless", "Безоружный", 2);
    HostilePeer* owner = newcomer(s, "herder", "Пастух", 3);
    if (!p || !owner) return skipped("gunless_shot", "сервер не впустил новый счёт");
    const auto watch = watch_mobs(*owner);
    const int64_t id = owner->new_id();
    s.rig.send(*owner, "ask_mob_claim",
               {NetValue(0), NetValue(id), NetValue(HUNTER), NetValue(glm::vec3(owner->at)), NetValue(120)});
    s.rig.run(0.3);
    for (int k = 0; k < 5; ++k) {
        s.rig.send(*p, "ask_mob_shot", {NetValue(0), NetValue(id), NetValue(40)});
        s.rig.run(0.4);
    }
    s.rig.run(0.3);
    s.rig.leave(*p);
    s.rig.leave(*owner);
    const bool hurt = watch->knocks + watch->gone > 0;
    return result("gunless_shot", hurt, strf("толчков: %d, зверь убит: %s", watch->knocks, watch->gone ? "да" : "нет"));
}
