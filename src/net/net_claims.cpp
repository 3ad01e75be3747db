// Net: who may build, break and use what on the server, and the helpers
// every shared-world handler leans on (accounts, the gain pool, contents).
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "net/ground_check.h"
#include "net/net.h"
#include "net/whole_number.h"

using engine::strf;

// An unlisted peer gives 0, which stands for nobody: add_gain drops it, and _may_use refuses it
// anything that has an owner.
int64_t Net::account_of(int peer) const {
    auto it = peers.find(peer);
    return it == peers.end() ? 0 : it->second.acc;
}

std::string Net::nick_of(int64_t acc) const {
    if (!is_server()) return "кто-то";
    const std::string n = world.accounts.nick_of(acc);
    return n.empty() ? "кто-то" : n;
}

int64_t Net::claim_owner(int planet, const glm::dvec3& pos, int64_t only) const {
    return claims.owner(planet, pos, only, world.ships);
}

// A peer with no planet set counts as standing on planet 0. Message handlers call this first,
// before they narrow the planet to int and look up its props.
bool Net::_sender_on(int from, int64_t planet) const {
    if (!planet_ok(planet)) return false;
    auto it = peers.find(from);
    return it != peers.end() && it->second.planet.value_or(0) == planet;
}

bool Net::_too_far(int peer, const glm::dvec3& pos, double limit) const {
    auto it = peers.find(peer);
    if (it == peers.end()) return false;
    const double d = glm::length(glm::dvec3(it->second.pos) - pos);
    // A point that is no number is never near.
    return !(d <= limit);
}

bool Net::_beyond_reach(int peer, int planet, const glm::dvec3& pos, double limit) const {
    // A peer the server never placed, or has on another planet, is near
    // nothing; a point that is no number is never near.
    const PushJudge::Place* at = _push_judge.place(peer);
    if (!at || !at->placed || at->planet != planet) return true;
    return !(glm::length(at->pos - pos) <= limit);
}

// An empty string means the touch is allowed; otherwise the text is the reason, and the first
// failed test picks it.
std::string Net::touch_denial(int peer, int planet, const glm::dvec3& pos) const {
    if (_too_far(peer, pos)) return "Слишком далеко";
    if (SpawnGuard::contains(pos)) return "Точка высадки: здесь нельзя ни строить, ни ломать";
    // Any claim of another account closes the point, also where the peer's
    // own claim overlaps it.
    const int64_t other = claims.other_owner(planet, pos, account_of(peer), world.ships);
    if (other != 0) return strf("Здесь участок игрока %s", nick_of(other).c_str());
    return "";
}

// The GroundCheck is built on the first call and kept for later ones, so world_seed must be
// settled before anything asks.
bool Net::_stands(int planet, const glm::dvec3& pos) {
    // The terrain is made from the seed the world file settled on.
    if (!_ground) _ground = std::make_unique<GroundCheck>(world_seed);
    auto edits = world.edits.find(planet);
    return _ground->supported(planet, pos, edits == world.edits.end() ? nullptr : &edits->second);
}

// The row holds its place in 1 to 3 and the builder's account in 21. A prop is guarded only while
// its place lies in its builder's own claim: a chest built by account 7 outside 7's land is open
// to everyone.
bool Net::_prop_guarded(int planet, const engine::Json& row) const {
    if (!row.is_array() || row.size() < 22 || !row[21].is_number() || !row[1].is_number() || !row[2].is_number() ||
        !row[3].is_number())
        return false;
    const int64_t builder = whole_number(row[21].get<double>()).value_or(0);
    if (builder == 0) return false;
    const glm::dvec3 at{row[1].get<double>(), row[2].get<double>(), row[3].get<double>()};
    return claim_owner(planet, at, builder) == builder;
}

// Cracking works one way: with 9 listed under world.cracked[7], account 9 may use what 7 owns, but
// 7 gains nothing of 9's.
bool Net::_may_use(int from, int64_t owner) const {
    if (owner == 0) return true;
    const int64_t acc = account_of(from);
    if (acc == 0) return false;
    if (acc == owner) return true;
    auto it = world.cracked.find(owner);
    return it != world.cracked.end() && std::find(it->second.begin(), it->second.end(), acc) != it->second.end();
}

bool Net::chest_locked(int from, int planet, int64_t id) const {
    auto p = world.props.find(planet);
    if (p == world.props.end()) return false;
    auto r = p->second.find(id);
    if (r == p->second.end() || !r->second.is_array() || r->second.size() < 22) return false;
    if (!_prop_guarded(planet, r->second)) return false;
    // _prop_guarded has already shown that entry 21 is a number, so this read must stay after it.
    return !_may_use(from, whole_number(r->second[21].get<double>()).value_or(0));
}

void Net::add_gain(int peer, double value) {
    // Written as a negated test so that NaN is dropped along with zero and negative values.
    if (!(value > 0.0)) return;
    const int64_t acc = account_of(peer);
    engine::Json* rec = acc ? world.accounts.find(acc) : nullptr;
    if (!rec || !rec->is_object()) return;
    double gain = 0.0;
    if (auto it = rec->find("gain"); it != rec->end() && it->is_number()) gain = it->get<double>();
    // A stored NaN would pass through std::min and stay in the pool for good, so the count
    // restarts from zero.
    if (!std::isfinite(gain)) gain = 0.0;
    (*rec)["gain"] = std::min(gain + value, GAIN_POOL_MAX);
    _save.mark_dirty();
}

// Looking up an absent id creates an empty entry, so check that an id sent by a client exists
// before calling this.
std::map<int64_t, int64_t>& Net::bio_of(int planet, int64_t id) { return world.bio[planet][id]; }

void Net::deny(int peer, const std::string& text) { send(peer, "claim_denied", {engine::NetValue(text)}); }

bool Net::may_use_of(int64_t owner) const {
    if (owner == 0 || mode != Mode::CLIENT) return true;
    return owner == account || cracked.count(owner) > 0;
}

// One generator is made on first use and then kept, so draws within the same millisecond still
// differ. _rng_store owns it; callers must not delete the pointer.
engine::Rng* Net::_world_rng() {
    if (!_rng_store) _rng_store = std::make_unique<engine::Rng>(int64_t(_config.unix_clock() * 1000.0) ^ 0x5EED);
    return _rng_store.get();
}
