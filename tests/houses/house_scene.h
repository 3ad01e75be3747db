#pragma once
// The hero's scene with a closed 5 x 5 stone house east of the spawn: floor
// on layer TOP, walls two blocks high, a roof over the walls, a door in the
// west wall, a bed and a chest of food inside. The hero stands outside, west
// of the door. Helpers move the sky clock, collect the notices and aim.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "houses/house_cat.h"
#include "houses/house_life.h"
#include "houses/houses_part.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "sky/sky.h"
#include "sky/sky_part.h"

struct HouseScene {
    static constexpr int TOP = 66;  // the floor's layer; people stand in TOP + 1
    HeroScene s{1, true};
    BlockCell c;  // the hero's column
    PlacedProp* chest = nullptr;
    PlacedProp* door = nullptr;
    PlacedProp* bed = nullptr;
    std::vector<std::string> notices;
    // Every notice the HUD shows is logged with its tag.
    engine::ScopedLogCapture capture{[this](engine::LogLevel, std::string_view line) {
        constexpr std::string_view tag = "[hud] ";
        if (line.substr(0, tag.size()) == tag) notices.emplace_back(line.substr(tag.size()));
    }};

    HouseScene() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        s.flatten(c, TOP, 12);
        build();
        s.stand(c, TOP);
    }
    World& world() { return *s.world; }
    Player& hero() { return *s.player; }
    HouseLife& life() { return *world().part<HousesPart>()->house_life(); }
    Sky& sky() { return *world().part<SkyPart>()->sky(); }
    BlockCell cell(int di, int dj) const { return {c.face, c.i + di, c.j + dj, TOP + 1}; }
    glm::dvec3 floor(int di, int dj) const { return HouseLife::floor_point(cell(di, dj)); }
    std::string chest_key() const { return house_grid::cell_key(cell(6, 2)); }

    // Interior columns i + 2 .. i + 6, j - 2 .. j + 2; the door in the gap at i + 1, j.
    void build() {
        for (int di = 1; di <= 7; ++di)
            for (int dj = -3; dj <= 3; ++dj) {
                const bool wall = di == 1 || di == 7 || dj == -3 || dj == 3;
                for (int y = TOP + 1; y <= TOP + 2; ++y)
                    world().set_block_ijy(c.face, c.i + di, c.j + dj, y, wall ? Vox::STONE : Vox::AIR);
                world().set_block_ijy(c.face, c.i + di, c.j + dj, TOP + 3, Vox::PLANKS);
            }
        for (int y = TOP + 1; y <= TOP + 2; ++y) world().set_block_ijy(c.face, c.i + 1, c.j, y, Vox::AIR);
        ASSERT_TRUE(s.run_until_idle());
        const auto ax = Geom::grid_axes(c.face, c.i + 1.5, c.j + 0.5);
        door = prop(Items::DOOR, floor(1, 0), glm::normalize(ax[0]));
        chest = prop(Items::CHEST, floor(6, 2), glm::normalize(ax[0]));
        chest->bio = {{Items::APPLE, 3}, {Vox::STONE, 5}};
        bed = prop(Items::BED, floor(6, -2), glm::normalize(ax[0]));
    }
    // A prop standing at a floor point with its z axis along `z`.
    PlacedProp* prop(int item, const glm::dvec3& at, const glm::dvec3& z) {
        const glm::dvec3 up = glm::normalize(at);
        const glm::dvec3 zz = glm::normalize(z - up * glm::dot(z, up));
        auto* p = world().make_child<PlacedProp>();
        p->set_object_transform(at, glm::dmat3(glm::cross(up, zz), up, zz));
        p->setup(item);
        p->set_cell(Geom::block_at(at + up * 0.3));
        return p;
    }
    void frame() { s.frame(); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) frame();
    }
    bool told(const std::string& text) const { return std::find(notices.begin(), notices.end(), text) != notices.end(); }
    // Moves the sky clock on by game days (the house ticks read it).
    void later(double days) {
        const double t = double(sky().day) + sky().time_of_day + days;
        sky().day = int64_t(std::floor(t));
        sky().time_of_day = t - std::floor(t);
    }
    void aim_at(const glm::dvec3& at) {
        Player& h = hero();
        const glm::dvec3 up = h.up_vector();
        const glm::dvec3 d = glm::normalize(at - h.camera_position());
        const glm::dvec3 flat = d - up * glm::dot(d, up);
        h.look().set_forward(glm::normalize(flat));
        h.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
        h.apply_basis();
    }
    void hold(int item, int count) {
        hero().inv.give(item, count);
        hero().inv.refresh_hotbar();
        for (size_t k = 0; k < hero().inv.hotbar.size(); ++k)
            if (hero().inv.hotbar[k] == item) hero().inv.select(int(k));
    }
};
