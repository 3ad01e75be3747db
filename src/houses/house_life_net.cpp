// House life of an online client: it analyses the houses around its own hero,
// reports them to the server, and shows what the server answers: the mice and
// marks of infested houses, and the cats, which the server lets one client at a
// time drive while the others show puppets. Nothing of it is saved here.
#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/net/net_json.h"
#include "houses/house_cat.h"
#include "houses/house_host.h"
#include "houses/house_life.h"
#include "houses/house_mouse.h"
#include "houses/house_net.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "structures/spawn_town.h"
#include "world/world.h"

using engine::Json;
using engine::NetArray;
using engine::NetValue;
namespace hg = house_grid;

namespace {

// Anything but an array of exactly three numbers becomes the zero vector. Positions are measured
// from the planet's centre, so a real one is long, and callers read a length under 1.0 as "not
// given".
glm::dvec3 vec_of(const Json& j) {
    if (!j.is_array() || j.size() != 3) return glm::dvec3(0.0);
    for (const Json& v : j)
        if (!v.is_number()) return glm::dvec3(0.0);
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

// Positions and directions leave here in single precision, although they are kept as doubles on
// this side.
NetValue nv(const glm::dvec3& v) { return NetValue(glm::vec3(v)); }

// Replaces the first "%s" only, so "a %s b" with "x" gives "a x b". A text without the mark comes
// back unchanged.
std::string fill(const char* fmt, std::string_view what) {
    const std::string f(fmt);
    const size_t at = f.find("%s");
    return at == std::string::npos ? f : f.substr(0, at) + std::string(what) + f.substr(at + 2);
}

}  // namespace

// A house goes by two names: the id of its chest, which the server uses, and the cell key, which
// _shapes uses. _net_scan fills cid_of and key_of together to translate between them. Cats are
// keyed by the server's cat id.
struct HouseLife::NetState {
    // Per planet visit.
    std::map<int64_t, Json> state_by_cid;
    // Holds the same states as state_by_cid, but only for houses whose chest has been scanned
    // here.
    std::map<std::string, Json> state_by_key;
    std::map<std::string, int64_t> cid_of;
    std::map<int64_t, std::string> key_of;
    // Hash of the burrow candidates last sent for a house. A missing entry means that the server
    // was not told of it, or was told that it is gone.
    std::map<std::string, size_t> reported;
    std::map<int64_t, Json> cat_info;
    std::map<int64_t, engine::NodeRef> cat_node;
    std::set<std::pair<int64_t, std::string>> burrows_told;
    // The item held when a cat was offered food, kept until the server answers.
    std::map<int64_t, int> held_for;
    // For the node's whole life.
    std::set<int64_t> theft_told;
    std::map<int64_t, std::string> home_sent;
    // Both counters count calls of _net_tick, not seconds, and space out the asks for a new cat.
    int house_cat_left = 0;
    int town_cat_left = 0;

