#pragma once
// The launch pad builds a rocket in four stages from the parts laid on it;
// these rules say how far a pad has come and what the next stage lacks.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "items/contents.h"
#include "items/recipe_table.h"

struct ShipStage {
    std::string_view name;
    std::array<ItemCount, 2> needs;  // unused slots have count 0

    std::span<const ItemCount> need_list() const;
};

class ShipStages {
public:
    static constexpr int STAGE_COUNT = 4;

    static std::span<const ShipStage> stages();
    // The number of complete stages, 0..4; needs add up over the stages.
    // Pad records that arrive as JSON go through Contents::from_json first.
    static int pad_stage(const Inventory& contents);
    static bool is_pad_part(ItemId item);
    // What the first incomplete stage still lacks, as "двигатель ×2" items
    // joined by ", "; "" when all four stages are complete.
    static std::string pad_missing(const Inventory& contents);
};
