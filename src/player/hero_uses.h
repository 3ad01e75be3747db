#pragma once
// The use actions the hero's hands hand over, as far as their parts exist:
// placing props and lamps, and big objects. The rest refuse silently.
#include "player/prop_placer.h"
#include "player/use_actions.h"

class HeroUses final : public UseActions {
public:
    explicit HeroUses(PropPlacer::Links links) : placer(std::move(links)) {}

    PropPlacer placer;

    void place_prop(int item) override { placer.place_prop(item); }
    void place_big(int item) override { placer.place_big(item); }
};
