#pragma once
// The actions the use dispatcher hands over to other parts of the hero and
// its neighbours: fishing, feeding a house cat, farming, eating, medicine,
// props, the scanner and pager, buckets, lamps, pods, ships and observatories.
// The hero's uses answer every one; a forgotten action does not compile.
#include <glm/vec3.hpp>

class UseActions {
public:
    virtual ~UseActions() = default;

    virtual void fish() = 0;
    // A house cat under the reach ray within 3.2 m: the food is offered and
    // true comes back (whether it ate); false when no cat is in reach.
    virtual bool offer_cat_food(int item) = 0;
    virtual void plant_potato() = 0;
    virtual void eat(int item) = 0;
    // The prop ray finds a placed dining table.
    virtual bool dining_table_aimed() = 0;
    // The table takes the dish (true) or refuses with its own notice.
    virtual bool put_dish(int dish) = 0;
    virtual void use_medicine(int item) = 0;
    virtual void place_prop(int item) = 0;
    virtual void ore_scan() = 0;
    virtual void toggle_pager() = 0;
    virtual void plant_sapling() = 0;
    virtual void till_soil() = 0;
    virtual void bucket_action(int item) = 0;
    virtual void place_big(int item) = 0;  // lamp, pod, ship, observatory

    // Mining's bucket rule: water within reach, and filling one bucket.
    virtual bool water_in_reach() = 0;
    virtual void fill_bucket() = 0;
};
