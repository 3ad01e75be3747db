/*
 * Keeps tables of the crash sites' bodies, guards, spiders and keepers, with one counter numbering
 * the first three. A body is owned here, as a ragdoll or a bare pose, while robots and spiders
 * belong to the walkers and are looked up in their lists at each use. In a physics step
 * ragdoll_the_dead gives newly dead robots a body, and settle then moves and freezes the dolls.
 * Once a frame update_keepers turns bodies near the hero back into guards through raise_guard.
 */
#include "creatures/crash_bodies.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/mob_registry.h"
#include "creatures/night_zombies.h"
#include "creatures/world_life.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/crash_guards.h"
#include "world/world.h"

namespace {

// The walker under a handle, while the night's list still holds it (a freed
// one leaves its handle behind).
template <class T>
T* still_walking(const std::map<uint64_t, T*>& by_handle, uint64_t handle, const std::vector<T*>& walking) {
    const auto it = by_handle.find(handle);
    if (it == by_handle.end()) return nullptr;
    // The stored pointer is only compared by address until a match shows the walker is still held;
    // following it sooner could touch freed memory.
    for (T* w : walking)
        if (w == it->second) return w;
    return nullptr;
}

}  // namespace

uint64_t CrashBodies::lay_body(const glm::dvec3& origin, const glm::dvec3& side, const glm::dvec3& forward,
                                 int64_t seed) {
    const uint64_t h = _next_handle++;
    const glm::dvec3 up = glm::normalize(origin);
    Body& b = _bodies[h];
    b.pose = RobotLooks::LyingBody{origin, up, glm::length(side) > 1e-9 ? side : glm::dvec3(1.0, 0.0, 0.0)};
    if (_life_world)
        if (const auto g = _life_world->ground_point(origin)) b.pose.at = *g;
    // The server draws no bodies and runs no physics for them.
    if (!_world || !_life_world || _world->platform().dedicated_server || glm::length(side) < 1e-9) return h;
    engine::Rng rng(seed * 131 + 17);
    // Its own frame: facing along the throw, turned a little about up, then tipped over.
    const glm::dvec3 f0 = glm::normalize(side - up * glm::dot(side, up));
    // Tip is in radians: at 0 the body's y axis points up, at pi/2 it would lie along back. The
    // range 0.5 to 1.2 leans the body about 29 to 69 degrees backwards, so it starts off balance.
    const double yaw = rng.randf_range(-1.2, 1.2), tip = rng.randf_range(0.5, 1.2);
    const glm::dvec3 fwd = f0 * std::cos(yaw) + glm::cross(up, f0) * std::sin(yaw);
    const glm::dvec3 back = -fwd, x = glm::cross(up, back);
    const glm::dvec3 y = up * std::cos(tip) + back * std::sin(tip);
    const glm::dvec3 z = back * std::cos(tip) - up * std::sin(tip);
    const glm::dmat3 basis(x, y, z);
    auto doll = _site_ragdoll(b.pose.at);
    const glm::dvec3 vel = f0 * rng.randf_range(4.0, 7.0) + up * rng.randf_range(4.0, 7.0) +
                           forward * rng.randf_range(1.0, 4.0);
    doll->build(basis, origin, vel, x * rng.randf_range(-4.0, 4.0), seed);
    b.doll = std::move(doll);
    return h;
}

std::unique_ptr<RobotRagdoll> CrashBodies::_site_ragdoll(const glm::dvec3& spot) const {
    auto doll = std::make_unique<RobotRagdoll>(spot);
    if (!_life_world) return doll;
    // The ground it may land on: the top block of every column about the spot.
    const glm::dvec3 up = glm::normalize(spot);
    const BlockCell c = Geom::block_at(spot - up * 0.5);
    for (int di = -RAGDOLL_GROUND; di <= RAGDOLL_GROUND; ++di)
        for (int dj = -RAGDOLL_GROUND; dj <= RAGDOLL_GROUND; ++dj)
            for (int yy = c.y + 4; yy >= c.y - 6 && yy >= 0; --yy) {
                // Each of the 17 by 17 columns is searched from four layers above the spot's block
                // to six below, and its first block that is neither air nor water becomes one box.
                // A column without such a block adds nothing.
                const int block = _life_world->block_ijy(c.face, c.i + di, c.j + dj, yy);
                if (block == Vox::AIR || block == Vox::WATER) continue;
                const auto axes = Geom::grid_axes(c.face, c.i + di + 0.5, c.j + dj + 0.5);
                const glm::dvec3 cu = glm::normalize(axes[1]);
                // The part of axes[0] along up is taken out first, because the box frame must be a
                // pure rotation even where the grid's axes do not meet at right angles.
                const glm::dvec3 ce = glm::normalize(axes[0] - cu * glm::dot(axes[0], cu));
                doll->add_ground_box(Geom::block_center(c.face, c.i + di, c.j + dj, yy),
                                     glm::dmat3(ce, cu, glm::cross(ce, cu)), glm::dvec3(0.5));
                break;
            }
    return doll;
}

