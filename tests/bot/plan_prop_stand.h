// A prop of the bot's house plan standing where the plan puts it, as if the
// bot had set it down: for sandboxes whose behaviour starts from a furnished
// house (its chest, a station) rather than from the build.
#pragma once

#include <string>

#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "props/placed_prop.h"
#include "world/world.h"

// The prop of the plan's row `tag`, made of `item`, on that row's floor cell;
// nullptr (and nothing made) when the home's plan has no such row.
inline PlacedProp* stand_plan_prop(World& world, const BotBuilder& b, const std::string& tag, int item) {
    const PlanProp* row = nullptr;
    for (const PlanProp& p : b.home().props)
        if (p.tag == tag) row = &p;
    if (!row) return nullptr;
    auto* prop = world.make_child<PlacedProp>();
    prop->position = BotHouse::floor_point(row->cell);
    prop->setup(item);
    prop->set_cell(BlockCell{row->cell.face, row->cell.i, row->cell.j, row->cell.y});
    prop->align_to_surface();
    return prop;
}
