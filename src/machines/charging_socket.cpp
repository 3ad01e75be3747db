/*
 * Turns empty energy cells in a user's bag into charged ones, one per charge period. use starts a
 * session or ends the running one, step moves it along, and every ending goes through
 * stop_charging. The user is kept as a plain pointer beside a weak life token, and the pointer may
 * be followed only while the token lives.
 */
#include "machines/charging_socket.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "props/prop_user.h"

bool ChargingSocket::use(PlacedProp& prop, PropUser* by) {
    if (!by) return true;
    // Tested before grid and power, so a session can be ended even at a dead socket.
    if (charging()) {
        stop_charging("Зарядка остановлена");
        return true;
    }
    if (!prop.stove_in_grid(now_ms(prop))) {
        note(by, "Розетка не подключена: заведи к ней провод от контроллера (в радиусе 8 м) или поставь её вплотную "
                 "к подключённому прибору");
        return true;
    }
    if (!prop.powered) {
        note(by, engine::strf("В сети не хватает энергии: %s", prop.grid_why.c_str()));
        return true;
    }
    const int empty = by->bag_count(ItemIds::ENERGY_CELL_EMPTY);
    if (empty <= 0) {
        note(by, "Нет пустых энергоячеек. Их делают на верстаке, а заряжают здесь");
        return true;
    }
    _for = by;
    _for_alive = by->alive_token();
    _timer = 0.0;
    note(by, engine::strf("Заряжаю ячейки: %d шт., по %d с на каждую. Не отходи от розетки", empty,
                          int(Items::CELL_CHARGE_TIME)));
    return true;
}

void ChargingSocket::stop_charging(const std::string& why) {
    // Read before the fields are cleared, since charging_for would give null afterwards.
    PropUser* was = charging_for();
    _for = nullptr;
    _for_alive.reset();
    _timer = 0.0;
    note(was, why);
}

void ChargingSocket::step(PlacedProp& prop, double delta) {
    freshen_power(prop);
    // Tests the raw pointer, not charging(), so a session whose user has vanished still reaches
    // the stop below and is cleared.
    if (!_for) return;
    PropUser* p = charging_for();
    if (!p || glm::length(p->user_position() - prop.position) > STAY_RANGE) {
        stop_charging("Зарядка прервана: ты отошёл от розетки");
        return;
    }
    if (!prop.powered || !prop.stove_in_grid(now_ms(prop))) {
        stop_charging(engine::strf("Зарядка остановлена: %s", prop.grid_why.empty() ? "нет тока" : prop.grid_why.c_str()));
        return;
    }
    if (p->bag_count(ItemIds::ENERGY_CELL_EMPTY) <= 0) {
        stop_charging("Все ячейки заряжены");
        return;
    }
    _timer += delta;
    if (_timer < Items::CELL_CHARGE_TIME) return;
    // Any overshoot is dropped, so one step charges at most one cell.
    _timer = 0.0;
    // The empty cell is taken first; if that fails, no charged cell is given.
    if (!p->bag_take(ItemIds::ENERGY_CELL_EMPTY, 1)) return;
    p->give(ItemIds::ENERGY_CELL, 1);
    p->refresh_belt();
    const int left = p->bag_count(ItemIds::ENERGY_CELL_EMPTY);
    if (left > 0)
        note(p, engine::strf("Ячейка заряжена, осталось пустых: %d", left));
    else
        stop_charging("Все ячейки заряжены");
}
