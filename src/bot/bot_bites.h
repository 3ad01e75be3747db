#pragma once
// The bites that ate nothing. A bite goes through the hero's own use action,
// and that action may end elsewhere than in the mouth: a cat in the aim takes
// the offer, the hand cannot hold the food, the hero will not start on it. A
// food whose bites fail several times in a row is left alone for a while, so
// the next meal is of another food and a search for food goes on.
#include <utility>
#include <vector>

#include "world/item_ids.h"

class BotBites {
public:
    static constexpr int FAILS_TO_REFUSE = 3;
    static constexpr double REFUSE_FOR = 120.0;

    // A bite of `item` is over; `took` tells whether the hero started eating
    // it. True when this bite is the one that sets the food aside.
    bool bite(ItemId item, bool took, double now);
    // The food is set aside until its time is up.
    bool refused(ItemId item, double now) const;
    // Failed bites in a row of the food bitten last.
    int fails() const { return _fails; }

private:
    ItemId _last = -1;
    int _fails = 0;
    std::vector<std::pair<ItemId, double>> _refused;  // the food and the time it may be bitten again
};
