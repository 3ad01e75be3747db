#include "structures/structures_part.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "items/drop_item.h"
#include "world/item_ids.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "structures/fake_structures_host.h"
#include "structures/log_note.h"
#include "structures/ruins.h"
#include "world/world_fixture.h"

TEST(StructuresPart, starter_ruins_follow_the_crash_site_once_at_the_city_centre) {
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(0));
    auto host = std::make_unique<FakeStructuresHost>();
    const std::vector<glm::dvec3>& pods = host->pods;
    s.world->part<StructuresPart>()->set_host(std::move(host));
    s.body->pos = s.world->get_spawn_position();
    s.follow();
    ASSERT_TRUE(s.world->terrain().city_site().present);
    EXPECT_FALSE(s.world->wreck_placed);
    // The crash site waits for the ground under the spawn point, then puts
    // its pod 4.5 m east of it, on the ground.
    for (int k = 0; k < 20000 && !s.world->wreck_placed; ++k) {
        s.frame();
        EXPECT_EQ(s.world->find_child("StarterRuins"), nullptr);
        s.world->pipeline().finish_running();
    }
    ASSERT_TRUE(s.world->wreck_placed);
    ASSERT_EQ(pods.size(), 1u);
    const glm::dvec3 spawn = s.world->get_spawn_position(), up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up)), north = glm::cross(up, east);
    auto flat_from = [&](const glm::dvec3& p, double e, double n) {
        const glm::dvec3 d = p - (spawn + east * e + north * n);
        return glm::length(d - up * glm::dot(d, up));
    };
    // The pod is snapped to the grid: centred on a line between two columns,
    // within a column of its spot (columns are about 1.08 m here).
    EXPECT_LT(flat_from(pods[0], StructuresPart::POD_EAST, StructuresPart::POD_NORTH), 1.25);
    const BlockCell pc = Geom::block_at(pods[0] - up * 0.1);
    const double fi = Geom::locate(pods[0]).i;
    EXPECT_NEAR(fi, std::round(fi), 1e-6) << pc.i;
    // Beside it the sharp stone, the first note and the scanner, each on its own ground.
    const BeachStone* stone = nullptr;
    const LogNote* note = nullptr;
    const DropItem* scanner = nullptr;
    for (engine::Node* n : s.world->children()) {
        if (auto* b = dynamic_cast<BeachStone*>(n)) stone = b;
        if (auto* l = dynamic_cast<LogNote*>(n)) note = l;
        if (auto* d = dynamic_cast<DropItem*>(n); d && d->item == ItemIds::SCANNER) scanner = d;
    }
    ASSERT_TRUE(stone && note && scanner);
    EXPECT_LT(flat_from(stone->place, StructuresPart::STONE_EAST, StructuresPart::STONE_NORTH), 0.05);
    EXPECT_LT(flat_from(note->place, StructuresPart::NOTE_EAST, StructuresPart::NOTE_NORTH), 0.05);
    EXPECT_LT(flat_from(scanner->place, StructuresPart::SCANNER_EAST, StructuresPart::SCANNER_NORTH), 0.05);
    EXPECT_EQ(note->log_index, 0);
    EXPECT_NE(s.world->get_block_at(stone->place - up * 0.5), Vox::AIR);
    EXPECT_NE(s.world->get_block_at(pods[0] - glm::normalize(pods[0]) * 0.5), Vox::AIR);
    EXPECT_EQ(s.world->get_block_at(pods[0] + glm::normalize(pods[0]) * 0.5), Vox::AIR);
    s.frame();
    auto* ruins = dynamic_cast<Ruins*>(s.world->find_child("StarterRuins"));
    ASSERT_NE(ruins, nullptr);
    EXPECT_EQ(ruins->centre, s.world->terrain().city_site().centre);
    s.frame();
    EXPECT_EQ(s.world->find_child("StarterRuins2"), nullptr);
}
