#pragma once
// A cooking pot or frying pan on a stove: it cooks its contents for the
// recipe's time while the stove under it is powered, pauses without power,
// and then turns the inputs into one dish. Offline it times itself; online
// the server times the cooking and makes the dish (pot_cook), and each
// client near the pot reports what power it sees. The broth disc shows the
// progress as a colour.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "items/cookware.h"
#include "machines/boil_fx.h"
#include "machines/machine.h"

namespace engine {
class MeshInstance3D;
}

class CookwareMachine final : public Machine {
public:
    static constexpr double STOVE_REACH = 1.2;
    static constexpr double POWER_REPORT_RANGE = 40.0;
    static constexpr glm::vec3 BROTH_RAW{0.42f, 0.52f, 0.62f};
    static constexpr glm::vec3 BROTH_SOUP{0.78f, 0.52f, 0.24f};
    static constexpr glm::vec3 BROTH_MUSHROOM{0.5f, 0.36f, 0.18f};
    static constexpr glm::vec3 BROTH_CHICKEN{0.93f, 0.72f, 0.26f};
    static constexpr glm::vec3 BROTH_FISH{0.86f, 0.8f, 0.58f};
    static constexpr glm::vec3 PAN_OIL{0.86f, 0.7f, 0.28f};
    static constexpr glm::vec3 PAN_DONE{0.62f, 0.42f, 0.22f};

    using Machine::Machine;
    void setup(PlacedProp& prop) override;
    void step(PlacedProp& prop, double delta_seconds) override;
    void contents_changed(PlacedProp& prop) override { refresh_broth(prop); }
    bool start_cooking(PlacedProp& prop) override;
    double cook_time_left() const override { return cook_left; }

    double cook_left = 0.0;
    int cook_out = -1;

    std::optional<CookResult> pot_recipe(const PlacedProp& prop) const;
    // The first stove within 1.2 m, or null.
    static PlacedProp* stove_near(const PlacedProp& prop);
    // The first pot or pan within 1.2 m of a stove, or null.
    static PlacedProp* pot_on(const PlacedProp& stove);
    double cook_speed(const PlacedProp& prop) const;
    int soup_inside(const PlacedProp& prop) const;
    // The server's cooking state; a time that is not finite or negative is ignored.
    void net_cook(PlacedProp& prop, double left, int out, double total);
    void refresh_broth(PlacedProp& prop);
    // What a pan shows lying in its oil: a finished dish alone while not
    // cooking, else its ingredients in id order, each at most 3 times, at
    // most 6 in all.
    static std::vector<int> pan_items(const Inventory& bio, int dish_inside, bool cooking);
    const std::vector<int>& pan_shown() const { return _pan_shown; }
    bool boiling() const { return _boiling; }
    double cook_total() const { return _cook_total; }
    glm::vec3 broth_colour() const { return _broth_colour; }
    engine::MeshInstance3D* broth() const { return _broth; }
    const BoilFx& boil_fx() const { return _fx; }

private:
    void _begin_cook(PlacedProp& prop, double left, int out, double total = -1.0);
    void _finish_cook_fx(PlacedProp& prop);
    void _set_boiling(PlacedProp& prop, bool on);
    void _report_pot_power(PlacedProp& prop, bool on);

    double _cook_total = 1.0;
    double _broth_y = 0.27, _broth_r = 0.17;
    double _broth_t = 0.0;
    bool _net_power_sent = true;
    bool _boiling = false;
    glm::vec3 _broth_colour = BROTH_RAW;
    engine::MeshInstance3D* _broth = nullptr;
    std::vector<int> _pan_shown;
    std::vector<engine::MeshInstance3D*> _pan_sprites;
    std::vector<float> _pan_rest;
    BoilFx _fx;
    void _refresh_pan(PlacedProp& prop, double t);
    void _pan_jump(double t);
};
