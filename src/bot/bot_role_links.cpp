// What the role steps ask of the bot's house and stations: the shelter work
// goes through the house work's own survey and building step, the quarry is
// the house work's record, the furnace and the chests are the props of the
// house plan standing in the world (a furnace near the house serves too).
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/furnace_guard.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "planet/vox.h"
#include "player/player.h"
#include "structures/ruins.h"
#include "world/world.h"

namespace {

// A furnace this near the house centre serves the house.
constexpr double FURNACE_NEAR = 18.0;
// Without a house, the nearest own chest within this reach is the bot's.
constexpr double OWN_CHEST_NEAR = 60.0;

PlacedProp* prop_of(engine::Node* n) {
    auto* p = dynamic_cast<PlacedProp*>(n);
    return p && !p->is_queued_for_deletion() ? p : nullptr;
}

}  // namespace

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

std::vector<BotRadiation::Zone> Bot::_ruin_zones() const {
    std::vector<BotRadiation::Zone> out;
    if (!_world) return out;
    for (engine::Node* n : _world->children())
        if (const auto* r = dynamic_cast<const Ruins*>(n)) out.push_back({r->centre, BotRadiation::RAD_R});
    return out;
}

// ---------------------------------------------------------------- shelters

bool Bot::_build_step() { return _builder->build_step(); }
void Bot::_use_home_plan() {
    if (_builder->has_site()) _builder->use_plan(_builder->home());
}
void Bot::_save_home() { _builder->save_home(); }
bool Bot::_start_shelter_survey() {
    // The survey reads the work: with "shelter" it looks for a shelter's
    // ground, and on a find adds it to the shelters and builds it.
    if (_work != "shelter") return false;
    enter("survey");
    return true;
}

// ---------------------------------------------------------------- furnace and quarry

namespace {

PlacedProp* house_furnace(const Bot& bot, const BotBuilder& b) {
    if (auto* f = prop_of(b.prop_node("furnace"))) return f;
    World* w = bot.world();
    if (!w) return nullptr;
    const glm::dvec3 c = b.has_site() ? b.home_center() : bot.player() ? bot.player()->position_d() : glm::dvec3(0.0);
    PlacedProp* best = nullptr;
    double best_d = FURNACE_NEAR;
    for (engine::Node* n : w->children())
        if (PlacedProp* p = prop_of(n); p && p->item == Vox::FURNACE) {
            const double d = glm::distance(p->position, c);
            if (d <= best_d) best_d = d, best = p;
        }
    return best;
}

}  // namespace

std::optional<glm::dvec3> Bot::_furnace_pos() {
    // A furnace every stand of which lies in a guard's ground is no errand's goal.
    if (const PlacedProp* f = house_furnace(*this, *_builder); f && !FurnaceGuard::held(*_builder, *this))
        return f->position;
    return std::nullopt;
}
bool Bot::_furnace_output() const {
    const PlacedProp* f = house_furnace(*this, *_builder);
    return f && f->bio_total() > 0;
}
bool Bot::_furnace_takes_ore() const {
    const PlacedProp* f = house_furnace(*this, *_builder);
    if (!f || int(f->smelt_jobs.size()) >= PlacedProp::SMELT_QUEUE_MAX) return false;
    const std::map<int, int> need = _builder->need_counts(_builder->missing());
    return !(need.size() == 1 && need.contains(Vox::GLASS));
}
Bot::ToolReady Bot::_stone_tool() {
    // A tool it can make counts: the making starts here. Making may instead
    // start an errand (a walk to a beach stone or the shore), which is the
    // frame's work then.
    if (_crafter.tool_for(Vox::STONE) >= 0) return ToolReady::IN_BAG;
    if (!_builder->make_tool("stone")) return ToolReady::NONE;
    return _crafter.tool_for(Vox::STONE) >= 0 ? ToolReady::IN_BAG : ToolReady::ERRAND;
}
bool Bot::_quarry_open() const { return _builder->quarry_open(); }
bool Bot::_quarry_new(bool deep) { return _builder->quarry_new(deep); }
void Bot::_smelt_at(const glm::dvec3& furnace) { _walker.approach(furnace, "smelt"); }
void Bot::_start_quarry() { enter("quarry"); }

// ---------------------------------------------------------------- chests

std::optional<glm::dvec3> Bot::own_chest() const {
    // The house's chest; a bot without a house keeps its things in the
    // nearest chest of its own.
    if (_builder->has_site()) {
        if (const PlacedProp* c = prop_of(_builder->prop_node("chest"))) return c->position;
        return std::nullopt;
    }
    if (!_world || !_p) return std::nullopt;
    std::optional<glm::dvec3> best;
    double best_d = OWN_CHEST_NEAR;
    for (engine::Node* n : _world->children())
        if (PlacedProp* prop = prop_of(n); prop && prop->item == Items::CHEST && prop->mine()) {
            const double d = glm::distance(prop->position, _p->position_d());
            if (d < best_d) best_d = d, best = prop->position;
        }
    return best;
}
std::optional<glm::dvec3> Bot::_public_chest() const {
    if (const PlacedProp* c = prop_of(_builder->prop_node("public"))) return c->position;
    return std::nullopt;
}
void Bot::start_chest_job(const glm::dvec3& chest, const std::string& mode, std::map<ItemId, int> wants) {
    _chest_job = {true, chest, mode};
    _chest_job.wants = std::move(wants);
    _walker.approach(chest, "chest");
}
