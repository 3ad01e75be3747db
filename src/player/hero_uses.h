#pragma once
// The use actions the hero's hands hand over, as far as their parts exist:
// placing props, lamps, pods and big objects, buckets, and farming; eating
// and medicine go on to the hero's survival. The rest refuse silently.
#include <functional>

#include "player/buckets.h"
#include "player/farming.h"
#include "player/prop_placer.h"
#include "player/use_actions.h"

class PropUser;
class WorldReach;

class HeroUses final : public UseActions {
public:
    HeroUses(PropPlacer::Links links, UseActions& survival, Farming& farming)
        : placer(std::move(links)), _survival(survival), _farming(farming) {}

    PropPlacer placer;

    void place_prop(int item) override { placer.place_prop(item); }
    void place_big(int item) override { placer.place_big(item); }
    void eat(int item) override { _survival.eat(item); }
    void use_medicine(int item) override { _survival.use_medicine(item); }
    void plant_potato() override { _farming._plant_potato(); }
    void plant_sapling() override { _farming._plant_sapling(); }
    void till_soil() override { _farming._till_soil(); }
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

    // A house cat in reach takes the food (the hero answers, once it exists).
    bool offer_cat_food(int item) override { return on_cat_food && on_cat_food(item); }
    std::function<bool(int)> on_cat_food;

    void fish() override {
        if (on_fish) on_fish();
    }
    void ore_scan() override {
        if (on_ore_scan) on_ore_scan();
    }

    // The gear's rod and scanner, set once the gear exists.
    std::function<void()> on_fish;
    std::function<void()> on_ore_scan;

private:
    UseActions& _survival;
    Farming& _farming;
};
