#pragma once
// The house cat. Until house life keeps cats only its diet is known: the
// foods the hero may offer it.
#include <array>

#include "items/item_ids.h"

class HouseCat {
public:
    static constexpr std::array<int, 7> FOODS = {
        ItemIds::RAW_CHICKEN, ItemIds::COOKED_CHICKEN, ItemIds::FISH_CARP,  ItemIds::FISH_PERCH,
        ItemIds::FISH_BREAM,  ItemIds::FISH_PIKE,      ItemIds::FRIED_FISH,
    };
    static constexpr bool eats(int item) {
        for (int f : FOODS)
            if (f == item) return true;
        return false;
    }
};
