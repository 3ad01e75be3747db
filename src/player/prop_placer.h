#pragma once
// Putting props into the world from the hero's hands: the placed props of
// the home list with their checks in a fixed order (each refusal ends the
// action with nothing used up), their facing and fitting (doors, beds,
// ladders, wall controllers, the launch pad's grid square, cookware on a
// stove), the report to the server online, kerosene lamps, the free-spot
// search of big objects and the ship's probing, bioprinter pods, and ladders
// that fall with their wall. Keeps no state between placings.
#include <functional>
#include <memory>
#include <vector>
#include <string>
#include <optional>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "planet/block_cell.h"
#include "player/big_prop_maker.h"
#include "player/hand_hero.h"
#include "player/hand_reach.h"
#include "player/hand_world.h"

class HeroCreatures;
class PlacedProp;
class PropServices;
class World;

class PropPlacer {
public:
    static constexpr double SINK_FLOOR = 0.5;
    static constexpr double SINK_OTHER = 0.45;
    static constexpr double CONTROLLER_BACK = 0.121 + 0.004;
    static constexpr double CONTROLLER_WALL_DROP = 0.45;
    static constexpr double STOVE_REACH = 5.0;
    static constexpr double COOKWARE_NEAR = 1.2;
    static constexpr double SKY_RAY = 512.0;
    static constexpr int PAD_COLUMNS = 6;

    static constexpr const char* TEXT_TRAP_WATER = "Вершу ставят в воду: прицелься в дно водоёма";
    static constexpr const char* TEXT_FOREIGN_LAND = "Здесь чужой участок";
    static constexpr const char* TEXT_LADDER_WALL = "Лестницу нужно ставить на стену";
    static constexpr const char* TEXT_ONLY_ON_STOVE = "%s можно поставить только на плиту";
    static constexpr const char* TEXT_STOVE_TAKEN = "На плите уже стоит %s - сначала забери её";
    static constexpr const char* TEXT_SOLAR_SKY = "Солнечной панели нужно открытое небо без блоков сверху";
    static constexpr const char* TEXT_TURBINE_TALL = "Ветрогенератору нужно два блока в высоту";
    static constexpr const char* TEXT_CELL_TAKEN = "Здесь уже что-то стоит";
    static constexpr const char* TEXT_WIRE_THERE = "Провод здесь уже лежит";
    static constexpr const char* TEXT_BED_CELLS = "Кровати нужно две свободные клетки рядом";
    static constexpr const char* TEXT_PAD_GROUND =
        "Космодрому нужна ровная твёрдая земля 6×6 блоков: не листва, не вода и не пустота";
    static constexpr const char* TEXT_HOME = "Здесь вы теперь и будете просыпаться";
    // The hero is the subject, so its ending follows the hero's gender (the
    // item names have no gender of their own to agree with).
    static constexpr const char* TEXT_PLACED = "Поставил(а): %s";
    static constexpr const char* TEXT_LAMP = "Лампа поставлена";
    static constexpr const char* TEXT_AIM_GROUND = "Прицелься в землю, куда ставить";
    static constexpr const char* TEXT_CRAMPED = "Здесь тесно: нужна ровная площадка";
    static constexpr const char* TEXT_SHIP_ONLINE = "В сетевой игре ракету собирают на космодроме";
    static constexpr const char* TEXT_SHIP_PLACED = "Ракета установлена";
    static constexpr const char* TEXT_OBSERVATORY_NONE = "Обсерватория построена. Новых планет не найдено.";
    static constexpr const char* TEXT_OBSERVATORY_OPENED = "Обсерватория построена. Открыты: ";
    static constexpr const char* TEXT_DROPPED = "Выброшено: %s x%d";
    static constexpr const char* TEXT_POD_WATER = "В воде капсулу не поставить";
    static constexpr const char* TEXT_POD_ONLINE = "В общем мире капсула не работает: очнёшься в своей кровати";
    static constexpr const char* TEXT_POD_CELLS = "Капсуле нужно две свободные клетки рядом";
    static constexpr const char* TEXT_POD_PLACED = "Капсула установлена. Загрузи в неё еду — это запас жизней";
    static constexpr double POD_SINK = 0.45;
    static constexpr double CHICKEN_CALL = 16.0;

    struct Links {
        HandHero& hero;
        HandWorld& world;
        HandReach& reach;
        World& planet;
        // A free spot for a bed's second cell (BlockPlacer::bed_cell_free).
        std::function<bool(const glm::dvec3&)> bed_cell_free;
    };

    explicit PropPlacer(Links links) : _l(std::move(links)) {}

    // Where ships and observatories come from (set once by the link); none:
    // neither can be placed.
    void set_big_props(std::unique_ptr<BigPropMaker> maker) { _big = std::move(maker); }
    BigPropMaker* big_props() const { return _big.get(); }
    // The props' shared services (the server link among them); may be null.
    PropServices* services = nullptr;

    // Places one item of the home props list.
    void place_prop(int item);
    void place_lamp();
    // A lamp, a pod, or a ship or an observatory near the aimed ground.
    void place_big(int item);
    // A bioprinter pod across the aimed cell and its neighbour nearest the
    // hero's facing (offline only).
    void place_pod();
    // Key T: the ship item around the hero.
    bool place_ship();
    // Drops one unit, or the whole bag count, ahead of the hero; a grass
    // tuft calls the chickens near it.
    void drop_item(int item, bool all = false);
    // Chickens within `within` metres of a point come to feed there (the
    // game links the animals here once the hero exists); none: none come.
    HeroCreatures* creatures = nullptr;
    // Every placed ladder or controller hanging on the cell falls (the
    // mining step calls this through the hands' world when a block breaks).
    void drop_ladders_on(const BlockCell& cell);
    static void drop_ladders_on(World& planet, const BlockCell& cell);

    // The placed stove the hero aims at for cookware.
    PlacedProp* stove_in_reach() const;
    PlacedProp* cookware_on(const PlacedProp& stove) const;
    // Fits a launch pad to a 6 × 6 square of the grid; false on bad ground.
    bool snap_pad_to_grid(PlacedProp& prop, const BlockCell& cell) const;
    struct GridDir {
        glm::dvec3 dir{0.0};
        int di = 0, dj = 0;
    };
    static GridDir grid_dir_near(int face, int i, int j, const glm::dvec3& look);
    // The free-spot search of big objects; the zero vector when none.
    glm::dvec3 free_spot_above(const glm::dvec3& probe) const;
    bool area_clear(const glm::dvec3& dir, double r) const;

    // The facing rule: of the prop's east, -east, south, -south the one
    // nearest the hero's facing (the earlier on a tie).
    static glm::dvec3 facing_axis(const glm::dmat3& basis, const glm::dvec3& hero_facing);

private:
    PropServices* _services() const;
    bool _online() const;
    void _report(PlacedProp& prop);
    void _fit_controller(PlacedProp& prop, const BlockCell& aimed, const glm::dvec3& spot);
    void _refuse(PlacedProp* prop, const char* text);

    Links _l;
    std::unique_ptr<BigPropMaker> _big;
};
