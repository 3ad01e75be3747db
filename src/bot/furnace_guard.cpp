#include "bot/furnace_guard.h"

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "props/placed_prop.h"

namespace FurnaceGuard {

bool held(const BotBuilder& builder, Bot& bot) {
    // The furnace is used from a stand beside it, nearer than the three
    // columns a block is laid from: a place just inside the ground with a
    // stand for the placing outside could still hold a furnace none of its
    // errands reached.
    bool out = false;
    if (const PlacedProp* f = builder.furnace()) {
        out = bot.walker().approach_barred(f->position, "smelt");
    } else if (const PlanProp* place = builder.prop_by_tag("furnace")) {
        out = builder.held_back(place->cell) ||
              bot.walker().approach_barred(BotHouse::floor_point(place->cell), "smelt");
    }
    // Said once a minute, so a log shows why the furnace's work waits.
    if (out) bot.log_once("furnace_guard", "к печи пока не подойти - плавка подождёт", 60.0);
    return out;
}

}  // namespace FurnaceGuard
