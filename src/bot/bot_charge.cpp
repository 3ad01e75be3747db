// Arming: the bot makes empty energy cells and a blaster once a charging
// socket stands by its house, and charges its empty cells there, standing
// by the socket while it turns one cell a time into a charged one.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "machines/charging_socket.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

// Counted over charged cells, empty cells and one for a loaded gun together, so cells that are
// merely spent do not cause new ones to be made.
constexpr int CELLS_WANT = 4;
// Both the search radius and the starting best distance in _socket(). The comparison there is
// strict, so a socket at exactly 60 is left out.
constexpr double SOCKET_FAR = 60.0;
constexpr double SOCKET_NEAR = 3.2;
// Seconds the bot stands in the charging state before it uses the socket; until then _do_charge()
// returns on every call.
constexpr double USE_AFTER = 0.4;
constexpr double CHARGE_MAX_T = 90.0;

}  // namespace

PlacedProp* Bot::_socket() const {
    // The socket of the bot's own house: the nearest socket it may use.
    if (!_world || !_p) return nullptr;
    // Double precision is kept for the distance, as both positions are world coordinates.
    const glm::dvec3 me = _p->position_d();
    PlacedProp* best = nullptr;
    double best_d = SOCKET_FAR;
    for (engine::Node* n : _world->children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (!prop || prop->item != Items::SOCKET || n->is_queued_for_deletion() || !prop->mine()) continue;
        const double d = glm::distance(prop->position, me);
        if (d < best_d) {
            best_d = d;
            best = prop;
        }
    }
    return best;
}

// Starts the walk to the socket and returns true only if the walk was ordered, so the caller can
// go on to other work when there is no socket or no current. The charging itself is done in
// _do_charge().
bool Bot::_charge_step() {
    PlacedProp* s = _socket();
    if (!s) return false;
    if (!s->powered) {
        log_once("sock_off", "в розетке нет тока - ячейки не зарядить", 600.0);
        return false;
    }
    // Must be cleared before a new visit: _do_charge() reads a set flag together with an idle
    // socket as "my charging has ended" and would leave at once without using the socket.
    _charge_on = false;
    _walker.approach(s->position, "charge");
    return true;
}

// Called repeatedly while the bot stands at the socket. The socket is looked up again on each
// call, so one that was removed or is now out of reach ends the state instead of leaving a stale
// pointer.
void Bot::_do_charge(double delta) {
    (void)delta;
    _body.key(engine::Key::W, false);
    PlacedProp* s = _socket();
    if (!s || !_p || glm::distance(s->position, _p->position_d()) > SOCKET_NEAR) {
        next();
        return;
    }
    auto* sock = s->machine_as<ChargingSocket>();
    PropUser* me = _p->hands() ? &_p->hands()->prop_user() : nullptr;
    // Being powered or busy is not enough: the socket has to be charging for this very hero, since
    // another user may hold it.
    const bool mine_now = sock && me && sock->charging_for() == me;
    if (!mine_now) {
        // With _charge_on set, the socket was working for this bot and has since let go of it,
        // which counts as the end of the charging.
        if (_charge_on || _state_t > 20.0) {
            log(engine::strf("ячейки заряжены: %d", _crafter.count(Items::ENERGY_CELL)));
            next();
            return;
        }
        if (_state_t < USE_AFTER) return;
        const int empty = _crafter.count(Items::ENERGY_CELL_EMPTY);
        if (me) s->use(me);
        // The result of use() is judged by asking the socket whom it now charges for, not by the
        // call itself.
        if (sock && me && sock->charging_for() == me) {
            _charge_on = true;
            log(engine::strf("заряжаю ячейки у розетки: %d шт.", empty));
        } else {
            // A refused start holds the arming back for 300 s, replacing the shorter pause set in
            // _gun_step(); otherwise the bot would soon walk back to the same socket.
            _gun_next = _now + 300.0;
            next();
        }
        return;
    }
    // Walking away stops the charging; the bot stays at most 90 s.
    if (_state_t > CHARGE_MAX_T) next();
}

// One arming action per call: make a missing cell, then the blaster, then go to charge. True means
// the step took the bot's turn. A non-null _socket() also proves that _p is set, which the
// weapon_ammo lookup below relies on.
bool Bot::_gun_step() {
    if (_o.offline || job != "role" || !_socket()) return false;
    if (_now < _gun_next) return false;
    // Set before the outcome is known, so the paths that fail or wait come back after 60 s; a
    // finished craft shortens this to 2 s to go on with the next piece.
    _gun_next = _now + 60.0;
    const ItemId gun = _gun();
    int cells = _crafter.count(Items::ENERGY_CELL) + _crafter.count(Items::ENERGY_CELL_EMPTY);
    // A loaded gun holds a cell that is not in the bag. It adds one whatever charge is left: 1
    // charged, 2 empty and a loaded gun make 4, and no more cells are made.
    if (gun >= 0)
        if (auto it = _p->weapon_ammo.find(gun); it != _p->weapon_ammo.end() && it->second > 0) ++cells;
    if (cells < CELLS_WANT || gun < 0) {
        // Cells come before the gun, so a bot lacking both makes its cells first.
        const ItemId want = cells < CELLS_WANT ? Items::ENERGY_CELL_EMPTY : Items::BLASTER;
        switch (_crafter.craft_item(want)) {
            case 0:
                log(engine::strf("сделал: %s", std::string(Items::name_of(want)).c_str()));
                _wants.erase(Items::CHIP);
                _gun_next = _now + 2.0;
                return true;
            case 1:
                return true;
            case 2:
                if (_crafter.lack() == Items::CHIP) {
                    // An existing wish keeps its count; a new one asks for a single piece.
                    if (!_wants.contains(Items::CHIP)) _wants[Items::CHIP] = 1;
                    log_once("gun_chip", "на бластер нужна микросхема - прошу у соседей", 1800.0);
                    publish();
                    return false;
                }
                // The lacking item is part of the key, so each material has its own 600 s limit on
                // the message.
                log_once(engine::strf("gun_lack%d", _crafter.lack()),
                          engine::strf("на %s не хватает: %s", std::string(Items::name_of(want)).c_str(),
                                       std::string(Items::name_of(_crafter.lack())).c_str()),
                          600.0);
                return _builder->lack_material();
            default:
                return false;
        }
    }
    if (_crafter.count(Items::ENERGY_CELL_EMPTY) > 0) return _charge_step();
    return false;
}
