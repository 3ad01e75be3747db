/*
 * Lets a test run HeroSurvival without a scene. A test sets fields on the host, calls the rules
 * directly or through run, then reads the counters, notices and bars that the rules wrote back.
 * The fixture ties the host, a real inventory and the rules together, and all three stay open to
 * the test.
 */
#pragma once
// The survival rules on a fake hero and world: every query answers a plain
// field, every notice and sound is recorded, the clock and the rolls are
// set by the test.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "inventory_fixture.h"
#include "player/hero_survival.h"
#include "player/survival_host.h"

// Queries that take a position ignore it, so radiation, snow or fire is the same everywhere until
// the test changes the field.
struct FakeSurvivalHost : SurvivalHost {
    glm::dvec3 pos{0.0, 3000.0, 0.0};
    glm::dvec3 facing{0.0, 0.0, -1.0};
    double speed = 0.0;
    bool ground = true, run = false, water = false, swing = false, seat = false, aboard = false, bed = false,
         net_sleep = false, tut = false, pending = false;
    double radiation = 0.0, toxic = 0.0, day = 1800.0, sun = 1.0, snow = 0.0;
    bool fire = false, rain = false, thorns_here = false;
    // Separate from thorns_here: a test that wants a thorn found sets both, as neither field
    // follows the other.
    std::optional<glm::dvec3> thorn;
    double now = 1000.0;
    std::deque<double> rolls;  // consumed in order; 0.99 once empty
    int deaths = 0, hurt_sounds = 0, sizzles = 0, eat_sounds = 0, crumb_bursts = 0;
    std::vector<std::string> notices;
    std::vector<std::string> woken;
    double toxin_bar = 0.0, burn_veil = 0.0, shake = 0.0;
    bool nausea = false;
    glm::dvec3 dust_at{0.0};
    // Negative until landing_dust is called, so a landing of strength 0 can still be told from
    // none.
    double dust = -1.0;
    int warriors = 0;

    glm::dvec3 hero_position() const override { return pos; }
    // Up points away from the planet's centre, +Y at the default place. pos must not be zero, or
    // there is no direction to normalize.
    glm::dvec3 hero_up() const override { return glm::normalize(pos); }
    glm::dvec3 hero_facing() const override { return facing; }
    double hero_speed() const override { return speed; }
    bool on_ground() const override { return ground; }
    bool sprinting() const override { return run; }
    bool feet_in_water() const override { return water; }
    bool swinging() const override { return swing; }
    bool in_seat() const override { return seat; }
    bool aboard_ship() const override { return aboard; }
    // Online sleep counts as being in bed too, while bed alone does not make net_sleeping true.
    bool in_bed() const override { return bed || net_sleep; }
    bool net_sleeping() const override { return net_sleep; }
    bool tutorial() const override { return tut; }
    bool death_pending() const override { return pending; }
    void die() override { ++deaths; }
    // Ends only the online sleep; a test that set bed must clear it itself.
    void wake_from_bed(std::string_view msg) override {
        woken.emplace_back(msg);
        net_sleep = false;
    }
    void notify(std::string_view text) override { notices.emplace_back(text); }
    void hurt_sound() override { ++hurt_sounds; }
    void sizzle_sound() override { ++sizzles; }
    void eat_sound() override { ++eat_sounds; }
    void crumbs(const glm::vec3&) override { ++crumb_bursts; }
    void set_toxin_bar(double t, bool n) override { toxin_bar = t, nausea = n; }
    void set_burn_veil(double k) override { burn_veil = k; }
    // Only ever raises the value: after 0.5, a call with 0.2 leaves 0.5. The plain hand_shake
    // below overwrites it, and so can lower it.
    void hand_shake_at_least(double k) override { shake = std::max(shake, k); }
    void hand_shake(double k) override { shake = k; }
    void landing_dust(const glm::dvec3& at, double s) override { dust_at = at, dust = s; }
    int scare_warriors(double, double) override { return warriors; }
    double radiation_at(const glm::dvec3&) override { return radiation; }
    double toxic_level() override { return toxic; }
    double day_length() override { return day; }
    double sun_height() override { return sun; }
    double snow_fraction(const glm::dvec3&) override { return snow; }
    bool fire_near(const glm::dvec3&) override { return fire; }
    bool rain_on_hero() override { return rain; }
    std::optional<glm::dvec3> thorn_at(const glm::dvec3&) override { return thorn; }
    bool has_thorns() const override { return thorns_here; }
    double now_s() override { return now; }
    // An empty queue gives a high roll, so a chance tested as roll below p fails by default unless
    // p is above 0.99. Tests queue low values to make such an event happen.
    double roll() override {
        if (rolls.empty()) return 0.99;
        const double r = rolls.front();
        rolls.pop_front();
        return r;
    }

    std::string last() const { return notices.empty() ? std::string() : notices.back(); }
    // Matches the whole text of a notice, at any point in the record, while last looks at the
    // newest one alone.
    bool saw(std::string_view text) const {
        for (const std::string& n : notices)
            if (n == text) return true;
        return false;
    }
    // The interface's answers this fake keeps as they are.
    void camera_sway(double /*side_m*/, double /*up_m*/) override {}
    void hand_look(const glm::vec3& /*sleeve*/, const glm::vec3& /*palm*/) override {}
};

// Members are built in the order they are declared: s takes host and items.inv, so both must stay
// above it. inv and v are only shorter names for parts of items and s, not copies.
struct SurvivalFixture {
    FakeSurvivalHost host;
    InventoryFixture items;
    HeroSurvival s{host, items.inv};
    HeroInventory& inv = items.inv;
    Vitals& v = s.vitals;

    // Runs the frame tick for `seconds` in steps of `dt`, advancing the clock.
    void run(double seconds, double dt = 1.0 / 60.0) {
        // Rounds to the nearest whole step, so a quotient such as 59.999 still gives 60 steps. A
        // leftover shorter than half a step is dropped.
        const int n = int(seconds / dt + 0.5);
        for (int k = 0; k < n; ++k) {
            // The clock moves first, so the rules see the time at the end of the step they are
            // computing.
            host.now += dt;
            s.update_vitals(dt);
        }
    }
    // Puts the armor in the bag before marking it as worn, so the worn item is one the hero holds.
    // The field is set directly, without going through an equip action.
    void wear(ItemId armor) {
        inv.give(armor, 1);
        inv.equip_armor = armor;
    }
};
