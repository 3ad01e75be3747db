/*
 * Drives the course from the frame loop, which passes through stages: it needs a world and a hero,
 * then the drone, then a dressed zone, then a short pause after the loading screen, and only then
 * tests steps. A step runs while _step is set; finishing it clears _step but keeps _step_i, and a
 * queued wait starts the next one once the speech has ended. Finishing a zone saves the progress,
 * opens the gate and queues a rebuild that sends the loop back to the dressing stage. Speaking
 * time is counted down here, so the pauses work without sound too.
 */
#include "tutorial/tutorial.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/sky_clock.h"
#include "tutorial/iskra.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_dressing.h"
#include "tutorial/tutorial_hero.h"
#include "tutorial/tutorial_lines.h"
#include "tutorial/tutorial_overlay.h"
#include "world/world.h"

namespace {

// Counts characters, not bytes, by leaving out UTF-8 continuation bytes (binary 10xxxxxx). A
// Cyrillic letter takes two bytes but counts once, so speaking times follow what is read.
int utf8_length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// The seed is read from the member, since the parameter has been moved from by then; this relies
// on _links being declared before _rng.
Tutorial::Tutorial(Links links, const TutorialBase& base)
    : engine::Node("Tutorial"), _links(std::move(links)), _base(base), _rng(_links.seed) {
    progress = _links.progress.load();
    // A finished course is saved with zone equal to the number of zones, one past the last, so it
    // is capped to stay a usable index.
    zone = std::min(progress.zone, TutorialSteps::ZONES - 1);
    _dressing = std::make_unique<TutorialDressing>(*this);
    _overlay = std::make_unique<TutorialOverlay>(*this);
}

Tutorial::~Tutorial() = default;

void Tutorial::_enter_tree() {
    // Entering the tree again must not create a second player or overlay.
    if (_voice || _overlay->built()) return;
    set_name("Tutorial");
    if (_links.audio) {
        _voice = _links.audio->create_player();
        if (_voice) _voice->set_volume_db(VOICE_DB);
    }
    _overlay->build();
    _overlay->refresh_badge();
}

bool Tutorial::on_ground() const { return world && world->tut_on; }

// ---------------------------------------------------------------- frame loop

void Tutorial::frame(double dt) {
    if (!world) return;
    _t += dt;
    // Waits run before the hero is looked up, so they fall due even while there is none.
    _run_waits();
    _hold_clock();
    hold_safe();
    TutorialHero* h = hero();
    if (!h) return;
    if (!iskra) {
        iskra = world->make_child<Iskra>();
        iskra->course = this;
        const glm::dvec3 p = h->position();
        // Positions are measured from the planet's centre, so the normalized position points up
        // and the drone appears 3 units above the hero.
        iskra->set_planet_position(p + glm::normalize(p) * 3.0);
    }
    if (!_zone_built) {
        // The dressing needs the ground under the hero; until it streams in
        // nothing of the zone exists and no step starts.
        if (!_dressing->build_zone()) return;
        _zone_built = true;
        iskra->snap();
        // Later zones begin here as soon as they are dressed. On the first build _begun is still
        // false, and the zone waits for the loading screen below.
        if (_begun) _begin_zone();
    }
    if (!_begun) {
        if (tree() && tree()->get_first_node_in_group(LOADING_GROUP)) {
            // The countdown is reset on each frame that still shows the loading screen, so the 0.6
            // s start when it is gone.
            _after_load = AFTER_LOAD;
            return;
        }
        _after_load -= dt;
        if (_after_load > 0.0) return;
        _begun = true;
        iskra->snap();
        _begin_zone();
    }
    _speak_left = std::max(_speak_left - dt, 0.0);
    iskra->talking = _speak_left > 0.0;
    _check_fence(dt);
    _dressing->update_hall();
    _speed_ups();
    if (_step_i >= 0 && _step) {
        _step_t += dt;
        if (_check_step(dt))
            _step_done();
        else if (_step)
            _help_or_repeat();
    }
    _dressing->update_markers();
    _overlay->update(dt);
}

// The time is on the course clock, which stands still while there is no world.
void Tutorial::later(double after, std::function<void()> fn) { _waits.push_back({_t + after, std::move(fn)}); }

void Tutorial::_run_waits() {
    // A wait may add waits; those run on a later frame.
    std::vector<Wait> due;
    // Due waits are moved out before any is called: a call to later() from inside one would grow
    // _waits and break the iterator. They run in the order they were added, not by due time.
    for (auto it = _waits.begin(); it != _waits.end();) {
        if (it->at <= _t) {
            due.push_back(std::move(*it));
            it = _waits.erase(it);
        } else {
            ++it;
        }
    }
    for (Wait& w : due) w.fn();
}

void Tutorial::_hold_clock() {
    SkyClock* sky = _links.game ? _links.game->sky() : nullptr;
    if (!sky) return;
    if (!night_lesson) {
        sky->time_of_day = DAY_TIME;
    } else if (!_slept) {
        // The bed moves the clock to the morning; from then on it runs.
        if (sky->time_of_day < DAY_TIME)
            _slept = true;
        else
            sky->time_of_day = NIGHT_TIME;
    }
    sky->set_no_weather(true);
}

// Only raises values. It runs each frame, so a zone's hunger cap below SAFE_MIN ends up at
// SAFE_MIN.
void Tutorial::hold_safe() {
    TutorialHero* h = hero();
    if (!h) return;
    if (h->health() < SAFE_MIN) h->set_health(SAFE_MIN);
    if (h->hunger() < SAFE_MIN) h->set_hunger(SAFE_MIN);
}

// ---------------------------------------------------------------- speaking

bool Tutorial::touch_on() const {
    const TutorialHero* h = hero();
    return h && h->touch_active();
}

std::string Tutorial::variant_of(std::string_view key) const { return TutorialLines::variant(key, touch_on()); }

// A key without text changes nothing, not even last_hint. Without a recording the time is
// estimated from the text: 50 characters give 1.2 + 3.0 = 4.2 s.
void Tutorial::say(std::string_view key) {
    const std::string_view text = TutorialLines::text(key);
    if (text.empty()) return;
    last_hint = std::string(key);
    _overlay->show_subtitle(text);
    engine::PcmStreamPtr line = _links.game ? _links.game->voice(key) : nullptr;
    if (line) {
        if (_voice) {
            _voice->set_stream(line);
            _voice->play();
        }
        _speak_left = line->length_seconds();
    } else {
        if (_voice) _voice->stop();
        _speak_left = 1.2 + 0.06 * utf8_length(text);
    }
}

// Shows free text that has no key, so last_hint stays and repeat_hint still repeats the last keyed
// line.
void Tutorial::hint(std::string_view text) {
    _overlay->show_subtitle(text);
    _speak_left = 1.2 + 0.06 * utf8_length(text);
}

void Tutorial::repeat_hint() {
    // The copy is needed: say() overwrites last_hint while still using the view it was given.
    if (!last_hint.empty()) say(std::string(last_hint));
    _step_t = 0.0;
}

void Tutorial::stop_voice() {
    if (_voice) _voice->stop();
}

bool Tutorial::voice_playing() const { return _voice && _voice->playing(); }

// ---------------------------------------------------------------- zones and steps

glm::dvec3 Tutorial::zone_start(int z) const { return _base.zone_start(z); }

// The zero vector, the planet's centre, stands for no point; callers compare against it, and
// show_arrow is given it when there is nothing to point at.
glm::dvec3 Tutorial::point_of(std::string_view name) const {
    if (name.empty()) return glm::dvec3(0.0);
    const auto& pts = _dressing->points;
    auto it = pts.find(name);
    return it == pts.end() ? glm::dvec3(0.0) : it->second;
}

void Tutorial::_begin_zone() {
    _all_done = night_lesson = _slept = false;
    // Both tests matter: after restart_all a graduate has zone 0 again and must get the steps, not
    // free roam.
    if (progress.graduated && progress.zone >= TutorialProgress::ZONES) {
        _steps = {};
        _step = nullptr;
        _step_i = -1;
        _dressing->show_arrow(glm::dvec3(0.0));
        say("free_roam");
        return;
    }
    _give_kit();
    _steps = TutorialSteps::steps(zone);
    _step = nullptr;
    _step_i = -1;
    if (_steps.empty()) {
        hint(engine::strf(TEXT_SOON, std::string(TutorialSteps::ZONE_NAMES[size_t(std::clamp(zone, 0, 9))]).c_str()));
        return;
    }
    _start_step(0);
}

void Tutorial::_give_kit() {
    TutorialHero* h = hero();
    if (!h) return;
    for (const ZoneKitItem& k : TutorialSteps::kit(zone)) {
        // Tops up rather than adds: with 5 of 8 in hand the hero gets 3, so beginning the zone
        // again does not pile up items.
        const int short_by = k.count - h->count(k.item);
        if (short_by > 0) h->give(k.item, short_by);
    }
    // A negative value means the zone sets no cap; a cap only lowers hunger.
    if (const double cap = TutorialSteps::hunger(zone); cap >= 0.0 && h->hunger() > cap) h->set_hunger(cap);
}

void Tutorial::_start_step(int i) {
    if (i < 0 || i >= int(_steps.size())) return;
    const TutorialStep& s = _steps[size_t(i)];
    const bool last = i == int(_steps.size()) - 1;
    // A step already fulfilled is passed over silently, by recursion, so several in a row can be.
    // The final step is never skipped, so the zone still has a step to finish on.
    if (!last && hero()) {
        if (s.has(SKIP_NEAR) && _near(point_of(s.at), 3.0)) return _start_step(i + 1);
        if (s.done == CompletionKind::HOLD && held_item() == s.item) return _start_step(i + 1);
    }
    // The baseline is taken when the step starts, so items held earlier can be told from those
    // gained during it.
    _have0 = s.item >= 0 && hero() ? count_of(s.item) : 0;
    _step_i = i;
    _step = &s;
    _step_t = 0.0;
    _helped = false;
    _ran = false;
    _look_t = 0.0;
    _dug = _placed = _tilled = 0;
    // The log says where the course is, so a scripted run can follow it.
    engine::log_info(engine::strf("[tutorial] zone %d of %d, step %.*s", zone + 1, TutorialSteps::ZONES,
                                  int(s.say.size()), s.say.data()));
    if (s.has(NIGHT)) {
        // Stays set through the following steps until the zone ends or a new one begins.
        night_lesson = true;
        _slept = false;
    }
    say(variant_of(s.say));
    _go_to_step_point();
}

// A named point wins and gets the arrow; a SIDE step sends the drone to the side point without an
// arrow; otherwise the drone follows the hero.
void Tutorial::_go_to_step_point() {
    if (!_step || !iskra) return;
    const glm::dvec3 at = point_of(_step->at);
    if (at != glm::dvec3(0.0)) {
        iskra->go_to(at);
        _dressing->show_arrow(at);
    } else if (_step->has(SIDE)) {
        iskra->go_to(_dressing->side_point());
        _dressing->show_arrow(glm::dvec3(0.0));
    } else {
        iskra->follow();
        _dressing->show_arrow(glm::dvec3(0.0));
    }
}

void Tutorial::_step_done() {
    const TutorialStep* s = _step;
    const int i = _step_i;
    // Clearing _step stops the tests and reminders during the pause, so the step cannot finish
    // twice. _step_i stays for the wait below to compare.
    _step = nullptr;
    if (s->has(LAST)) {
        if (iskra) {
            iskra->happy();
            iskra->emote("stars", 3.0);
            iskra->follow();
        }
        _dressing->show_arrow(glm::dvec3(0.0));
        zone_done();
        return;
    }
    if (iskra) iskra->happy();
    if (s->done != CompletionKind::VOICE) {
        if (_voice) _voice->stop();
        const auto& praise = TutorialSteps::PRAISE;
        say(praise[size_t(_rng.randi_range(0, int64_t(praise.size()) - 1))]);
    }
    // With 1.5 s of praise the next step starts after 1.75 s; with silence, after 0.45 s. The wait
    // does nothing if another step has started or the index has changed meanwhile.
    later(std::max(_speak_left, 0.2) + 0.25, [this, i] {
        if (_step_i == i && !_step && i + 1 < int(_steps.size())) _start_step(i + 1);
    });
}

// Help comes once after 20 s, the step's own line again after 40 s. The repeat resets both the
// timer and _helped, so the cycle starts over; neither interrupts speech.
void Tutorial::_help_or_repeat() {
    const bool quiet = _speak_left <= 0.0;
    if (quiet && !_helped && _step_t > HELP_AFTER && !_step->help.empty()) {
        _helped = true;
        say(_step->help);
    } else if (quiet && _step_t > SHOW_AFTER) {
        _helped = false;
        _step_t = 0.0;
        if (iskra) iskra->follow();
        say(variant_of(_step->say));
        // The drone comes to the hero first and flies back to the target 2.5 s later, showing the
        // way. The step may have ended by then, so it is looked up afresh.
        later(2.5, [this] {
            if (!_step || !iskra) return;
            if (point_of(_step->at) != glm::dvec3(0.0) || _step->has(SIDE)) _go_to_step_point();
        });
    }
}

void Tutorial::open_gate(int g) {
    if (!on_ground()) return;
    // Each entry holds x, z and the height above the floor layer, in that order, hence the shifts
    // by C and by the layer.
    for (const glm::ivec3& c : TutorialBase::gate_blocks(g))
        world->set_block_ijy(TutorialBase::FACE, TutorialBase::C + c.x, TutorialBase::C + c.y, _base.layer() + c.z,
                             Vox::AIR);
}

void Tutorial::zone_done() {
    const int nz = std::min(zone + 1, TutorialProgress::ZONES);
    progress.zone = nz;
    if (nz == TutorialProgress::ZONES) progress.graduated = progress.gift = true;
    _links.progress.save(progress);
    _all_done = true;
    night_lesson = false;
    // Zone z occupies cell z + 1, and gate g joins cells g and g + 1, so finishing zone 2 opens
    // gate 3. This must come before zone is advanced.
    open_gate(zone + 1);
    _overlay->refresh_badge();
    if (nz < TutorialProgress::ZONES) {
        // Advancing at once lets the fence accept the next cell while the last line is still
        // spoken. Only the dressing waits; clearing _zone_built makes frame() build and begin the
        // new zone.
        zone = nz;
        _overlay->refresh_badge();
        later(std::max(_speak_left, 0.5) + 1.0, [this] {
            _zone_built = false;
            _dressing->clear_zone();
        });
        return;
    }
    if (!on_ground()) return;
    later(std::max(_speak_left, 0.5) + 0.8, [this] {
        const glm::dvec3 hall = _base.seq_point(TutorialBase::HALL, 0.0, 0.0, 0.0);
        if (iskra) iskra->go_to(hall);
        _dressing->show_arrow(hall);
        say("to_hall");
    });
}

// Runs once a second. Earlier cells stay allowed, because only a higher cell index is out. Wall
// columns have index -1, so standing in a gateway passes, and the height test catches a hero above
// the walls.
void Tutorial::_check_fence(double dt) {
    _fence_t += dt;
    if (_fence_t < 1.0) return;
    _fence_t = 0.0;
    TutorialHero* h = hero();
    if (!on_ground() || !h) return;
    const glm::dvec3 p = h->position();
    const int allowed = progress.graduated ? TutorialBase::FINISH : zone + 1;
    const bool out = !_base.contains(p) || glm::length(p) < glm::length(zone_start(zone)) - 4.0 ||
                     _base.seq_at(p) > allowed ||
                     (_base.on_wall_line(p) && _base.height_above_floor(p) > TutorialBase::WALL_H + 1.4);
    if (out) h->put_back(zone_start(zone));
}

// Only the zone is reset in the saved record; graduation and gift are kept. This object's own
// progress is unchanged: the record is read again when a course is constructed.
void Tutorial::restart_all() {
    TutorialRecord r = _links.progress.load();
    r.zone = 0;
    _links.progress.save(r);
    if (_links.restart) _links.restart();
}

void Tutorial::on_player_block(int face, int i, int j, int y, int blk) {
    // Edits count only in the current zone's cell. Blocks in wall columns give -1 and are ignored.
    if (!on_ground() || _base.seq_at(Geom::block_center(face, i, j, y)) != zone + 1) return;
    if (blk == Vox::AIR)
        ++_dug;
    else if (blk == Vox::FARMLAND)
        ++_tilled;
    else
        ++_placed;
}

// ---------------------------------------------------------------- the pause menu and the card

std::string Tutorial::pause_note() const {
    // The same test as in _begin_zone, so a graduate who restarted sees the zone number again.
    if (progress.graduated && progress.zone >= TutorialProgress::ZONES) return "Обучение пройдено · ты выпускник!";
    return engine::strf("Обучение · зона %d из %d: %s", zone + 1, TutorialSteps::ZONES,
                        std::string(TutorialSteps::ZONE_NAMES[size_t(std::clamp(zone, 0, 9))]).c_str());
}

void Tutorial::run_command(std::string_view what) {
    if (what == "repeat_hint")
        repeat_hint();
    else if (what == "restart_all")
        restart_all();
}

void Tutorial::leave() {
    if (_links.leave) _links.leave();
}

void Tutorial::start_real_game() {
    if (_links.start_real_game) _links.start_real_game();
}

engine::Node* Tutorial::overlay() const { return _overlay->layer(); }
