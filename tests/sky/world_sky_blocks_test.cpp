// The World's blocks as the sky sees them, in the game's own scene: a tree
// struck by lightning burns down with the leaves its trunk held.
#include "sky/world_sky_blocks.h"

#include <vector>

#include <gtest/gtest.h>

#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "sky/sky_part.h"
#include "sky/weather_fx.h"
#include "world/block_fakes.h"
#include "world/burst.h"
#include "world/world_fixture.h"

namespace {

const ChunkKey KEY{Geom::FACE_PX, 62, 62};
constexpr int F = Geom::FACE_PX;
constexpr int I = 62 * 16 + 5, J = 62 * 16 + 8;
constexpr int GROUND = 61;  // the grass top of the flat chunk

// A trunk of five logs over the grass and a crown of radius 2 at its top
// three layers, the crown's own column left to the trunk.
void plant_tree(World& w, int i, int j) {
    for (int y = GROUND + 1; y <= GROUND + 5; ++y) w.set_block_ijy(F, i, j, y, Vox::LOG);
    for (int y = GROUND + 4; y <= GROUND + 6; ++y)
        for (int dj = -2; dj <= 2; ++dj)
            for (int di = -2; di <= 2; ++di)
                if (w.get_block_ijy(F, i + di, j + dj, y) == Vox::AIR) w.set_block_ijy(F, i + di, j + dj, y, Vox::LEAVES);
}

struct BurntTree : ::testing::Test {
    WorldScene s{{}, WorldPartsSetup{.only = std::vector<WorldPart>{WorldPart::SKY, WorldPart::TREES}}};
    World& w = *s.world;

    void SetUp() override {
        w.load_planet(PlanetTable::profile_of(0));
        give_data(w, {KEY});
        s.put_body_over(KEY);
        s.follow();
        plant_tree(w, I, J);
        plant_tree(w, I + 4, J);  // a neighbour whose crown touches the first
    }
    void strike(int i, int j) {
        WeatherFx* fx = w.part<SkyPart>()->weather_fx();
        ASSERT_NE(fx, nullptr);
        fx->strike(glm::normalize(Geom::block_center(F, i, j, GROUND + 6)), -1, true);
        ASSERT_EQ(fx->fires().fires().size(), 1u);
    }
    int bursts() const {
        int n = 0;
        for (engine::Node* c : w.children()) n += dynamic_cast<Burst*>(c) != nullptr;
        return n;
    }
};

}  // namespace

TEST_F(BurntTree, the_trunk_goes_with_the_leaves_it_held_and_the_neighbour_keeps_its_own) {
    strike(I, J);
    // A fire burns 9 s.
    for (int k = 0; k < 60 * 12 && w.get_block_ijy(F, I, J, GROUND + 1) == Vox::LOG; ++k) s.frame();

    for (int y = GROUND + 1; y <= GROUND + 5; ++y) {
        EXPECT_EQ(w.get_block_ijy(F, I, J, y), Vox::AIR) << "log at " << y;
        EXPECT_EQ(w.get_block_ijy(F, I + 4, J, y), Vox::LOG) << "neighbour's log at " << y;
    }
    const struct {
        int di, dj, dy;
        BlockId want;
    } cells[] = {
        {-2, 0, 5, Vox::AIR},     // the far side of the burnt crown
        {0, -2, 4, Vox::AIR},
        {1, 1, 6, Vox::AIR},      // nearer the burnt trunk than the other
        {2, 0, 5, Vox::LEAVES},   // as near to both: kept by the one that stands
        {3, 0, 5, Vox::LEAVES},
        {6, 2, 6, Vox::LEAVES},   // the neighbour's own crown
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.di << "," << c.dj << "," << c.dy);
        EXPECT_EQ(w.get_block_ijy(F, I + c.di, J + c.dj, GROUND + c.dy), c.want);
    }
    // The burn-down leaves its smoke.
    EXPECT_GE(bursts(), 1);
}
