#pragma once
// The actions the use dispatcher hands over to other parts of the hero and
// its neighbours: fishing, feeding a house cat, farming, eating, medicine,
// props, the scanner and pager, buckets, lamps, pods, ships and observatories.
// Each answers nothing until its part exists: the dispatcher still routes
// the item there and it refuses silently.
#include <glm/vec3.hpp>

class UseActions {
public:
    virtual ~UseActions() = default;

    virtual void fish() {}
    // A house cat under the reach ray within 3.2 m: the food is offered and
    // true comes back (whether it ate); false when no cat is in reach.
    virtual bool offer_cat_food(int /*item*/) { return false; }
    virtual void plant_potato() {}
    virtual void eat(int /*item*/) {}
    // The prop ray finds a placed dining table.
    virtual bool dining_table_aimed() { return false; }
    // The table takes the dish (true) or refuses with its own notice.
    virtual bool put_dish(int /*dish*/) { return false; }
    virtual void use_medicine(int /*item*/) {}
    virtual void place_prop(int /*item*/) {}
    virtual void ore_scan() {}
    virtual void toggle_pager() {}
    virtual void plant_sapling() {}
    virtual void till_soil() {}
    virtual void bucket_action(int /*item*/) {}
    virtual void place_big(int /*item*/) {}  // lamp, pod, ship, observatory

    // Mining's bucket rule: water within reach, and filling one bucket.
    virtual bool water_in_reach() { return false; }
    virtual void fill_bucket() {}
};
