/*
 * Runs cooking in a pot or pan near a stove and draws its contents. start_cooking checks recipe
 * and power, then begins the countdown offline or asks the server online, whose answer comes in
 * through net_cook. step moves the countdown and the animation, and both ways of ending meet in
 * _finish_cook_fx. A positive cook_left is the one sign that cooking is under way, so it must be
 * set before refresh_broth picks the look.
 */
#include "machines/cookware_machine.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/items.h"
#include "machines/item_icon.h"
#include "machines/machine_net.h"
#include "props/placed_prop.h"
#include "props/prop_model.h"
#include "props/prop_user.h"

namespace {

bool is_ware(int item) { return item == ItemIds::POT || item == ItemIds::PAN; }

glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

// Gives the first match in the order of all_props, not the nearest stove, and a stove exactly at
// STOVE_REACH still counts.
PlacedProp* CookwareMachine::stove_near(const PlacedProp& prop) {
    if (!is_ware(prop.item) || !prop.parent()) return nullptr;
    for (PlacedProp* p : prop.all_props())
        if (p->item == ItemIds::STOVE && !p->is_queued_for_deletion() &&
            glm::length(p->position - prop.position) <= STOVE_REACH)
            return p;
    return nullptr;
}

PlacedProp* CookwareMachine::pot_on(const PlacedProp& stove) {
    for (PlacedProp* p : stove.all_props())
        if (is_ware(p->item) && !p->is_queued_for_deletion() && glm::length(p->position - stove.position) <= STOVE_REACH)
            return p;
    return nullptr;
}

// A missing or unpowered stove gives 0, which pauses the countdown without losing progress. A prop
// without a parent has no neighbours to search and runs at full speed.
double CookwareMachine::cook_speed(const PlacedProp& prop) const {
    if (!prop.parent()) return 1.0;
    const PlacedProp* stove = stove_near(prop);
    return stove && stove->powered ? 1.0 : 0.0;
}

std::optional<CookResult> CookwareMachine::pot_recipe(const PlacedProp& prop) const {
    return Cookware::cook_recipe(prop.item, prop.bio);
}

int CookwareMachine::soup_inside(const PlacedProp& prop) const {
    if (prop.item == ItemIds::PAN) {
        for (const PanRecipe& r : Cookware::pan_recipes())
            if (Contents::count(prop.bio, r.dish) > 0) return r.dish;
        return -1;
    }
    // The order decides when several dishes are inside: the first one found is reported, and plain
    // soup comes last.
    for (int dish : {ItemIds::MUSHROOM_SOUP, ItemIds::CHICKEN_SOUP, ItemIds::FISH_SOUP, ItemIds::BOILED_EGG,
                     ItemIds::SOUP})
        if (Contents::count(prop.bio, dish) > 0) return dish;
    return -1;
}

void CookwareMachine::setup(PlacedProp& prop) {
    Machine::setup(prop);
    if (prop.item == ItemIds::PAN) {
        const double scale = prop.look().mesh() ? double(prop.look().mesh()->scale.x) : 1.0;
        _broth_y = 0.018 * scale;
        _broth_r = 0.17 * scale;
    } else if (prop.look().model_loaded() && prop.look().mesh()) {
        // The pot's contents are fitted to its model: a box 0.30 wide and 0.20 high standing at y
        // = 0 gives a level of 0.16 and a radius of 0.123. The narrower side is used so the disc
        // stays within the walls. A flat box keeps the values already set.
        const engine::Aabb box = PropModel::bounds(*prop.look().mesh());
        const glm::vec3 sz = box.max - box.min;
        if (sz.y > 0.0f) {
            _broth_y = double(box.min.y) + 0.8 * double(sz.y);
            _broth_r = 0.82 * 0.5 * double(std::min(sz.x, sz.z));
        }
    }
    if (engine::Node3D* visual = prop.look().visual()) {
        const bool pan = prop.item == ItemIds::PAN;
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = glm::vec4(pan ? PAN_OIL : BROTH_RAW, 1.0f);
        mat->roughness = pan ? 0.08f : 0.25f;
        if (pan) mat->specular = 0.9f;
        // Made after the level and radius are known, since both shape the disc. step does nothing
        // without it.
        _broth = visual->make_child<engine::MeshInstance3D>("Broth");
        _broth->mesh = engine::PrimitiveMeshes::make(
            engine::PrimitiveMeshes::cylinder(float(_broth_r), float(_broth_r), pan ? 0.006f : 0.02f, 24, 1), mat);
        _broth->position = {0.0f, float(_broth_y), 0.0f};
        _broth->visible = false;
    }
}

bool CookwareMachine::start_cooking(PlacedProp& prop) {
    if (!is_ware(prop.item) || cook_left > 0.0) return false;
    const std::optional<CookResult> r = pot_recipe(prop);
    if (!r) return false;
    const PlacedProp* stove = stove_near(prop);
    if (!stove || !stove->powered) return false;
    // Online nothing starts here: cook_left stays as it is until net_cook brings the server's
    // time, and true means only that the request stage was reached.
    if (prop.net_chest()) {
        if (_ctx.net) _ctx.net->ask_pot_cook(prop.planet, prop.net_id);
        return true;
    }
    _begin_cook(prop, r->time, r->out);
    return true;
}

void CookwareMachine::_begin_cook(PlacedProp& prop, double left, int out, double total) {
    cook_out = out;
    // The floor of 0.01 keeps a zero time counting as cooking and keeps the progress division in
    // refresh_broth away from zero.
    cook_left = std::max(left, 0.01);
    // A total of zero or less means the cook starts now, so the time left is the whole time. With
    // 5 s left of 20 the look starts three quarters done.
    _cook_total = std::max(total > 0.0 ? total : left, 0.01);
    refresh_broth(prop);
}

void CookwareMachine::net_cook(PlacedProp& prop, double left, int out, double total) {
    if (!is_ware(prop.item) || !std::isfinite(left) || left < 0.0 || !std::isfinite(total)) return;
    if (left > 0.0) {
        // Taking power as already reported means the next message goes out only when the stove
        // fails.
        _net_power_sent = true;  // the server is counting
        _begin_cook(prop, left, out, total);
    } else if (cook_left > 0.0) {
        _finish_cook_fx(prop);
    }
}

void CookwareMachine::_report_pot_power(PlacedProp& prop, bool on) {
    if (on == _net_power_sent) return;
    PropUser* p = player_near(prop.position, POWER_REPORT_RANGE);
    // The flag stays unchanged when nobody is in range, so the report is tried again on later
    // steps.
    if (!p) return;
    _net_power_sent = on;
    if (_ctx.net) _ctx.net->ask_pot_power(prop.planet, prop.net_id, on);
}

void CookwareMachine::step(PlacedProp& prop, double delta) {
    if (cook_left <= 0.0 || !_broth) return;
    const double speed = cook_speed(prop);
    const bool online = prop.net_chest();
    if (online) _report_pot_power(prop, speed > 0.0);
    cook_left -= delta * speed;
    _set_boiling(prop, speed > 0.0);
    if (speed > 0.0) {
        const double before = _broth_t;
        _broth_t += delta * speed;
        const double t = _broth_t;
        if (prop.item == ItemIds::PAN) {
            _broth->position.y = float(_broth_y);
            _broth->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(0.25 * t), glm::vec3(0, 1, 0)));
            _pan_jump(t);
        } else {
            // Three sine waves of different pace make the surface bob unevenly. Together they stay
            // within 0.012, so the width changes by less than one percent.
            const double b = 0.006 * std::sin(9 * t) + 0.004 * std::sin(14.7 * t) + 0.002 * std::sin(23 * t);
            _broth->position.y = float(_broth_y + b);
            const float s = float(1.0 + 0.6 * b);
            _broth->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(0.4 * t), glm::vec3(0, 1, 0))) *
                            glm::mat3(glm::scale(glm::mat4(1.0f), glm::vec3(s, 1.0f, s)));
        }
        // Redraws the colours each time powered time crosses a half second: going from 0.49 to
        // 0.51 does, from 0.51 to 0.53 does not.
        if (std::floor(before / 0.5) != std::floor(_broth_t / 0.5)) refresh_broth(prop);
    }
    if (cook_left > 0.0) return;
    // Online the local count ends only the effects and leaves the contents alone.
    if (!online) {
        // Contents changed meanwhile into another dish or none: nothing is made.
        const std::optional<CookResult> r = pot_recipe(prop);
        if (r && r->out == cook_out) Cookware::pot_finish(prop.bio, *r);
    }
    // Comes after pot_finish, because the redraw inside reads the new contents.
    _finish_cook_fx(prop);
}

