#pragma once
// The real hero on a flat stone patch, with the helpers the hands' scene
// tests share: turning the view onto a point or a cell, choosing a belt
// item, holding the mine control and clicking the use button.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "items/contents.h"
#include "player/hero_scene.h"

struct HeroHandsScene {
    HeroScene s{1};
    BlockCell c;
    int top = 0;

    HeroHandsScene() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        top = c.y - 3;
        s.flatten(c, top, 6);
        s.stand(c, top);
        s.player->life().sleep.set_want_wake(false);
    }
    // A cell of the patch, `di`, `dj` columns from the hero's, at layer `y`.
    BlockCell cell(int di, int dj, int y) const { return {c.face, c.i + di, c.j + dj, y}; }
    glm::dvec3 centre(const BlockCell& b) const { return Geom::block_center(b.face, b.i, b.j, b.y); }
    void aim_at(const glm::dvec3& at) {
        Player& h = *s.player;
        const glm::dvec3 u = h.up_vector(), to = at - h.camera_position();
        h.look().set_forward(glm::normalize(to - u * glm::dot(to, u)));
        h.look().set_pitch(std::asin(std::clamp(glm::dot(glm::normalize(to), u), -1.0, 1.0)));
        h.apply_basis();
        h.update_target();
    }
    // The top face of a block, or the side of it facing the hero.
    void aim_top(const BlockCell& b) { aim_at(centre(b) + glm::normalize(centre(b)) * 0.45); }
    void aim_side(const BlockCell& b) {
        const glm::dvec3 to = s.player->camera_position() - centre(b);
        const glm::dvec3 u = glm::normalize(centre(b));
        aim_at(centre(b) + glm::normalize(to - u * glm::dot(to, u)) * 0.45);
    }
    // Selects the item on the belt, giving it first when the bag lacks it.
    void hold(ItemId item, int count = 1) {
        Player& p = *s.player;
        if (Contents::count(p.inv.inventory, item) < count)
            p.inv.give(item, count - Contents::count(p.inv.inventory, item));
        p.inv.hotbar_pinned[0] = item;  // the belt shows only eight things
        p.inv.refresh_hotbar();
        for (int k = 0; k < int(p.inv.hotbar.size()); ++k)
            if (p.inv.hotbar[size_t(k)] == item) p.inv.select(k);
    }
    void hold_mine(double seconds) {
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
        for (int k = 0; k < int(seconds * 60.0); ++k) s.frame();
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
        s.frame();
    }
    // One press of the use button.
    void use() {
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
        s.frame();
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
        s.frame();
    }
    int count(ItemId item) const { return Contents::count(s.player->inv.inventory, item); }
    std::string notice() const { return s.hud ? s.hud->notice() : std::string(); }
};
