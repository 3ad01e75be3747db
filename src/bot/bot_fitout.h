#pragma once
// BotFitout: the fit-out of a big house and the supply of neighbours,
// online. Once every block of the house stands, the bot makes and sets the
// house's late props, smelting metal and bricks for them, and publishes what
// it cannot make itself as its wants; miners and raiders read those wants
// and carry what they can spare to the neighbour's chest.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "world/item_ids.h"

class Bot;
struct PlanProp;

class BotFitout {
public:
    explicit BotFitout(Bot& bot) : _b(bot) {}

    bool home_complete() const;
    // The plan's props not yet standing in the house.
    std::vector<const PlanProp*> fitout_left() const;
    bool fitout_needs(ItemId item) const;
    bool metal_wanted() const;
    // A lack of metal sent the bot out for ore, until a while has passed.
    bool ore_hunt() const;
    bool get_metal(ItemId item);
    int brick_wanted() const;
    bool get_brick(int n);
    // The house's chest, as the records show it to neighbours.
    std::optional<glm::dvec3> home_chest() const;
    // The ladder's rungs: the next fit-out piece, and a neighbour's wants.
    bool fitout_step();
    bool supply_step();
    // Until then the furnace takes the ore a lack of metal sent the bot for.
    double metal_errand_until() const { return _metal_errand_until; }
    // The fit-out looks again at that time (a chest just emptied for it).
    double next_check() const { return _fit_next; }
    void set_next_check(double t) { _fit_next = t; }
    // A new planet: no errand and no pause carry over.
    void new_planet() {
        _ore_until = 0.0;
        _metal_errand_until = 0.0;
        _fit_next = 0.0;
    }

private:
    Bot& _b;
    double _fit_next = 0.0;
    bool _fit_said = false;
    double _ore_until = 0.0;
    double _metal_errand_until = 0.0;
    double _supply_t = 0.0;
};
