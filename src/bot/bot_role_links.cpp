// What the role steps ask of the bot's house, stations, garden, food and
// chests. Each answer here is the plain one for a bot that has none of those
// yet (no house plan, no furnace, no quarry, no chest): the role then falls
// back to wandering or resting, as it does whenever a sub-step is refused.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "planet/vox.h"
#include "player/player.h"
#include "structures/ruins.h"
#include "world/world.h"

int Bot::_food_points() const {
    // Whole meals carried: what a bot can eat or give away.
    int n = 0;
    for (ItemId f : {ItemIds::APPLE, ItemIds::POTATO, ItemIds::COOKED_POTATO, ItemIds::MUSHROOM}) n += _count(f);
    return n;
}

double Bot::_rad_dose(const glm::dvec3& pos) const {
    // The health lost leaving from pos: over each ruin's 75 m zone,
    // 1.4 × (75 − d)² / (75 × 4.5).
    if (!_world) return 0.0;
    double dose = 0.0;
    for (engine::Node* n : _world->children())
        if (const auto* r = dynamic_cast<const Ruins*>(n)) {
            const double d = glm::distance(pos, r->centre);
            if (d < Ruins::RAD_RADIUS)
                dose += Ruins::RAD_DPS * (Ruins::RAD_RADIUS - d) * (Ruins::RAD_RADIUS - d) / (Ruins::RAD_RADIUS * 4.5);
        }
    return dose;
}

bool Bot::_build_step() { return false; }
void Bot::_use_home_plan() {}
void Bot::_save_home() {}
bool Bot::_start_shelter_survey() { return false; }
std::optional<glm::dvec3> Bot::_furnace_pos() const { return std::nullopt; }
bool Bot::_furnace_output() const { return false; }
bool Bot::_stone_tool_ok() { return _tool_for(Vox::STONE) >= 0; }
bool Bot::_quarry_open() const { return false; }
bool Bot::_quarry_new(bool) { return false; }
std::vector<GridCell> Bot::_garden_beds() const { return {}; }
bool Bot::_ripe_potato_at(const GridCell&) const { return false; }
bool Bot::_garden_plant_step(const std::vector<GridCell>&, bool) { return false; }
std::optional<glm::dvec3> Bot::_find_food(double) { return std::nullopt; }
std::optional<glm::dvec3> Bot::_own_chest() const { return std::nullopt; }
std::optional<glm::dvec3> Bot::_public_chest() const { return std::nullopt; }
void Bot::_chest_job(const glm::dvec3&, const std::string&) { _enter("rest"); }
void Bot::_smelt_at(const glm::dvec3&) { _enter("rest"); }
void Bot::_start_quarry() { _enter("rest"); }
