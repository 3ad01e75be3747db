// Net: the kit each account keeps on the server, with the gain-pool test
// that stops a client from growing its bag out of nothing.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/net/net_json.h"
#include "net/kit_ledger.h"
#include "net/kit_rules.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "structures/spawn_town.h"
#include "ui/hud.h"

using engine::Json;
using engine::NetArgs;
using engine::strf;

namespace {

// A kept kit with any item in its bag: its owner is no newcomer.
bool kit_holds_items(const Json& account) {
    auto kit = account.find("kit");
    // A missing kit, or one that is not an object, counts as empty, so its owner still passes for
    // a newcomer.
    if (kit == account.end() || !kit->is_object()) return false;
    auto inv = kit->find("inv");
    if (inv == kit->end() || !inv->is_object()) return false;
    // Entries that are not numbers are skipped, and a count of 0 does not make the bag full: a bag
    // of {"5": 0} is still empty.
    for (const auto& [item, n] : inv->items())
        if (n.is_number() && n.get<double>() > 0.0) return true;
    return false;
}

}  // namespace

// Returns how many items the ledger really took, which is 0 when the peer has no account or no
// usable record. Callers must go by that count, not by `n`. The world is marked for saving only
// when something was taken.
int64_t Net::_kit_debit(int peer, int64_t item, int64_t n, bool whole) {
    const int64_t acc = account_of(peer);
    Json* rec = acc ? world.accounts.find(acc) : nullptr;
    if (!rec || !rec->is_object()) return 0;
    const KitLedger::Debit d = KitLedger::debit(*rec, item, n, _config.unix_clock(), whole);
    if (d.count > 0) _save.mark_dirty();
    return d.count;
}

// A count of zero or less is dropped, so a grant can't be used to take items away. Nothing tells
// the caller that a grant was skipped.
void Net::_kit_grant(int peer, int64_t item, int64_t n) {
    const int64_t acc = account_of(peer);
    Json* rec = acc ? world.accounts.find(acc) : nullptr;
    if (!rec || !rec->is_object() || n <= 0) return;
    KitLedger::grant(*rec, item, n);
    _save.mark_dirty();
}

engine::Json Net::_clean_kit(const engine::Json& kit) { return KitRules::clean(kit); }

void Net::srv_ask_kit(const NetArgs& a) {
    const int from = sender_id();
    const int64_t acc = account_of(from);
    Json* rec = acc ? world.accounts.find(acc) : nullptr;
    const engine::NetDict* sent = a[0].dict();
    if (!rec || !rec->is_object() || !sent) return;
    // Cleaned before it is valued, so the kit that gets judged is exactly the one stored below.
    const Json clean = KitRules::clean(engine::net_to_json(a[0]));
    const double t = _config.unix_clock();
    const auto stored = rec->find("kit");
    // An account with no stored kit starts from 0, so the whole value of its first kit counts as
    // gain.
    const double before = stored != rec->end() ? KitRules::value_of_kit(*stored) : 0.0;
    const double after = KitRules::value_of_kit(clean);
    const double pool = KitLedger::number_in(*rec, "gain", 0.0);
    const double since = KitLedger::since_kit(*rec, t);
    const KitRules::Verdict v = KitRules::judge(before, after, pool, since);
    // A refusal leaves the stored kit and its gain pool untouched, so the next push is judged
    // against the same old kit.
    if (!v.accepted) {
        // Limits the log to one line per account in 300 seconds: with `flag_t` at 1000, a refusal
        // at 1200 is silent and one at 1301 is logged.
        if (t - KitLedger::number_in(*rec, "flag_t", 0.0) > 300.0) {
            (*rec)["flag_t"] = t;
            _save.mark_dirty();
            _admin.log_event(strf("подозрительно: %s — сумка дороже на %.0f, а видно только %.0f", nick_of(acc).c_str(), v.delta,
                           v.allowed));
        }
        return;
    }
    (*rec)["gain"] = v.pool;
    (*rec)["gain_t"] = t;
    (*rec)["kit"] = clean;
    _save.mark_dirty();
    _note_bed(from, clean);
}

