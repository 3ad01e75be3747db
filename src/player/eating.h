#pragma once
// Meals: a food is chewed for 2 s (chews at 0, 0.55, 1.1 and 1.65 s with
// crumbs and a shaking hand) and only then feeds the hero and applies its
// effect: long satiety from soups and mixed dishes, a chance to vomit from
// raw food, toxin from mushrooms, toxin bound by activated charcoal.
#include "world/item_ids.h"

class HeroInventory;
class HeroStats;
class SurvivalHost;
class Vitals;

class Eating {
public:
    static constexpr double EAT_TIME = 2.0;
    static constexpr double CHEW_EVERY = 0.55;
    static constexpr double POISON_TIME = 30.0;

    Eating(SurvivalHost& host, HeroInventory& inv, Vitals& vitals, HeroStats& stats)
        : _host(host), _inv(inv), _vitals(vitals), _stats(stats) {}

    // The food being eaten (-1: none), its seconds eaten, the seconds to
    // the next chew.
    ItemId eating_item() const { return _eating_item; }
    double eat_timer() const { return _eat_timer; }
    void set_eat_timer(double seconds) { _eat_timer = seconds; }
    void set_chew_timer(double seconds) { _chew_timer = seconds; }

    bool eating() const { return _eating_item != -1; }
    void eat_item(ItemId item);
    // The eat key: the food in hand, else the best carried food of a short
    // list, else "Нечего есть".
    void try_eat();
    void update(double delta);
    void finish_eating();
    void toxin_from_food(ItemId item);

private:
    ItemId _eating_item = -1;
    double _eat_timer = 0.0;
    double _chew_timer = 0.0;
    bool _holds(ItemId item) const;

    SurvivalHost& _host;
    HeroInventory& _inv;
    Vitals& _vitals;
    HeroStats& _stats;
};
