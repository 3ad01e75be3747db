#pragma once
// What a save reads and writes of the hero. The Player implements it; the
// save keeps the file's format and its value rules, the hero its own fields.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "items/contents.h"
#include "items/craft_state.h"

namespace engine {
class Node;
}

// The hero's saved fields as plain values (every value already checked).
struct HeroRecord {
    static constexpr int PIN_ENTRIES = 9;

    glm::dvec3 pos{0.0};
    glm::dvec3 fwd{0.0};  // the facing; zero: none (older files)
    double health = 20.0;
    double hunger = 20.0;
    double well_fed = 0.0;
    Inventory inventory;
    std::map<int, int> tool_wear;    // uses left of each worn tool
    std::map<int, int> weapon_ammo;  // shots left in each weapon's cell
    double armor_left = 0.0;
    ItemId equip_armor = -1;
    ItemId equip_light = -1;
    bool torch_on = false;
    bool hazmat_on = false;
    double hazmat_left = 0.0;
    engine::Json stats = engine::Json::object();
    std::vector<std::string> journal;
    std::vector<ItemId> slot_order;
    std::vector<ItemId> hotbar_pinned = std::vector<ItemId>(PIN_ENTRIES, -1);
};

// Which parts of a read record replace the hero's own: the equipment only
// when the file names all three slots, the belt pins only when all nine.
struct HeroLoad {
    HeroRecord record;
    bool with_equip = false;
    bool with_pins = false;
};

class SaveHero {
public:
    virtual ~SaveHero() = default;

    virtual HeroRecord save_hero() const = 0;
    // Bag, vitals, statistics, wear, equipment (kept only for items the new
    // bag holds), suit, journal, order and pins, in that order.
    virtual void load_hero(const HeroLoad& load) = 0;
    // The hero's look and name: a negative code means the setting, an empty
    // name the setting and then the profession's title.
    virtual void take_hero(int skin, std::string_view name) = 0;
    virtual int hero_skin_code() const = 0;
    virtual std::string hero_display_name() = 0;
    // The crafted set this hero's world keeps.
    virtual CraftState& crafted_set() = 0;
    // The hero's own ship while it exists, and making one at a point.
    virtual engine::Node* own_ship() const = 0;
    virtual glm::dvec3 own_ship_position() const = 0;
    virtual bool make_ship(const glm::dvec3& at) = 0;
    // Stands the hero at a point: no velocity, a facing from its up.
    virtual void move_to(const glm::dvec3& at) = 0;
    // Turns the hero, standing where it stands, to look along a saved facing
    // (laid into its tangent plane; one along the up leaves the facing as is).
    virtual void turn_to(const glm::dvec3& fwd) = 0;
    virtual void refresh_belt() = 0;
};