void CookwareMachine::_finish_cook_fx(PlacedProp& prop) {
    // The count may have ended below zero; setting it to 0 first makes the redraw below see a
    // finished ware.
    cook_left = 0.0;
    _set_boiling(prop, false);
    if (_broth) {
        _broth->position.y = float(_broth_y);
        _broth->basis = glm::mat3(1.0f);
    }
    if (_ctx.one_shot) _ctx.one_shot(prop.position, "pop");
    refresh_broth(prop);
}

void CookwareMachine::_set_boiling(PlacedProp& prop, bool on) {
    // step calls this every time, so only a change may pass, or the sound callback would be called
    // on each step.
    if (on == _boiling) return;
    _boiling = on;
    if (engine::Node3D* visual = prop.look().visual())
        _fx.set_on(*visual, {prop.item == ItemIds::PAN, _broth_y, _broth_r}, _ctx, prop.net_id + 31, on);
    if (_ctx.loop_sound) _ctx.loop_sound(prop, prop.item == ItemIds::PAN ? "fry" : "boil", on);
}

std::vector<int> CookwareMachine::pan_items(const Inventory& bio, int dish_inside, bool cooking) {
    // A finished dish is shown alone. While cooking, or with no dish, the ingredients are shown,
    // at most three of each and six in all: counts of 5, 2 and 4 give three, two and one cards.
    if (dish_inside >= 0 && !cooking) return {dish_inside};
    std::vector<int> out;
    for (const auto& [item, count] : bio) {
        if (Cookware::is_pan_dish(item)) continue;
        for (int k = 0; k < std::min(count, 3); ++k) out.push_back(item);
    }
    if (out.size() > 6) out.resize(6);
    return out;
}

