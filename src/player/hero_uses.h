#pragma once
// The use actions the hero's hands hand over: placing props, lamps, pods and
// big objects, buckets, and farming; eating and medicine go on to the hero's
// survival; the rod, the scanner, the pager and the cat go to the hero
// through the links the hero sets at start-up (linked() says whether all are).
#include <functional>

#include "player/buckets.h"
#include "player/farming.h"
#include "player/meal_uses.h"
#include "player/prop_placer.h"
#include "player/use_actions.h"

class PropUser;
class WorldReach;

class HeroUses final : public UseActions {
public:
    HeroUses(PropPlacer::Links links, MealUses& survival, Farming& farming)
        : placer(std::move(links)), _survival(survival), _farming(farming) {}

    PropPlacer placer;

    void place_prop(int item) override { placer.place_prop(item); }
    void place_big(int item) override { placer.place_big(item); }
    void eat(int item) override { _survival.eat(item); }
    void use_medicine(int item) override { _survival.use_medicine(item); }
    void plant_potato() override { _farming.plant_potato(); }
    void plant_sapling() override { _farming.plant_sapling(); }
    void till_soil() override { _farming.till_soil(); }
    void bucket_action(int item) override {
        if (buckets) buckets->use(item);
    }
    bool water_in_reach() override { return buckets && buckets->water_in_reach(); }
    void fill_bucket() override {
        if (buckets) buckets->fill();
    }
    // A dish from the belt onto the dining table under the prop ray.
    bool dining_table_aimed() override;
    bool put_dish(int dish) override;

    WorldReach* reach = nullptr;
    PropUser* user = nullptr;
    // The hero's buckets, set by the hands that own them.
    Buckets* buckets = nullptr;

    // A house cat in reach takes the food (the hero answers).
    bool offer_cat_food(int item) override;
    void fish() override;
    void ore_scan() override;
    // The pager item on the belt opens and shuts the pager, as its key does.
    void toggle_pager() override;

    // The hero's links: the cat, the gear's rod and scanner, the pager panel.
    // Each is required; one left unset is logged and its use refused.
    std::function<bool(int)> on_cat_food;
    std::function<void()> on_fish;
    std::function<void()> on_ore_scan;
    std::function<void()> on_pager;
    // Every link is set; logs the ones that are not.
    bool linked() const;

private:
    MealUses& _survival;
    Farming& _farming;
};
