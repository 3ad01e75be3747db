#include "player/sleep_wake.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "planet/vox.h"
#include "player/life_host.h"
#include "props/bio_pod.h"
#include "player/pod_access.h"

namespace {

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

glm::dvec3 SleepWake::_radial(const glm::dvec3& p) {
    return glm::dot(p, p) > 1e-12 ? glm::normalize(p) : glm::dvec3(0, 1, 0);
}

void SleepWake::_lie_at(const glm::dvec3& pos) {
    _host.place_hero(pos);
    _host.set_posture(LIE_CAMERA, LIE_PITCH);
}

void SleepWake::wake_in_pod() {
    _wake = WAKE_TIME;
    if (Pod* pod = PodAccess::pod_in_reach(_host.world_node(), _host.hero_position())) {
        // Off the pod's middle line, so that the body rises out over that side
        // and turns its back on the pod: facing it, the first held button
        // would pack the pod up and spill its rations.
        const glm::dvec3 side = glm::normalize(glm::dvec3(pod->basis[2]));
        _host.place_hero(pod->position_d() + _host.hero_up() * 0.45 + side * WAKE_SIDE_OFFSET);
        _host.new_facing();
        pod->open_lid();
    } else {
        _host.place_hero(_host.hero_position());
    }
    _host.set_posture(LIE_CAMERA, LIE_PITCH);
}

bool SleepWake::update_wake(double delta) {
    if (_wake <= 0.0) return false;
    _wake -= delta;
    const double t = 1.0 - std::clamp(_wake / WAKE_TIME, 0.0, 1.0);
    const double pitch = LIE_PITCH * (1.0 - smoothstep(0.15, 0.95, t));
    const double camera = LIE_CAMERA + (STAND_CAMERA - LIE_CAMERA) * smoothstep(0.25, 1.0, t);
    _host.set_posture(camera, pitch);
    if (_wake <= 0.0) {
        _wake = 0.0;
        _host.set_posture(STAND_CAMERA, 0.0);
        _host.notify(_wake_note.empty() ? "Система жизнеобеспечения: пробуждение завершено" : _wake_note);
        _wake_note.clear();
    }
    return true;
}

void SleepWake::check_start_wake(double delta) {
    if (!_want_wake) return;
    Pod* pod = PodAccess::find_pod_anywhere(_host.world_node());
    if (!pod || glm::distance(pod->position_d(), _host.hero_position()) > START_POD_RANGE) return;
    if (!_laid) {
        _laid = true;
        _sleep_hold = true;
        _lie_at(pod->position_d() + _host.hero_up() * 0.45);
    }
    // The ground under the pod is not loaded yet.
    if (_host.block_at(_host.hero_position() - _host.hero_up() * 1.4) == Vox::AIR) return;
    _wake_delay -= delta;
    if (_wake_delay > 0.0) return;
    _want_wake = false;
    _sleep_hold = false;
    wake_in_pod();
}

void SleepWake::lie_on_bed(const glm::dvec3& bed_pos) {
    _sleep_hold = true;
    _lie_at(bed_pos + _radial(bed_pos) * 0.55);
}

void SleepWake::wake_on_bed(const glm::dvec3& bed_pos) {
    _sleep_hold = false;
    _wake = WAKE_TIME;
    _lie_at(bed_pos + _radial(bed_pos) * 0.9);
}

void SleepWake::start_net_sleep(const glm::dvec3& bed_pos) {
    if (net_sleeping) return;
    net_sleeping = true;
    _sleep_bed = bed_pos;
    lie_on_bed(bed_pos);
    _host.show_wake_button(true);
    _host.notify("Вы легли. Здоровье восстанавливается");
    _host.capture_pointer(false);
}

void SleepWake::stop_net_sleep(std::string_view msg) {
    if (!net_sleeping) return;
    net_sleeping = false;
    _host.show_wake_button(false);
    if (!msg.empty()) _host.notify(msg);
    wake_on_bed(_sleep_bed);
    _host.capture_pointer(true);
}

void SleepWake::end_sleep_by_death() {
    if (!net_sleeping && !_sleep_hold) return;
    net_sleeping = false;
    _sleep_hold = false;
    _host.show_wake_button(false);
}

bool SleepWake::wake_in_town() {
    const int beds = _host.town_beds();
    if (beds <= 0) return false;
    const int k = std::min(int(_host.roll() * beds), beds - 1);
    _put_in_town_bed(k);
    if (!_host.holds_any_item() && _host.online()) {
        _host.ask_town_kit(k);
        _kit_bed = k;
        _kit_tries = KIT_TRIES;
        _kit_wait = 4.0;
    }
    return true;
}

void SleepWake::town_bed_given(int k) {
    // Only the answer to this wake's own request moves the hero, and only
    // within the town: the bed it woke in was a guess the server overruled.
    if (_kit_bed < 0 || k == _kit_bed || k < 0 || k >= _host.town_beds()) return;
    _kit_bed = k;
    _put_in_town_bed(k);
}

void SleepWake::_put_in_town_bed(int k) {
    _host.place_hero(_host.town_bed_spot(k));
    // A placement also ends a lie-down already begun in the landing pod.
    _want_wake = false;
    _sleep_hold = false;
    _await_ground = GROUND_WAIT;
    _host.new_facing();
    _host.set_posture(STAND_CAMERA, 0.0);
    _host.notify(engine::strf("Вы проснулись в доме колонистов, кровать %d. Стартовый набор - в сундуке у кровати", k + 1));
}

void SleepWake::town_kit_retry(double delta) {
    if (_kit_tries <= 0) return;
    _kit_wait -= delta;
    if (_kit_wait > 0.0) return;
    _kit_wait = 5.0;
    --_kit_tries;
    const int chest = _host.town_chest_state(_kit_bed);
    if (_kit_bed < 0 || _kit_bed >= _host.town_beds() || chest == 1 || _host.holds_any_item() || !_host.online()) {
        _kit_tries = 0;
        return;
    }
    _host.ask_town_kit(_kit_bed);
    if (chest == 0) _host.ask_chest_open(_kit_bed);
}

void SleepWake::place_at_home(const glm::dvec3& pos, std::string_view note) {
    _host.place_hero(pos + _radial(pos) * 0.9);
    _want_wake = false;
    _sleep_hold = false;
    _await_ground = GROUND_WAIT;
    _host.new_facing();
    _host.set_posture(STAND_CAMERA, 0.0);
    _host.notify(note);
}

bool SleepWake::await_ground_step(double delta) {
    if (_await_ground <= 0.0) return false;
    const glm::dvec3 p = _host.hero_position(), u = _host.hero_up();
    for (double d : {0.5, 1.5, 2.5, 3.5, 4.5}) {
        const glm::dvec3 at = p - u * d;
        if (_host.block_at(at) == Vox::AIR) continue;
        // Ground known below but not solid yet: its shape is frames away
        // however slow the streaming, so the hero waits for it whatever the
        // time, or it would fall through the ground it was put on.
        if (_host.ground_solid_at(at)) _await_ground = 0.0;
        return true;
    }
    // No block below: the wait runs out only once the hero's own ground is
    // loaded and shaped, so the air really is air. Before that it is only
    // ground not yet streamed in; a hero let go there fell through the
    // planet and was put back at the spawn, out of its tunnel.
    if (_host.ground_solid_at(p)) _await_ground -= delta;
    return true;
}