void CookwareMachine::_refresh_pan(PlacedProp& prop, double t) {
    const bool cooking = cook_left > 0.0;
    const std::vector<int> want = pan_items(prop.bio, soup_inside(prop), cooking);
    // Cards are rebuilt only when the list changes; other refreshes just tint them. _pan_shown,
    // _pan_sprites and _pan_rest share one index and must be refilled together.
    if (want != _pan_shown || _pan_sprites.size() != want.size()) {
        _pan_shown = want;
        for (engine::MeshInstance3D* m : _pan_sprites)
            if (m->parent()) m->parent()->remove_child(m);
        _pan_sprites.clear();
        _pan_rest.clear();
        const size_t n = want.size();
        for (size_t i = 0; i < n && _broth; ++i) {
            // The item's picture lying flat on the oil.
            auto mat = ItemIcon::material(_ctx, want[i]);
            const float side = float(_broth_r * (n == 1 ? 1.5 : 0.85));
            auto* card = prop.look().visual()->make_child<engine::MeshInstance3D>("PanItem");
            card->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::plane({side, side}), mat);
            const double a = 2.0 * 3.14159265358979 * double(i) / double(n);
            // A single piece lies large in the middle; several are spread evenly on a circle,
            // three of them 120 degrees apart.
            const double r = n == 1 ? 0.0 : 0.48 * _broth_r;
            // Each card lies 0.002 above the one before, so overlapping cards do not flicker in
            // the same plane.
            const float rest = float(_broth_y + 0.006 + 0.002 * double(i));
            card->position = {float(r * std::cos(a)), rest, float(r * std::sin(a))};
            card->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(0.994838 * double(i)), glm::vec3(0, 1, 0)));
            card->cast_shadow = false;
            _pan_sprites.push_back(card);
            _pan_rest.push_back(rest);
        }
    }
    // Tinted toward the done colour as the cooking goes on.
    for (size_t i = 0; i < _pan_sprites.size(); ++i) {
        auto* m = dynamic_cast<engine::StandardMaterial*>(_pan_sprites[i]->mesh->surface_material(0).get());
        if (!m) continue;
        const glm::vec3 base = ItemIcon::base_colour(*m, _pan_shown[i]);
        // At the end of cooking a card has gone 55 percent of the way to the done colour, so the
        // picture stays recognizable.
        m->albedo_color = glm::vec4(base + (PAN_DONE - base) * float(0.55 * t), 1.0f);
    }
}

