/*
 * Times the arrival of burning pods near the player and puts them into the world. update counts
 * down a timer and picks a spot; offline it spends the day's budget and spawns the pod itself,
 * online it sends the spot to the server and spawns nothing. A crash the server has announced
 * comes in through spawn_net_crash, which chooses between a falling pod and a finished wreck by
 * its age. take_landing shares the same budget and timer, so a landing claimed there isn't
 * repeated by update.
 */
#include "structures/landing_pods.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "planet/terrain.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "structures/structures_host.h"
#include "structures/surface_frame.h"
#include "world/crash_sites.h"
#include "world/notice_sink.h"
#include "world/object_net.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

constexpr double TAU = 6.283185307179586;

glm::dvec3 ground_point(World& w, const glm::dvec3& near) {
    return Terrain::ground_point(near, [&w](int f, int i, int j, int y) { return w.get_block_ijy(f, i, j, y); });
}

// The HUD is looked up as a child of the world's parent; the result is null when there is no
// parent or the HUD takes no notices.
NoticeSink* notices(World& w) {
    engine::Node* scene = w.parent();
    return scene ? dynamic_cast<NoticeSink*>(scene->find_child("HUD")) : nullptr;
}

}  // namespace

void LandingPods::update(World& world, double dt) {
    const std::optional<glm::dvec3> hero = world.player_position();
    const std::optional<double> tod = _host ? _host->time_of_day() : std::nullopt;
    if (!hero || !tod || world.space_mode) return;
    // The time of day wrapped: a new game day brings a new pod.
    if (*tod < _last_tod) _budget = 1;
    _last_tod = *tod;
    const bool online = net && net->objects_online();
    // Offline with the budget spent, the timer stands still and goes on from the same value after
    // the next wrap. The budget is set to 1, not raised, so unused days don't add up.
    if (!online && _budget <= 0) return;
    _timer -= dt;
    if (_timer > 0.0) return;
    // Drawn before the spot is tried, so a failed try can't repeat on the next frame.
    _timer = _rng.randf_range(WAIT_MIN, WAIT_MAX);

    const SurfaceFrame f = SurfaceFrame::at(*hero);
    const double a = _rng.randf_range(0.0, TAU);
    const glm::dvec3 probe = *hero + f.along(a) * _rng.randf_range(PROBE_MIN, PROBE_MAX);
    const glm::dvec3 spot = ground_point(world, probe);
    if (glm::dot(spot, spot) <= 0.0) return;  // no ground there: wait a full new interval
    const std::string variant = world.profile.fauna == "arida" ? "arida" : "";
    if (online) {
        // The server decides, for everyone on the planet.
        net->ask_server("z2_ask_crash", {engine::NetValue(int64_t(world.blocks().planet_index())),
                                         engine::NetValue(glm::vec3(spot)),
                                         engine::NetValue(_rng.randi_range(1, SEED_MAX)), engine::NetValue(variant)});
        return;
    }
    // Spent only once ground was found; a failed probe leaves the day's pod available.
    --_budget;
    spawn_falling_pod(world, spot, variant, 0, -1);
}

bool LandingPods::take_landing(double window_seconds, double next_wait_seconds) {
    if (_budget <= 0 || _timer > window_seconds) return false;
    --_budget;
    _timer = next_wait_seconds;
    return true;
}

FallingPod* LandingPods::spawn_falling_pod(World& world, const glm::dvec3& spot, const std::string& variant,
                                           int64_t seed, int64_t crash_id) {
    auto made = std::make_unique<FallingPod>();
    made->world = &world;
    made->variant = variant;
    made->seed_val = seed;
    made->crash_id = crash_id;
    made->net = net;
    made->sounds = _sounds;
    auto* pod = static_cast<FallingPod*>(world.add_child(std::move(made)));
    pod->target = spot;
    // Straight above the spot until its first frame moves it to the slanted start.
    pod->position = glm::vec3(spot + SurfaceFrame::at(spot).up * FallingPod::START_ALT);
    // Only server crashes have an id of 0 or more; offline pods, with -1, stay out of the table.
    if (crash_id >= 0) world.net_crashes[crash_id] = engine::NodeRef(pod);
    const std::optional<glm::dvec3> hero = world.player_position();
    if (NoticeSink* hud = notices(world); hud && hero && glm::length(*hero - spot) <= NOTICE_RANGE)
        hud->notify(TEXT_FALLING);
    return pod;
}

void LandingPods::spawn_net_crash(World& world, const NetCrashRow& row) {
    // With a fall of 10 s, a crash aged 8 s still falls, one aged 9.5 s is already a wreck, and
    // one older than 10 + BURN_AT isn't shown.
    const double fall = FallingPod::fall_time();
    if (row.age < fall - 1.0) {
        spawn_falling_pod(world, row.spot, row.variant, row.seed, row.id);
        return;
    }
    if (row.age > fall + CrashedPod::BURN_AT) return;  // it has burnt out
    // A late joiner finds the wreck already on the ground, without the impact.
    glm::dvec3 ground = ground_point(world, row.spot);
    // If no ground is found here, the row's own spot serves instead.
    if (glm::dot(ground, ground) <= 0.0) ground = row.spot;
    // The flight direction is rebuilt from the row's seed. A start that coincides with the spot
    // has no direction to normalize, so straight down is used.
    glm::dvec3 travel = row.spot - FallingPod::start_point(row.spot, row.seed);
    travel = glm::length(travel) > 1e-9 ? glm::normalize(travel) : -SurfaceFrame::at(row.spot).up;
    auto made = std::make_unique<CrashedPod>();
    made->world = &world;
    made->variant = row.variant;
    made->crash_id = row.id;
    made->late = true;
    made->net = net;
    made->sounds = _sounds;
    auto* wreck = static_cast<CrashedPod*>(world.add_child(std::move(made)));
    wreck->start(ground, travel, {}, row.seed);
    // An age between fall - 1 and fall would come out negative; it's held at 0.
    wreck->set_age(std::max(row.age - fall, 0.0));
    world.net_crashes[row.id] = engine::NodeRef(wreck);
}
