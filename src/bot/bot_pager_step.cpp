// The pager rung: online, once the server carries mail, the bot makes
// itself a pager, asking its neighbours for the chip when it has none.
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_pager.h"
#include "world/item_ids.h"
#include "items/items.h"
#include "player/player.h"

namespace {

constexpr double PAGER_EVERY = 90.0;
constexpr double CHIP_ASK_EVERY = 1800.0;

}  // namespace

bool Bot::_pager_step() {
    if (!online() || !_pager || !_pager->supported() || _crafter.count(ItemId(BotPager::pager_id())) > 0) return false;
    if (_now < _pager_next) return false;
    _pager_next = _now + PAGER_EVERY;
    // A recipe still locked would send a newcomer on a long chain of errands
    // (wire, ingots, a furnace) before it has even found its house: the pager
    // waits until what the bot crafts anyway has opened it.
    const int k = _crafter.recipe(ItemId(BotPager::pager_id()));
    if (k < 0 || !_p || !Items::recipe_unlocked(k, _p->inv.craft_state())) return false;
    switch (_crafter.craft_item(ItemId(BotPager::pager_id()))) {
        case 0:
            log("сделал: Пейджер - теперь на связи: почта и форум");
            _wants.erase(ItemIds::CHIP);
            return true;
        case 1: return true;
        case 2:
            if (_crafter.lack() == ItemIds::CHIP) {
                _wants.try_emplace(ItemIds::CHIP, 1);
                log_once("pager_chip", "на пейджер нужна микросхема - прошу у соседей", CHIP_ASK_EVERY);
                publish();
                return false;
            }
            return _builder->lack_material();
        default: return false;
    }
}
