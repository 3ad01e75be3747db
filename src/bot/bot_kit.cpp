// The bot opens the chest beside its bed through the hero's own chest window
// and takes the kit one item at a time: its own set and no more, since two
// heroes may wake in one bed and share its chest.
#include "bot/bot_kit.h"

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "structures/spawn_town.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

constexpr double KIT_LIMIT = 90.0;
constexpr double CHEST_WAIT = 20.0;
constexpr double EMPTY_WAIT = 40.0;
constexpr double CHEST_NEAR = 2.6;
constexpr double OPEN_EVERY = 1.5;

// The index of the chest's stack the bot takes next: the lowest item id of
// which the bag holds fewer than one starter set; -1 when the set is whole.
int next_kit_stack(const std::vector<ItemStack>& inside, const Player& p) {
    int best = -1;
    for (size_t k = 0; k < inside.size(); ++k) {
        const ItemId item = inside[k].item;
        int set = 0;
        for (const auto& [id, n] : SpawnTown::STARTER)
            if (id == item) set = n;
        const auto held = p.inv.inventory.find(item);
        if (held != p.inv.inventory.end() && held->second >= set) continue;
        if (best < 0 || item < inside[size_t(best)].item) best = int(k);
    }
    return best;
}

}  // namespace

int BotKit::bed() const {
    Player* p = _b.player();
    if (_b.options().offline || !_b.net() || !p) return -1;
    return p->life().sleep.kit_bed();
}

engine::Node* BotKit::_chest() const {
    const int bed = this->bed();
    World* w = _b.world();
    const std::vector<int64_t> ids = SpawnTown::chest_ids();
    if (bed < 0 || !w || bed >= int(ids.size())) return nullptr;
    for (engine::Node* n : w->children())
        if (auto* prop = dynamic_cast<PlacedProp*>(n); prop && prop->net_id == ids[size_t(bed)]) return prop;
    return nullptr;
}

void BotKit::step(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    _t += delta;
    _open_t -= delta;
    const int bed = this->bed();
    if (_t > KIT_LIMIT) {
        _b.log("ОТЧЁТ: не смог забрать стартовый набор из сундука за 90 с");
        _finish(false);
        return;
    }
    auto* chest = static_cast<PlacedProp*>(_chest());
    if (!chest) {
        if (_t > CHEST_WAIT) {
            _b.log(engine::strf("ОТЧЁТ: сундук у кровати %d не появился", bed + 1));
            _finish(false);
        }
        return;
    }
    if (glm::distance(chest->position, p->position_d()) > CHEST_NEAR) {
        // Walking time does not count.
        _t -= delta;
        _b.walker().go_to(chest->position, "kit", 2.0);
        return;
    }
    const glm::dvec3 aim = chest->position + glm::normalize(chest->position) * 0.3 - p->camera_position();
    if (!_b.body().turn_aim(glm::normalize(aim), delta)) return;
    HUD* hud = p->hud;
    if (!hud) {
        _finish(false);
        return;
    }
    const bool shown = hud->pod_open && hud->pod == chest;
    const bool empty = shown ? hud->pod_panel().inside_stacks().empty()
                             : (_b.net() && static_cast<const PlayerOnline*>(_b.net())->town_chest_state(bed) == 0);
    if (empty) {
        if (_took) {
            _finish(true);
        } else if (_t > EMPTY_WAIT) {
            _b.log(engine::strf("ОТЧЁТ: стартовый набор так и не появился в сундуке у кровати %d", bed + 1));
            _finish(false);
        }
        return;
    }
    if (!shown) {
        if (_open_t <= 0.0 && p->hands()) {
            _open_t = OPEN_EVERY;
            chest->use(&p->hands()->prop_user());
        }
        return;
    }
    _take_t -= delta;
    if (_take_t > 0.0) return;
    _take_t = _b.rng().randf_range(0.4, 0.8);
    const std::vector<ItemStack> inside = hud->pod_panel().inside_stacks();
    const int next = next_kit_stack(inside, *p);
    // The rest is another sleeper's set (or what somebody left there).
    if (next < 0) {
        if (_took) _finish(true);
        else if (_t > EMPTY_WAIT) _finish(false);
        return;
    }
    if (p->inv.bag_room(inside[size_t(next)].item) <= 0) {
        _b.log("ОТЧЁТ: сумка полна, не влезает стартовый набор");
        _finish(false);
        return;
    }
    hud->pod_panel().take_back(next);
    _took = true;
}

void BotKit::_finish(bool ok) {
    _done = true;
    Player* p = _b.player();
    if (p && p->hud && p->hud->pod_open) p->hud->pod_panel().close();
    if (ok && p) {
        std::string bag;
        for (const auto& [item, n] : p->inv.inventory)
            if (n > 0)
                bag += engine::strf("%s%s x%d", bag.empty() ? "" : ", ", std::string(Items::name_of(item)).c_str(), n);
        _b.log("забрал стартовый набор: " + bag);
    }
    _b.next();
}