void CookwareMachine::_pan_jump(double t) {
    for (size_t i = 0; i < _pan_sprites.size(); ++i) {
        const double p = 7.0 * t + 1.9 * double(i);
        // Cutting off the negative half leaves each piece resting for half of its cycle of about
        // 0.9 s, and the square makes take-off and landing smooth. The offset of 1.9 per piece
        // keeps them from hopping together.
        const double hop = std::max(std::sin(p), 0.0);
        _pan_sprites[i]->position.y = float(_pan_rest[i] + 0.03 * hop * hop);
        // Each piece rocks as it hops, about its own z axis.
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), float(0.994838 * double(i)), glm::vec3(0, 1, 0));
        // The turn must match the one given in _refresh_pan, or cards would twist when the hopping
        // starts. The tilt runs at half the pace, so a piece leans up to 12 degrees to one side on
        // one hop and to the other on the next.
        _pan_sprites[i]->basis = glm::mat3(glm::rotate(turn, float(glm::radians(12.0) * std::sin(p / 2.0)), glm::vec3(0, 0, 1)));
    }
}

void CookwareMachine::refresh_broth(PlacedProp& prop) {
    const int ready = soup_inside(prop);
    const bool cooking = cook_left > 0.0;
    // Progress runs from 0 to 1: with 5 s left of 20 it is 0.75. Outside cooking it is 0, which
    // leaves pan items in their base colour.
    const double t = cooking ? 1.0 - std::clamp(cook_left / _cook_total, 0.0, 1.0) : 0.0;
    if (prop.item == ItemIds::PAN) {
        _broth_colour = PAN_OIL;
        if (prop.look().visual()) _refresh_pan(prop, t);
    } else {
        auto either = [&](int dish) { return cook_out == dish || ready == dish; };
        // Later matches override earlier ones, and a dish without a colour of its own, such as the
        // boiled egg, takes the plain soup colour.
        glm::vec3 target = either(ItemIds::MUSHROOM_SOUP) ? BROTH_MUSHROOM : BROTH_SOUP;
        if (either(ItemIds::CHICKEN_SOUP)) target = BROTH_CHICKEN;
        if (either(ItemIds::FISH_SOUP)) target = BROTH_FISH;
        _broth_colour = cooking ? mix(BROTH_RAW, target, float(t)) : (ready >= 0 ? target : BROTH_RAW);
    }
    if (!_broth) return;
    // Shown during cooking even when the contents list is empty.
    _broth->visible = !prop.bio.empty() || cooking;
    if (_broth->mesh && _broth->mesh->surface_count() > 0)
        if (auto* m = dynamic_cast<engine::StandardMaterial*>(_broth->mesh->surface_material(0).get()))
            m->albedo_color = glm::vec4(_broth_colour, 1.0f);
}
