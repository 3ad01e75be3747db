// The tests that end a step, one per completion kind, and the zone queries
// they read. Each runs in the course's frame after the speed-ups; a test
// that needs an object the cell does not hold simply fails until it is there.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "items/potato_plant.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "tutorial/iskra.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_dressing.h"
#include "tutorial/tutorial_hero.h"
#include "tutorial/tutorial_zone_objects.h"
#include "ui/hud.h"
#include "world/world.h"

// A missing hero and a negative item id both count as 0, so a step that names no item can still
// ask.
int Tutorial::count_of(int item) const {
    const TutorialHero* h = hero();
    return h && item >= 0 ? h->count(item) : 0;
}

// The selected slot is checked against the belt's length before it is read; no hero or a slot out
// of range gives -1, which HOLD can't match because it wants an item of at least 0.
int Tutorial::held_item() const {
    const TutorialHero* h = hero();
    if (!h) return -1;
    const std::vector<int> belt = h->belt();
    const int s = h->selected();
    return s >= 0 && s < int(belt.size()) ? belt[size_t(s)] : -1;
}

// Distance along the ground only: the part of the offset along the target's up is removed, so a
// hero 3 m above the point is as near as one standing on it. The zero vector stands for no point
// and fails before it could be normalized.
bool Tutorial::_near(const glm::dvec3& at, double dist) const {
    const TutorialHero* h = hero();
    if (!h || at == glm::dvec3(0.0)) return false;
    const glm::dvec3 up = glm::normalize(at);
    glm::dvec3 d = h->position() - at;
    d -= up * glm::dot(d, up);
    return glm::length(d) < dist;
}

// Caps waiting times and never lengthens them. A smelting job gets its total lowered together with
// what is left, so the two stay equal at the moment of the cut.
void Tutorial::_speed_ups() {
    if (!on_ground()) return;
    const TutorialZoneObjects objs(*world, _base, zone);
    if (zone == 4)
        for (PotatoPlant* p : objs.potatoes())
            if (p->grow_left() > TutorialSteps::POTATO_FAST) p->set_grow_left(TutorialSteps::POTATO_FAST);
    if (zone == 5)
        if (PlacedProp* f = objs.prop(Vox::FURNACE))
            for (PlacedProp::SmeltJob& j : f->smelt_jobs)
                if (j.left > TutorialSteps::SMELT_FAST) j.left = j.total = TutorialSteps::SMELT_FAST;
}

// Needs a current step, since _step is read unchecked. Some cases also change state: LOOK and
// REACH_RUN keep progress between frames, PLACED records a point and PLANTED may hand out an item.
bool Tutorial::_check_step(double dt) {
    const TutorialStep& s = *_step;
    TutorialHero* h = hero();
    const glm::dvec3 at = point_of(s.at);
    const int count = count_of(s.item);
    const TutorialZoneObjects objs(*world, _base, zone);
    const HUD* panel = hud();
    using K = CompletionKind;
    switch (s.done) {
    case K::VOICE: return _speak_left <= 0.0 && _step_t > 0.5;
    case K::LOOK: {
        if (!h || !iskra) return false;
        const glm::dvec3 to = iskra->planet_position() - h->camera_position();
        const double len = glm::length(to);
        // A dot product above 0.95 means within about 18 degrees of the view's centre; the length
        // test keeps a drone at the camera from dividing by zero.
        const bool seen = len > 1e-6 && glm::dot(h->camera_forward(), to / len) > 0.95;
        // Looking away resets the timer, so the 0.35 s must be unbroken.
        _look_t = seen ? _look_t + dt : 0.0;
        return _step_t > 1.5 && _look_t > 0.35;
    }
    case K::REACH: return _near(at, TutorialSteps::REACH);
    case K::REACH_RUN:
        // The run is latched: one frame above 5.5 is enough, and the hero may arrive slowly.
        if (h && glm::length(h->velocity()) > 5.5) _ran = true;
        return _ran && _near(at, TutorialSteps::REACH);
    case K::CLIMB:
        // _near ignores height, so the climb is proved by comparing distances from the planet's
        // centre.
        return h && _near(at, TutorialSteps::REACH) && glm::length(h->position()) > glm::length(at) + 0.55;
    case K::DIG: return _dug >= s.n;
    case K::BUILD: return _placed >= s.n;
    case K::HAVE: return count >= s.n;
    case K::HOLD: return s.item >= 0 && held_item() == s.item;
    // Counts the gain over _have0: with 3 held at the baseline and n = 2, the bag must reach 5.
    case K::MAKE: return count - _have0 >= s.n;
    case K::PLACED: {
        const PlacedProp* p = objs.prop(s.item);
        if (!p) return false;
        // The prop's real position goes into the zone's points under the step's own name, or
        // "table" when it gives none.
        _dressing->points[std::string(s.as.empty() ? "table" : s.as)] = p->position;
        return true;
    }
    case K::PANEL: return panel && panel->crafting_open;
    case K::PANEL_CLOSED: return panel && !panel->crafting_open;
    case K::EAT: return count < _have0;
    case K::TILL: return _tilled >= s.n;
    case K::PLANTED: {
        if (!objs.potatoes().empty()) return true;
        // A lost seed potato comes back at once.
        if (s.has(REFILL) && count <= 0 && h) h->give(s.item, 1);
        return false;
    }
    case K::RIPE: {
        const auto pots = objs.potatoes();
        return std::any_of(pots.begin(), pots.end(), [](const PotatoPlant* p) { return p->ripe(); });
    }
    case K::LAMP_ON: {
        const PlacedProp* lamp = objs.prop(ItemIds::ELECTRIC_LAMP);
        return lamp && lamp->powered;
    }
    case K::LAMP_PLACED: return objs.lamp() != nullptr;
    case K::DOOR_CLOSED: {
        const PlacedProp* door = objs.prop(ItemIds::DOOR);
        return door && !door->open;
    }
    // Having slept is not enough; the step waits until the bed has let the hero go.
    case K::SLEPT: return _slept && h && !h->sleep_held();
    case K::ABOARD: {
        const Ship* ship = objs.ship();
        return ship && h && (h->aboard() == ship || h->seated());
    }
    case K::COCKPIT: {
        const Ship* ship = objs.ship();
        return ship && h && (h->seated() || glm::length(h->position() - ship->seat_global()) < 2.2);
    }
    case K::SEATED: return objs.ship() && h && h->seated();
    // The ship is required here too, or a hero standing in a cell without one would pass at once.
    case K::UNSEATED: return objs.ship() && h && !h->seated();
    case K::POD_OPEN: return panel && panel->pod_open;
    case K::POD_LOADED: {
        const Pod* pod = objs.pod();
        return pod && pod->prints_left() >= 1;
    }
    case K::SMELTING: {
        const PlacedProp* f = objs.prop(Vox::FURNACE);
        // Also accepts what SMELTED looks for, so a job that finished before this test ran still
        // counts.
        return f && (f->bio_total() > 0 || !f->smelt_jobs.empty());
    }
    case K::SMELTED: {
        const PlacedProp* f = objs.prop(Vox::FURNACE);
        return f && f->bio_total() > 0;
    }
    case K::COUNT: break;
    }
    return false;
}
