/*
 * Answers the container panel from the prop itself or from its machinery, caching nothing, so an
 * answer can change between two calls. A prop without machinery refuses to cook, has no cooking
 * time left and takes nothing for recycling. The stove questions share one search among the
 * neighbouring props, made again on each call.
 */
#include "props/prop_bin.h"

#include <optional>

#include <glm/geometric.hpp>

#include "items/items.h"
#include "props/placed_prop.h"
#include "props/prop_machine.h"

namespace {

constexpr double STOVE_REACH = 1.2;

}  // namespace

Inventory& PropBin::container_bio() { return _prop.bio; }

int PropBin::bio_total() const { return _prop.bio_total(); }

bool PropBin::load_bio(ItemId item, int count) {
    Contents::add(_prop.bio, item, count);
    return true;
}

bool PropBin::net_chest() const { return _prop.net_chest(); }

int PropBin::net_planet() const { return _prop.planet; }

int64_t PropBin::container_id() const { return _prop.net_id; }

ItemId PropBin::container_item() const { return _prop.item; }

bool PropBin::offers_cooking() const { return _prop.item == ItemIds::POT || _prop.item == ItemIds::PAN; }

bool PropBin::start_cooking() {
    PropMachine* m = _prop.machine();
    return m && m->start_cooking(_prop);
}

// Cookware whose contents match no recipe gives the same default PotRecipe as a prop that can't
// cook.
HudContainer::PotRecipe PropBin::pot_recipe() const {
    const std::optional<CookResult> r = offers_cooking() ? Items::cook_recipe(_prop.item, _prop.bio) : std::nullopt;
    return r ? PotRecipe{r->out, r->time} : PotRecipe{};
}

double PropBin::cook_left() const {
    const PropMachine* m = _prop.machine();
    return m ? m->cook_time_left() : 0.0;
}

// Distance runs between the two origins, limit included: a stove offset by (1, 0, 0) is in reach,
// one at (1, 0, 1) is 1.41 m away and isn't. With two in reach, list order decides, not nearness.
// A stove queued for deletion no longer counts.
const PlacedProp* PropBin::_stove_near() const {
    if (!offers_cooking() || !_prop.parent()) return nullptr;
    for (const PlacedProp* p : _prop.all_props())
        if (p->item == ItemIds::STOVE && !p->is_queued_for_deletion() &&
            glm::length(p->position - _prop.position) <= STOVE_REACH)
            return p;
    return nullptr;
}

bool PropBin::stove_powered() const {
    const PlacedProp* s = _stove_near();
    return s && s->powered;
}

// The stove is asked with this prop's clock.
bool PropBin::stove_in_grid() const {
    const PlacedProp* s = _stove_near();
    return s && s->stove_in_grid(_prop.now_ms());
}

std::string PropBin::stove_grid_why() const {
    const PlacedProp* s = _stove_near();
    return s ? s->grid_why : std::string();
}

bool PropBin::powered_now() const { return _prop.powered; }

bool PropBin::in_grid() const { return _prop.stove_in_grid(_prop.now_ms()); }

std::vector<HudContainer::QueuedJob> PropBin::queued_jobs() const {
    std::vector<QueuedJob> out;
    for (const PlacedProp::SmeltJob& j : _prop.smelt_jobs) out.push_back({j.out, j.left});
    return out;
}

int PropBin::recycle_add(ItemId item, int n) {
    PropMachine* m = _prop.machine();
    return m ? m->recycle_add(_prop, item, n) : 0;
}