    // Leaves theft_told, home_sent and the two counters as they are. The cats' nodes must be
    // queued for freeing before cat_node is cleared, since the references to them go with it.
    void reset() {
        state_by_cid.clear();
        state_by_key.clear();
        cid_of.clear();
        key_of.clear();
        reported.clear();
        cat_info.clear();
        for (auto& [id, r] : cat_node)
            if (engine::Node* n = r.get()) n->queue_free();
        cat_node.clear();
        burrows_told.clear();
        held_for.clear();
    }
};

HouseLife::HouseLife() : engine::Node("HouseLife"), _data(Json{{"planets", Json::object()}, {"tips", Json::object()}}) {}
HouseLife::~HouseLife() = default;

// The state is made once and survives a later change of net. With a null net the asks stop, but
// what the server said before stays.
void HouseLife::_link_net(HouseNet* net) {
    _net = net;
    if (!_ns) _ns = std::make_unique<NetState>();
    if (_net) _net->life = this;
}

void HouseLife::_net_reset() {
    if (_ns) _ns->reset();
}

Json HouseLife::_net_burrows(const std::string& key) const {
    if (!_ns) return Json::array();
    auto it = _ns->state_by_key.find(key);
    return it == _ns->state_by_key.end() ? Json::array() : it->second.value("burrows", Json::array());
}

// A house without a state wants no mice. A state with no usable "mice" number stands for a full
// set of MICE, and a fraction is cut off.
int HouseLife::_net_mice_wanted(const std::string& key) const {
    if (!_ns) return 0;
    auto it = _ns->state_by_key.find(key);
    if (it == _ns->state_by_key.end()) return 0;
    const Json& m = it->second.value("mice", Json(MICE));
    return m.is_number() ? int(m.get<double>()) : MICE;
}

// Only reports the catch. The wanted number stays as it was until the server sends a new state for
// the house.
void HouseLife::_net_mouse_gone(const std::string& key) {
    if (!_ns || !_net) return;
    auto it = _ns->cid_of.find(key);
    if (it != _ns->cid_of.end())
        _net->ask("ask_mouse_caught", {NetValue(int64_t(planet_index())), NetValue(it->second)});
}

// Skips references whose node is gone and cats already queued for freeing, so callers may use the
// pointers at once. Puppets are included.
std::vector<HouseCat*> HouseLife::_net_cats() const {
    std::vector<HouseCat*> out;
    if (!_ns) return out;
    for (const auto& [id, r] : _ns->cat_node)
        if (auto* c = dynamic_cast<HouseCat*>(r.get()); c && !c->is_queued_for_deletion()) out.push_back(c);
    return out;
}

HouseCat* HouseLife::_net_own_cat() const {
    for (HouseCat* c : _net_cats())
        if (c->tamed && c->owner_acc == own_account()) return c;
    return nullptr;
}

HouseCat* HouseLife::_net_nearest_cat(const glm::dvec3& pos) const {
    HouseCat* best = nullptr;
    for (HouseCat* c : _net_cats())
        if (!best || glm::length(c->position() - pos) < glm::length(best->position() - pos)) best = c;
    return best;
}

// Looks for the nearest house within r whose chest is this account's or has no builder (0). With
// nothing found, key stays empty, cid is 0, home is the given point and rest is zero. Uses _ns
// unchecked, so the caller must have tested it.
HouseLife::OwnHouse HouseLife::_own_house_near(const glm::dvec3& at, double r) {
    OwnHouse best{0, at, glm::dvec3(0.0), {}};
    double best_d = r;
    bool found = false;
    for (auto& [key, s] : _shapes) {
        auto* chest = dynamic_cast<PlacedProp*>(s.chest.get());
        if (!chest || (chest->built_by != 0 && chest->built_by != own_account())) continue;
        double d = glm::length(floor_point(s.shape.c) - at);
        // An infested house counts as half as far, which also doubles its reach: at 100 it counts
        // as 50 and beats a plain house at 55.
        if (auto st = _ns->state_by_key.find(key); st != _ns->state_by_key.end() && st->second.value("start", false))
            d *= 0.5;
        if (d < best_d) {
            best_d = d;
            best.key = key;
            found = true;
        }
    }
    if (!found) return best;
    auto it = _ns->cid_of.find(best.key);
    best.cid = it == _ns->cid_of.end() ? 0 : it->second;
    best.home = floor_point(_shapes.at(best.key).shape.c);
    best.rest = bed_point(best.key);
    // Without a bed the resting place is some random cell of the house.
    if (glm::length(best.rest) < 1.0) best.rest = floor_point(random_cell(best.key));
    return best;
}

// ---- what the client reports and asks -----------------------------------------

void HouseLife::_net_scan() {
    const std::optional<glm::dvec3> hero = hero_position();
    if (!hero || !_ns || !_net) return;
    const int planet = planet_index();
    for (PlacedProp* p : _props()) {
        // The asks name a house by its chest's net_id, so chests with a negative id are left out,
        // as are the town's.
        if (p->item != Items::CHEST || p->net_id < 0 || SpawnTown::is_town_id(p->net_id)) continue;
        if (glm::length(p->position - *hero) > SCAN_REACH) continue;
        const BlockCell c = cell_of(p->position);
        const std::string key = hg::cell_key(c);
        std::optional<hg::HouseShape> shape = hg::analyze(blocks(), c);
        // The chest no longer stands in a house. The erase returns 1 only if the house had been
        // reported, so the server hears of the loss once and not at every scan.
        if (!shape) {
            _shapes.erase(key);
            if (_ns->reported.erase(key)) _net->ask("ask_house_gone", {NetValue(int64_t(planet)), NetValue(p->net_id)});
            continue;
        }
        const int n = int(shape->cands.size());
        const int64_t s = hg::text_hash(key);
        std::vector<std::array<int, 5>> rows;
        // Takes at most 12 picks and stops at 8 different rows. Picks may repeat a candidate, so a
        // small house gives fewer rows.
        for (int k = 0; k < 12 && rows.size() < 8; ++k) {
            const hg::Candidate& cd = shape->cands[size_t(hg::pick_index(s, k, n))];
            const std::array<int, 5> row{cd.cell.face, cd.cell.i, cd.cell.j, cd.cell.y, cd.d};
            if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
        }
        // Moves the shape away, so everything read from it, such as n and rows, has to be worked
        // out before this line.
        _shapes[key] = Shape{std::move(*shape), engine::NodeRef(p), std::nullopt};
        _ns->cid_of[key] = p->net_id;
        _ns->key_of[p->net_id] = key;
        // The server's state may have come before the chest was scanned; it is attached to the key
        // here. net_house_state handles the other order.
        if (auto st = _ns->state_by_cid.find(p->net_id); st != _ns->state_by_cid.end()) _ns->state_by_key[key] = st->second;
        // Hashes the rows in order, so a changed number or a changed order gives a new report. The
        // cast to 32 bits keeps a negative number from filling the upper half with ones.
        size_t h = 1469598103934665603ull;
        for (const auto& r : rows)
            for (int v : r) h = (h ^ size_t(uint32_t(v))) * 1099511628211ull;
        auto rep = _ns->reported.find(key);
        if (rep != _ns->reported.end() && rep->second == h) continue;
        _ns->reported[key] = h;
        NetArray cands;
        for (const auto& r : rows) {
            NetArray one;
            for (int v : r) one.push_back(NetValue(int64_t(v)));
            cands.push_back(NetValue(std::move(one)));
        }
        _net->ask("ask_house", {NetValue(int64_t(planet)), NetValue(p->net_id), NetValue(std::move(cands))});
    }
    // The home of this client's own tamed cat.
    for (auto& [id, info] : _ns->cat_info) {
        // The loop ends at the first tamed cat of this account, whether or not an ask is sent.
        if (!info.value("tamed", false) || int64_t(info.value("acc", 0.0)) != own_account()) continue;
        glm::dvec3 at = vec_of(info.value("home", Json()));
        if (glm::length(at) < 1.0) at = vec_of(info.value("pos", Json()));
        const OwnHouse w = _own_house_near(at, 60.0);
        if (w.key.empty()) break;
        // A cat that already has a house (not 0) is not moved to another one; only its home and
        // rest points there are renewed.
        const int64_t cur = int64_t(info.value("house", 0.0));
        if (cur != 0 && cur != w.cid) break;
        // The rest point is rounded to whole units, so a small shift does not cause a new ask. The
        // longest mark has 20 + 3 * 11 digits and signs plus 3 colons, 56 characters, which fits.
        char mark[96];
        std::snprintf(mark, sizeof mark, "%lld:%d:%d:%d", (long long)w.cid, int(std::lround(w.rest.x)),
                      int(std::lround(w.rest.y)), int(std::lround(w.rest.z)));
        if (_ns->home_sent[id] == mark) break;
        _ns->home_sent[id] = mark;
        _net->ask("ask_cat_home", {NetValue(int64_t(planet)), NetValue(id), NetValue(w.cid), nv(w.home), nv(w.rest)});
        break;
    }
}

// Works in three steps: the scanned houses with their burrows, mice and marks, then the town's
// stray, then the cats' nodes. It needs a hero, since almost all of it is decided by distance from
// him.
void HouseLife::_net_tick() {
    const std::optional<glm::dvec3> hero = hero_position();
    if (!hero || !_ns || !_net) return;
    const int planet = planet_index();
    for (auto& [key, s] : _shapes) {
        auto st = _ns->state_by_key.find(key);
        if (st == _ns->state_by_key.end() || !st->second.value("start", false)) {
            _free_mice(key);
            _remove_marks(key);
            continue;
        }
        const int64_t cid = _ns->cid_of.count(key) ? _ns->cid_of[key] : 0;
        const std::vector<BurrowSpot> bs = burrows(key);
        for (size_t k = 0; k < bs.size(); ++k) {
            const BurrowSpot& b = bs[k];
            // A burrow lives in a wall block. While that block is solid the burrow stands; once it
            // is dug out the server has to be told.
            if (Vox::is_solid(_block(b.wall.face, b.wall.i, b.wall.j, b.wall.y))) continue;
            const std::string row = hg::cell_key(b.cell) + ":" + std::to_string(b.d);
            // The insert succeeds only the first time, so each burrow is asked about and announced
            // once per visit. It is named by cell and direction, because its index k may shift
            // when the list changes.
            if (!_ns->burrows_told.insert({cid, row}).second) continue;
            _net->ask("ask_burrow_gone", {NetValue(int64_t(planet)), NetValue(cid), NetValue(int64_t(k))});
            notify(TEXT_BURROW);
        }
        const int want = _net_mice_wanted(key);
        auto mine = _mice.find(key);
        // Trims the mice to the server's number from the end of the list: with 5 entries and 2
        // wanted, entries 2, 3 and 4 are freed.
        if (mine != _mice.end() && int(mine->second.size()) > want) {
            for (size_t k = size_t(want); k < mine->second.size(); ++k)
                if (engine::Node* n = mine->second[k].get()) n->queue_free();
            mine->second.resize(size_t(want));
        }
        const double dist = glm::length(floor_point(s.shape.c) - *hero);
        // An existing _mice entry blocks a new spawn even if none of its mice is alive, so caught
        // mice are not replaced at once. Two separate distances keep a hero at the border from
        // spawning and freeing them in turn.
        if (dist < NEAR_MICE && want > 0 && mice_of(key).empty() && !_mice.count(key)) _spawn_mice(key);
        else if (dist >= FAR_MICE && _mice.count(key)) _free_mice(key);
        if (dist < NEAR_MICE) {
            _make_marks(key);
            if (want > 0) _tell_once("mice", TEXT_MICE);
            bool cat_there = false;
            for (const auto& [id, info] : _ns->cat_info)
                if (glm::length(vec_of(info.value("pos", Json())) - floor_point(s.shape.c)) < 80.0) cat_there = true;
            if (_ns->house_cat_left <= 0 && !cat_there) {
                // The wait is shared by all houses and starts before a spot is sought, so a failed
                // search also waits 30 ticks.
                _ns->house_cat_left = 30;
                const glm::dvec3 spot = _cat_spot(floor_point(s.shape.c));
                if (glm::length(spot) > 1.0)
                    _net->ask("ask_cat_spawn", {NetValue(int64_t(planet)), NetValue(cid), nv(spot),
                                                NetValue(int64_t(_rng.randi_range(0, 2)))});
            }
        }
    }
    --_ns->house_cat_left;
    // The spawn town's stray, on the home planet, for a hero in the guarded square.
    --_ns->town_cat_left;
    if (planet == 0 && _ns->town_cat_left <= 0 && _net->net && _net->net->in_spawn_guard(*hero)) {
        _tell_once("town_cat", std::string(TEXT_TOWN_CAT) + TEXT_TOWN_CAT_MORE);
        bool stray = false;
        // Only an untamed town cat counts; once the stray is tamed, a new one may be asked for.
        for (const auto& [id, info] : _ns->cat_info)
            if (info.value("town", false) && !info.value("tamed", false)) stray = true;
        if (!stray) {
            _ns->town_cat_left = 30;
            for (int k = 0; k < 6; ++k) {
                const glm::dvec3 spot = _cat_spot(*hero);
                if (glm::length(spot) < 1.0 || !_net->net->in_spawn_guard(spot)) continue;
                // Compares heights, as distances from the planet's centre, so that the stray does
                // not turn up on a roof or in a pit more than 1.6 from the hero's level.
                if (std::abs(glm::length(spot) - glm::length(*hero)) > 1.6) continue;
                _net->ask("ask_cat_spawn", {NetValue(int64_t(planet)), NetValue(HouseNet::TOWN_CID), nv(spot),
                                            NetValue(int64_t(_rng.randi_range(0, 2)))});
                break;
            }
        }
    }
    // The cats' nodes.
    const int own = _net->own_peer();
    for (auto& [id, info] : _ns->cat_info) {
        auto node = _ns->cat_node.find(id);
        // The node was freed elsewhere. Dropping its entry lets the cat be made anew below.
        if (node != _ns->cat_node.end() && !node->second.get()) {
            _ns->cat_node.erase(node);
            node = _ns->cat_node.end();
        }
        const glm::dvec3 pos = vec_of(info.value("pos", Json()));
        const bool driving = int(info.value("driver", 0.0)) == own;
        if (node == _ns->cat_node.end()) {
            const double d = glm::length(pos - *hero);
            // The client that drives a cat makes its node out to FAR_CAT, since the others only
            // show what the driver sends; a puppet waits until NEAR_CAT.
            if (glm::length(pos) > 1.0 && (d <= NEAR_CAT || (driving && d <= FAR_CAT))) _net_spawn_cat(id);
            continue;
        }
        // The cast holds, because only _net_spawn_cat fills cat_node and empty references were
        // dropped above.
        auto* cat = dynamic_cast<HouseCat*>(node->second.get());
        // Only the node goes. The cat's info stays, so it can be spawned again when the hero
        // returns.
        if (glm::length(cat->position() - *hero) > FAR_CAT) {
            cat->queue_free();
            _ns->cat_node.erase(node);
            continue;
        }
        // Looked up again each tick, because the house's chest may be scanned after the cat's info
        // has come.
        const int64_t h = int64_t(info.value("house", 0.0));
        cat->house = _ns->key_of.count(h) ? _ns->key_of[h] : std::string();
    }
}

// Expects an entry in cat_info with a real position, as _net_tick checks: a zero vector could not
// be normalized.
void HouseLife::_net_spawn_cat(int64_t id) {
    if (!world) return;
    const Json& info = _ns->cat_info[id];
    _prewarm();
    auto* cat = world->make_child<HouseCat>(*this, int(info.value("coat", 0.0)));
    cat->net_id = id;
    glm::dvec3 p = vec_of(info.value("pos", Json()));
    // The ground here may differ from where the cat was last seen. If the point just above its
    // feet is solid, up to 8 layers above are tried and the cat moves to the first free one; with
    // none free it stays put.
    if (Vox::is_solid(world->get_block_at(p + glm::normalize(p) * 0.2))) {
        const BlockCell c = Geom::block_at(p);
        for (int y = c.y + 1; y < c.y + 9; ++y)
            if (!Vox::is_solid(_block(c.face, c.i, c.j, y))) {
                p = Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * Geom::layer_radius(y);
                break;
            }
    }
    cat->place_at(p + glm::normalize(p) * 0.05);
    cat->init_facing();
    _ns->cat_node[id] = engine::NodeRef(cat);
    _net_apply(*cat, info, true);
}

// Serves new nodes and later updates alike. Missing fields fall back: home keeps its value, the
// position is the node's own, and the facing is -Z.
void HouseLife::_net_apply(HouseCat& cat, const Json& info, bool fresh) {
    cat.tamed = info.value("tamed", false);
    cat.owner_acc = int64_t(info.value("acc", 0.0));
    cat.owner_nick = info.value("nick", std::string());
    const int64_t h = int64_t(info.value("house", 0.0));
    cat.house = _ns->key_of.count(h) ? _ns->key_of[h] : std::string();
    const glm::dvec3 home = vec_of(info.value("home", Json()));
    if (glm::length(home) > 1.0) cat.home = home;
    glm::dvec3 pos = vec_of(info.value("pos", Json()));
    if (glm::length(pos) < 1.0) pos = cat.position();
    glm::dvec3 fwd = vec_of(info.value("fwd", Json()));
    if (glm::length(fwd) < 1e-6) fwd = glm::dvec3(0, 0, -1);
    cat.net_target(pos, fwd, int(info.value("st", 0.0)));
    // Exactly the client named as driver runs the cat itself. A change of driver in a later info
    // therefore hands control over here.
    cat.set_puppet(int(info.value("driver", 0.0)) != (_net ? _net->own_peer() : -1), fresh);
}

// Does not check who drives the cat; that is up to the caller.
void HouseLife::send_cat(HouseCat& cat) {
    if (!_net || cat.net_id < 0) return;
    _net->ask("cat_pos", {NetValue(int64_t(planet_index())), NetValue(cat.net_id), nv(cat.position()),
                          nv(cat.facing()), NetValue(int64_t(cat.state))});
}

void HouseLife::net_feed(HouseCat& cat) {
    if (!_net || !_ns) return;
    // The hero may switch items before the answer comes, so the offered one is noted now and used
    // up in net_cat_fed. -1 stands for none.
    _ns->held_for[cat.net_id] = host ? host->held_item() : -1;
    const OwnHouse w = _own_house_near(cat.position(), 40.0);
    _net->ask("ask_cat_feed", {NetValue(int64_t(planet_index())), NetValue(cat.net_id), NetValue(w.cid), nv(w.home),
                               nv(w.rest)});
}

void HouseLife::net_pet(HouseCat& cat) {
    if (_net) _net->ask("ask_cat_pet", {NetValue(int64_t(planet_index())), NetValue(cat.net_id)});
}

// ---- what the server says ------------------------------------------------------

void HouseLife::net_house_state(int64_t cid, const Json& st) {
    if (!_ns) return;
    // Copied before the new state overwrites it, as both are compared below.
    const Json before = _ns->state_by_cid.count(cid) ? _ns->state_by_cid[cid] : Json::object();
    _ns->state_by_cid[cid] = st;
    auto k = _ns->key_of.find(cid);
    if (k == _ns->key_of.end()) return;
    _ns->state_by_key[k->second] = st;
    // New burrows or a changed start make the present marks and mice wrong, so they are removed
    // and _net_tick builds them again. A change of the mouse count alone is left to the trimming
    // there.
    if (before.value("burrows", Json()) != st.value("burrows", Json()) ||
        before.value("start", false) != st.value("start", false)) {
        _remove_marks(k->second);
        _free_mice(k->second);
    }
}

void HouseLife::net_theft(int64_t cid, int item) {
    if (!_ns) return;
    // The message comes once per chest, even over several planet visits, but each theft makes one
    // of the living mice squeak.
    if (_ns->theft_told.insert(cid).second) {
        notify(fill(TEXT_THEFT, Items::name_of(item)));
        _tell_once_after("cat_hint", TEXT_CAT_HINT);
    }
    if (auto k = _ns->key_of.find(cid); k != _ns->key_of.end()) {
        std::vector<HouseMouse*> live = mice_of(k->second);
        if (!live.empty()) live[size_t(_rng.randi_range(0, int64_t(live.size()) - 1))]->squeak();
    }
}

void HouseLife::net_cleared(int64_t, int back) {
    notify(back > 0 ? "Кот переловил всех мышей! Всё, что они утащили, вернулось в сундук" : "Кот переловил всех мышей!");
}

// Stored even when the cat has no node, since _net_tick decides from it when to make one.
void HouseLife::net_cat_info(int64_t id, const Json& info) {
    if (!_ns) return;
    _ns->cat_info[id] = info;
    if (auto n = _ns->cat_node.find(id); n != _ns->cat_node.end())
        if (auto* cat = dynamic_cast<HouseCat*>(n->second.get())) _net_apply(*cat, info, false);
}

void HouseLife::net_cat_seen(int64_t id, const glm::dvec3& pos, const glm::dvec3& fwd, int st) {
    // A position for a cat without info is dropped: there would be no coat, owner or driver to
    // show it with.
    if (!_ns || !_ns->cat_info.count(id)) return;
    Json& info = _ns->cat_info[id];
    info["pos"] = Json::array({pos.x, pos.y, pos.z});
    info["fwd"] = Json::array({fwd.x, fwd.y, fwd.z});
    info["st"] = st;
    // The info is updated for all cats, but only a puppet follows it. A cat driven here would be
    // pulled back to its own older position.
    if (auto n = _ns->cat_node.find(id); n != _ns->cat_node.end())
        if (auto* cat = dynamic_cast<HouseCat*>(n->second.get()); cat && cat->puppet) cat->net_target(pos, fwd, st);
}

void HouseLife::net_cat_fed(int64_t id, bool ok, const std::string& why) {
    if (!_ns) return;
    int held = -1;
    // The note is removed on a refusal too, so it cannot be used up by a later answer.
    if (auto h = _ns->held_for.find(id); h != _ns->held_for.end()) {
        held = h->second;
        _ns->held_for.erase(h);
    }
    if (!ok) {
        if (!why.empty()) notify(why);
        return;
    }
    if (held >= 0 && host) host->consume(held);
    if (auto n = _ns->cat_node.find(id); n != _ns->cat_node.end())
        if (auto* cat = dynamic_cast<HouseCat*>(n->second.get())) cat->net_fed();
    notify(TEXT_TAMED);
    _tell_once_after("call_cat", host && host->touch_device() ? TEXT_CALL_TOUCH : TEXT_CALL_KEY);
}

void HouseLife::net_cat_petted(int64_t id, int by) {
    if (!_ns || !_net) return;
    auto n = _ns->cat_node.find(id);
    auto* cat = n == _ns->cat_node.end() ? nullptr : dynamic_cast<HouseCat*>(n->second.get());
    if (!cat) return;
    // The driver's client lets the cat react, and passes the hero's place only if its own player
    // did the petting. Elsewhere the cat is a puppet, and just the petter hears it purr.
    if (!cat->puppet) cat->petted_by(by == _net->own_peer() ? hero_position() : std::nullopt);
    else if (by == _net->own_peer()) cat->local_purr();
}
