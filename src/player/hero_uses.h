#pragma once
// The use actions the hero's hands hand over, as far as their parts exist:
// placing props and lamps, and big objects; eating and medicine go on to the
// hero's survival. The rest refuse silently.
#include "player/prop_placer.h"
#include "player/use_actions.h"

class HeroUses final : public UseActions {
public:
    HeroUses(PropPlacer::Links links, UseActions& survival) : placer(std::move(links)), _survival(survival) {}

    PropPlacer placer;

    void place_prop(int item) override { placer.place_prop(item); }
    void place_big(int item) override { placer.place_big(item); }
    void eat(int item) override { _survival.eat(item); }
    void use_medicine(int item) override { _survival.use_medicine(item); }

private:
    UseActions& _survival;
};