void CrashBodies::ragdoll_the_dead() {
    if (!_world || _world->platform().dedicated_server) return;
    // Robots that died this step fall as ragdolls from where they stood.
    for (Robot* r : _walkers.robots()) {
        // A dead robot may stay listed for many steps, and _fallen keeps it from getting a new
        // doll on each.
        if (r->state != Robot::DEAD || _fallen.count(r)) continue;
        const glm::dvec3 up = r->mob_up(), fwd = r->facing();
        const glm::dmat3 basis(glm::cross(fwd, up), up, -fwd);
        const uint64_t h = _next_handle++;
        Body& b = _bodies[h];
        b.pose = RobotLooks::LyingBody{r->position(), up, fwd};
        b.doll = _site_ragdoll(r->position());
        // A little push backward, as the last blow sends it.
        b.doll->build(basis, r->position() + up * 0.05, r->velocity - fwd * 1.2, glm::cross(fwd, up) * -1.5,
                      int64_t(h));
        _fallen[r] = h;
    }
    // Its body goes with the robot.
    for (auto it = _fallen.begin(); it != _fallen.end();) {
        // Being listed is the whole test: a dead robot still in the list keeps its body. The key
        // is compared, not followed.
        bool alive = false;
        for (Robot* r : _walkers.robots()) alive = alive || r == it->first;
        if (alive) {
            ++it;
            continue;
        }
        _bodies.erase(it->second);
        it = _fallen.erase(it);
    }
}

std::optional<glm::dvec3> CrashBodies::body_position(uint64_t body) const {
    const auto it = _bodies.find(body);
    if (it == _bodies.end()) return std::nullopt;
    return it->second.doll ? it->second.doll->torso() : it->second.pose.at;
}

bool CrashBodies::body_resting(uint64_t body) const {
    const RobotRagdoll* doll = ragdoll(body);
    // An unknown handle and a body without a doll both give false, so a body kept only as a pose
    // never counts as resting.
    return doll && doll->frozen();
}

const RobotRagdoll* CrashBodies::ragdoll(uint64_t body) const {
    const auto it = _bodies.find(body);
    return it == _bodies.end() ? nullptr : it->second.doll.get();
}

// Together with lying_bodies this splits the bodies in two, each in just one list. The pointers
// last until the body is erased.
std::vector<const RobotRagdoll*> CrashBodies::ragdolls() const {
    std::vector<const RobotRagdoll*> out;
    for (const auto& [h, b] : _bodies)
        if (b.doll) out.push_back(b.doll.get());
    return out;
}

std::vector<RobotLooks::LyingBody> CrashBodies::lying_bodies() const {
    std::vector<RobotLooks::LyingBody> out;
    for (const auto& [h, b] : _bodies)
        if (!b.doll) out.push_back(b.pose);
    return out;
}

void CrashBodies::settle(double delta) {
    for (auto& [h, b] : _bodies) {
        if (!b.doll || b.doll->frozen()) continue;
        b.doll->step(delta);
        // In its first half second a doll is not frozen even if is_still already holds, which
        // gives the throw time to act.
        b.settle += delta;
        // At rest it is frozen where it lies, and stays so.
        if ((b.settle > 0.5 && b.doll->is_still()) || b.settle > SETTLE_MAX) b.doll->freeze_all();
    }
}

Robot* CrashBodies::guard(uint64_t handle) const { return still_walking(_guards, handle, _walkers.robots()); }

std::optional<glm::dvec3> CrashBodies::body_head(uint64_t body) const {
    const auto it = _bodies.find(body);
    if (it == _bodies.end() || !it->second.doll) return std::nullopt;
    return it->second.doll->head();
}