void Net::srv_ask_town_kit(const NetArgs& a) {
    const int from = sender_id();
    const int64_t acc = account_of(from);
    const Json* rec = acc ? world.accounts.find(acc) : nullptr;
    const std::vector<int64_t> chests = SpawnTown::chest_ids();
    const int64_t bed = a[0].as_int(-1);
    // An argument that is no integer reads as -1 and is dropped here.
    if (!rec || bed < 0 || bed >= int64_t(chests.size())) return;
    if (kit_holds_items(*rec)) return;
    // Reach is measured from the place the server holds for this peer, not from anything in the
    // request.
    const PushJudge::Place* at = peer_place(from);
    if (!at || !at->placed || at->planet != 0 ||
        glm::distance(at->pos, SpawnTown::bed_point(int(bed))) > TOWN_KIT_REACH)
        return;
    const double t = now();
    // Keyed by account, so a new connection does not shorten the wait. The time is set only once
    // the checks above pass: a refused request costs nothing.
    if (auto last = _town_kit_t.find(acc); last != _town_kit_t.end() && t - last->second < TOWN_KIT_RENEW) return;
    _town_kit_t[acc] = t;
    // The bed is the server's to give: another newcomer online may already
    // sleep in the one this client woke in.
    const int given = _town_beds.assign(acc, int(bed), [this](int64_t other) { return peer_of_account(other) != 0; });
    const int64_t chest = chests[size_t(given)];
    auto& box = bio_of(0, chest);
    // Raised to the starter counts only: what someone left in the chest stays.
    for (const auto& [item, n] : SpawnTown::STARTER) {
        int64_t& have = box[item];
        // With a starter count of 3, a chest holding 1 goes up to 3 and one holding 5 keeps 5; a
        // missing item starts from 0.
        have = std::max<int64_t>(have, n);
    }
    _save.mark_dirty();
    engine::NetDict contents;
    for (const auto& [item, n] : box)
        if (n > 0) contents.set(engine::NetValue(item), engine::NetValue(n));
    // The contents go out to everyone, then the asker alone hears which bed it got, which may
    // differ from the one it named.
    send(0, "chest_state", {engine::NetValue(int64_t(0)), engine::NetValue(chest), engine::NetValue(contents)});
    send(from, "town_kit_ready", {engine::NetValue(int64_t(given))});
    _admin.log_event(strf("стартовый набор: %s, кровать %d", nick_of(acc).c_str(), given + 1));
}

void Net::ask_town_kit(int bed) {
    if (mode != Mode::CLIENT || bed < 0 || bed >= SpawnTown::BEDS) return;
    ask_server("ask_town_kit", {engine::NetValue(int64_t(bed))});
}

void Net::ask_town_chest_open(int bed) {
    // The check must come before the lookup: a negative bed cast to `size_t` would index far past
    // the list.
    if (bed < 0 || bed >= SpawnTown::BEDS) return;
    ask_chest_open(0, SpawnTown::chest_ids()[size_t(bed)]);
}

void Net::cli_put_kit(const NetArgs& a) {
    const engine::NetDict* kit = a[0].dict();
    if (!kit) return;
    _kit = *kit;
    // The home comes back with the kit.
    if (const engine::NetValue* hp = kit->find(std::string_view("home_planet"))) home_planet = int(std::clamp<int64_t>(hp->as_int(), 0, 5));
    // The home position changes only when the kit carries exactly three entries; otherwise the old
    // one stays.
    if (const engine::NetValue* h = kit->find(std::string_view("home")); h && h->array() && h->array()->size() == 3) {
        const engine::NetArray& v = *h->array();
        home_pos = {v[0].as_real(), v[1].as_real(), v[2].as_real()};
    }
}

void Net::cli_town_kit_ready(const NetArgs& a) {
    if (Player* p = local_hero()) p->life().sleep.town_bed_given(int(std::clamp<int64_t>(a[0].as_int(-1), -1, SpawnTown::BEDS)));
    // Without a scene only the notice is lost; the hero has already been told its bed.
    if (!tree() || !tree()->current_scene()) return;
    if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD")))
        hud->notify("В сундуке у кровати - стартовый набор: острый камень, яблоки, железо, верстак, сканер и фонарик");
}
