// What the role steps ask of the bot's house, stations, garden and chests:
// the quarry and the chests are the house work's own; the shelters, the
// furnace and the garden answer plainly that there are none (the role then
// falls back to wandering or resting, as whenever a sub-step is refused).
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "planet/vox.h"
#include "player/player.h"
#include "structures/ruins.h"
#include "world/world.h"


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
bool Bot::_quarry_open() const { return _builder->_quarry.has_value(); }
bool Bot::_quarry_new(bool deep) { return _builder->_quarry_new(deep); }
std::vector<GridCell> Bot::_garden_beds() const { return {}; }
bool Bot::_ripe_potato_at(const GridCell&) const { return false; }
bool Bot::_garden_plant_step(const std::vector<GridCell>&, bool) { return false; }
std::optional<glm::dvec3> Bot::_own_chest() const {
    // The nearest chest of the bot's own within 60 m, as its bag is emptied into.
    if (!_world || !_p) return std::nullopt;
    std::optional<glm::dvec3> best;
    double best_d = 60.0;
    for (engine::Node* n : _world->children())
        if (auto* prop = dynamic_cast<PlacedProp*>(n); prop && prop->item == Items::CHEST && prop->mine()) {
            const double d = glm::distance(prop->position, _p->position_d());
            if (d < best_d) best_d = d, best = prop->position;
        }
    return best;
}
std::optional<glm::dvec3> Bot::_public_chest() const { return std::nullopt; }
void Bot::_start_chest_job(const glm::dvec3& chest, const std::string& mode) {
    _chest_job = {true, chest, mode};
    _approach(chest, "chest");
}
void Bot::_smelt_at(const glm::dvec3&) { _enter("rest"); }
void Bot::_start_quarry() { _enter("quarry"); }