// Handles start at 1, so 0 tells the caller that no guard was raised. The robot must exist before
// its claim can be made, so a refused claim marks it removed instead of just dropping the pointer.
uint64_t CrashBodies::raise_guard(const glm::dvec3& at, const glm::dvec3& post, int64_t crash_id, bool gunner,
                                    std::optional<glm::dvec3> head) {
    // The server simulates no mob.
    if (!_world || !_life_world || _world->platform().dedicated_server) return 0;
    glm::dvec3 spot = at;
    if (const auto g = _life_world->ground_point(at)) spot = *g;
    // A zero post means none was given, and the guard then keeps to the spot where it rises.
    Robot* r = _walkers.make_robot(spot + glm::normalize(spot) * 0.1, glm::dot(post, post) > 0.0 ? post : spot, crash_id,
                                   gunner);
    if (!r) return 0;
    if (head) r->lie_like(at, *head);
    // The mob id follows from the crash, so that clients compete for the same one: crash 5 gives
    // GUARD_BASE + 5. A negative crash_id claims nothing.
    if (crash_id >= 0 &&
        !_mobs.claim_mob(*r, CrashGuards::GUARD_BASE + crash_id, gunner ? CrashGuards::KIND_GUNNER : CrashGuards::KIND_ROBOT,
                                       gunner ? Robot::GUNNER_HEALTH : Robot::ROBOT_HEALTH)) {
        // The crash's guard is already here from another client.
        r->mark_removed();
        return 0;
    }
    const uint64_t h = _next_handle++;
    _guards[h] = r;
    return h;
}

uint64_t CrashBodies::place_spider(const glm::dvec3& at, int64_t crash_id) {
    if (!_world || !_life_world || _world->platform().dedicated_server) return 0;
    glm::dvec3 spot = at;
    if (const auto g = _life_world->ground_point(at)) spot = *g;
    SpiderBot* s = _walkers.make_spider(spot + glm::normalize(spot) * 0.1, crash_id, true);
    if (!s) return 0;
    const uint64_t h = _next_handle++;
    _spiders[h] = s;
    return h;
}

SpiderBot* CrashBodies::spider(uint64_t handle) const { return still_walking(_spiders, handle, _walkers.spiders()); }

// The handle is forgotten in either case; a spider that has woken stays with the walkers but can
// no longer be reached through it.
void CrashBodies::remove_dormant_spider(uint64_t handle) {
    if (SpiderBot* s = spider(handle); s && s->dormant) s->mark_removed();
    _spiders.erase(handle);
}

std::optional<glm::dvec3> CrashBodies::spider_position(uint64_t handle) const {
    if (const SpiderBot* s = spider(handle)) return s->position();
    return std::nullopt;
}

void CrashBodies::burn_up(uint64_t handle) {
    if (Robot* r = guard(handle)) r->burn_up();
    _guards.erase(handle);
}

void CrashBodies::leave_fallen(uint64_t body, const glm::dvec3& post, int64_t crash_id, bool gunner) {
    Keeper k;
    k.body = body;
    k.at = body_position(body).value_or(post);
    k.crash_id = crash_id;
    k.gunner = gunner;
    _keepers.push_back(k);
}

void CrashBodies::update_keepers(World& world, double delta) {
    if (_keepers.empty()) return;
    const std::optional<glm::dvec3> hero = world.player_position();
    std::vector<Keeper> raise;
    std::erase_if(_keepers, [&](Keeper& k) {
        k.wake_left -= delta;
        if (k.wake_left > 0.0) return false;
        // A keeper looks for the hero twice a second, not every frame, and goes on waiting while
        // there is none.
        k.wake_left = 0.5;
        if (!hero || glm::length(*hero - k.at) > KEEPER_WAKE) return false;
        raise.push_back(k);
        return true;
    });
    // The body rises where it lay, guarding that spot.
    for (const Keeper& k : raise) {
        // Head and torso are read before the erase, which destroys the doll they come from.
        // Without a doll the head stays empty and raise_guard skips lie_like.
        const std::optional<glm::dvec3> head = body_head(k.body);
        const glm::dvec3 at = body_position(k.body).value_or(k.at);
        _bodies.erase(k.body);
        raise_guard(at, at, k.crash_id, k.gunner, head);
    }
}

uint64_t CrashBodies::adopt_guard(Robot* r) {
    const uint64_t h = _next_handle++;
    _guards[h] = r;
    return h;
}

std::optional<glm::dvec3> CrashBodies::take_keeper(int64_t crash_id) {
    for (auto it = _keepers.begin(); it != _keepers.end(); ++it)
        if (it->crash_id == crash_id) {
            const glm::dvec3 at = it->at;
            _bodies.erase(it->body);
            _keepers.erase(it);
            return at;
        }
    return std::nullopt;
}

void CrashBodies::clear() {
    _bodies.clear();
    _fallen.clear();
    // Only the tables are emptied here; the robots and spiders are left to the walkers.
    _guards.clear();
    _spiders.clear();
    _keepers.clear();
}
