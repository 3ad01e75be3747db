// Meals: the mode "eat" takes one bite with the hero's own use action, then
// waits for the chewing to end; the survival check starts the next bite.
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_food.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_life.h"
#include "player/player.h"

namespace {

constexpr double EAT_SETTLE = 0.3;
constexpr double EAT_MAX_T = 5.0;
constexpr double EAT_PAUSE = 1.5;
constexpr double EAT_FAIL_PAUSE = 5.0;
// Looking up, the use action eats a potato instead of planting it.
constexpr double POTATO_PITCH = 0.6;

}  // namespace

ItemId Bot::_best_food() const {
    if (!_p) return -1;
    std::vector<std::pair<ItemId, int>> bag;
    for (const auto& [item, n] : _p->inv.inventory)
        if (!_bites.refused(item, _now)) bag.emplace_back(item, n);
    // Seed potatoes are held back once the bot farms a plot of its own.
    // The toxin the body holds, taken in or still to come, is the hero's own
    // toxin bar.
    const Vitals& v = _p->life().survival.vitals;
    return BotFood::best(bag, _p->hunger(), _seed_keep(), BotFood::nausea_room(v.toxin, v.toxin_in),
                         v.poison_left > 0.0);
}

int Bot::_seed_keep() const {
    return BotFood::seed_keep(_o.role, _builder->has_site() && !_builder->home().till.empty());
}

void Bot::_do_eat(double delta) {
    _mode_t += delta;
    _body.key(engine::Key::W, false);
    if (_mode_t < EAT_SETTLE) return;
    if (!_ate) {
        const ItemId food = _best_food();
        if (food < 0 || !_crafter.hold(food)) {
            if (food >= 0) _bite_failed(food);
            _eat_cd = EAT_FAIL_PAUSE;
            _end_mode();
            return;
        }
        if (food == Items::POTATO) _p->look().set_pitch(POTATO_PITCH);
        _p->update_target();
        _p->place_block();
        _ate = true;
        _bite_item = food;
        _bite_took = false;
        return;
    }
    const bool chewing = _p->life().survival.eating.eating();
    _bite_took = _bite_took || chewing;
    if (chewing && _mode_t < EAT_MAX_T) return;
    _eat_cd = EAT_PAUSE;
    if (_bite_took) {
        ++stats["eaten"];
        _bites.bite(_bite_item, true, _now);
    } else {
        _bite_failed(_bite_item);
    }
    _end_meal();
}

void Bot::_bite_failed(ItemId food) {
    ++stats["bite_failed"];
    if (_bites.bite(food, false, _now))
        log(engine::strf("ОТЧЁТ: %s не съедается, укус за укусом впустую - беру другую еду",
                         std::string(Items::name_of(food)).c_str()));
}

void Bot::_end_meal() {
    // A bite is a pause in the work, not a turn in it: a walk it broke into
    // goes on to its goal. Deciding anew after each bite turned a bot on its
    // way out to a tree (or back with its logs) round, homeward from 24 m
    // out, and sent it out again after the next.
    if (state != "goto") {
        _end_mode();
        return;
    }
    _mode.clear();
    _body.release_all();
    _body.foe_in_aim_ok = false;
    _walker.go_to(_walker.goal(), _walker.after(), _walker.goal_radius());
}
