#include "planet/block_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "planet/tile_image_file.h"
#include "planet/vox.h"

namespace fs = std::filesystem;

namespace {

// Each test paints with a resource folder of its own, empty unless the test
// writes tile images into it.
class BlockAtlasTest : public testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("LUMIVARDEN_ASSETS");
        _had_old = old != nullptr;
        if (old) _old = old;
        _dir = fs::temp_directory_path() /
               ("lv_atlas_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "texture");
        setenv("LUMIVARDEN_ASSETS", _dir.c_str(), 1);
    }
    void TearDown() override {
        if (_had_old)
            setenv("LUMIVARDEN_ASSETS", _old.c_str(), 1);
        else
            unsetenv("LUMIVARDEN_ASSETS");
        fs::remove_all(_dir);
    }

    // Writes texture/<name> as a PNG of w x h pixels from fn(x, y) -> RGBA.
    template <class Fn>
    void write_png(const std::string& name, int w, int h, Fn&& fn) {
        std::vector<uint8_t> px(size_t(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::u8vec4 c = fn(x, y);
                for (int k = 0; k < 4; ++k) px[size_t((y * w + x) * 4 + k)] = c[k];
            }
        ASSERT_NE(stbi_write_png((_dir / "texture" / name).c_str(), w, h, 4, px.data(), w * 4), 0);
    }
    void write_bytes(const std::string& name, const std::string& bytes) {
        std::ofstream(_dir / "texture" / name, std::ios::binary) << bytes;
    }

    fs::path _dir;

private:
    bool _had_old = false;
    std::string _old;
};

glm::u8vec4 tile_px(const RgbaImage& atlas, int tile, int x, int y) {
    return atlas.pixel((tile % 8) * 16 + x, (tile / 8) * 16 + y);
}

uint8_t byte(double v) { return uint8_t(std::lround(v * 255.0)); }

::testing::AssertionResult near(glm::u8vec4 got, glm::u8vec4 want) {
    for (int k = 0; k < 4; ++k)
        if (std::abs(int(got[k]) - int(want[k])) > 1)
            return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                                 << "," << int(got.a) << ") want (" << int(want.r) << ","
                                                 << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

glm::u8vec4 rgb(double r, double g, double b, double a = 1.0) { return {byte(r), byte(g), byte(b), byte(a)}; }

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

const int PAINTED[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                       26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};

}  // namespace

TEST_F(BlockAtlasTest, same_atlas_on_every_call) {
    const RgbaImage a = Vox::build_atlas();
    ASSERT_EQ(a.width, Vox::ATLAS_PX);
    ASSERT_EQ(a.height, Vox::ATLAS_PX);
    ASSERT_EQ(a.rgba.size(), size_t(128 * 128 * 4));
    EXPECT_EQ(a.rgba, Vox::build_atlas().rgba);
    // Pinned: a change of any painter, seed or the generator shows here.
    EXPECT_EQ(fnv1a(a.rgba), 0x3d843e5871945181ull) << std::hex << fnv1a(a.rgba);
}

TEST_F(BlockAtlasTest, tiles_without_painter_stay_black_others_are_painted) {
    const RgbaImage a = Vox::build_atlas();
    for (int tile = 0; tile < 64; ++tile) {
        SCOPED_TRACE(tile);
        const bool painted = std::find(std::begin(PAINTED), std::end(PAINTED), tile) != std::end(PAINTED);
        int black = 0, opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const glm::u8vec4 p = tile_px(a, tile, x, y);
                if (p.r == 0 && p.g == 0 && p.b == 0) ++black;
                if (p.a == 255) ++opaque;
            }
        if (tile == 24) continue;  // glass: see its own test
        EXPECT_EQ(opaque, 256);
        if (painted)
            EXPECT_LT(black, 16);
        else
            EXPECT_EQ(black, 256);  // 22, 25 and the unused tiles
    }
}

// Pixels that rules set to fixed colours.
TEST_F(BlockAtlasTest, fixed_pixels_follow_their_rules) {
    struct Case {
        int tile, x, y;
        glm::u8vec4 want;
    };
    const Case cases[] = {
        {24, 8, 4, {0, 0, 0, 0}},                       // glass: centre fully transparent
        {24, 0, 0, rgb(0.78, 0.88, 0.94, 0.85)},        // outer ring
        {24, 14, 3, rgb(0.72, 0.84, 0.92, 0.28)},       // next ring
        {24, 3, 9, rgb(0.92, 0.97, 1.0, 0.55)},         // shine streak
        {24, 3, 8, {0, 0, 0, 0}},
        {15, 5, 7, rgb(0.3, 0.21, 0.12)},               // workbench top: grid lines
        {15, 9, 10, rgb(0.3, 0.21, 0.12)},
        {15, 0, 7, rgb(0.34, 0.24, 0.13)},              // and its border over them
        {15, 5, 15, rgb(0.34, 0.24, 0.13)},
        {16, 0, 9, rgb(0.3, 0.21, 0.12)},               // workbench side: apron
        {16, 2, 11, rgb(0.4, 0.28, 0.16)},
        {16, 3, 12, rgb(0.72, 0.72, 0.76)},             // saw blade and teeth
        {16, 5, 13, rgb(0.72, 0.72, 0.76)},
        {16, 4, 13, rgb(0.4, 0.28, 0.16)},
        {17, 4, 8, rgb(0.16, 0.14, 0.13)},              // furnace mouth outline, inside, flames
        {17, 5, 9, rgb(0.1, 0.09, 0.09)},
        {17, 5, 12, rgb(0.85, 0.35, 0.1)},
        {17, 8, 11, rgb(0.95, 0.58, 0.16)},
        {17, 7, 11, rgb(0.1, 0.09, 0.09)},
        {18, 3, 3, rgb(0.28, 0.27, 0.28)},              // furnace top bars
        {18, 12, 12, rgb(0.28, 0.27, 0.28)},
        {21, 0, 0, rgb(0.62 * 0.65, 0.64 * 0.65, 0.68 * 0.65)},  // metal: outer ring
        {21, 1, 7, rgb(0.72, 0.74, 0.78)},              // next ring
        {21, 12, 12, rgb(0.62 * 0.55, 0.64 * 0.55, 0.68 * 0.55)},  // rivet and its highlight
        {21, 12, 11, rgb(0.8, 0.82, 0.86)},
        {28, 7, 7, rgb(0.95, 0.35, 0.2)},               // cutter stripe and its shadow
        {28, 8, 7, rgb(0.95 * 0.75, 0.35 * 0.75, 0.2 * 0.75)},
        {28, 15, 3, rgb(0.3 * 0.6, 0.31 * 0.6, 0.34 * 0.6)},  // panel border
        {29, 0, 9, rgb(0.3 * 0.6, 0.31 * 0.6, 0.34 * 0.6)},
        {32, 4, 4, rgb(1, 1, 1)},                       // diamond glints
        {32, 5, 4, rgb(0.78, 0.97, 1.0)},
        {32, 13, 12, rgb(0.78, 0.97, 1.0)},
        {30, 2, 11, rgb(0.7, 0.28, 0.05)},              // resin crack starts dim
    };
    const RgbaImage a = Vox::build_atlas();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " (" << c.x << "," << c.y << ")");
        EXPECT_TRUE(near(tile_px(a, c.tile, c.x, c.y), c.want));
    }
}

// Looks that seeded rules produce whatever the draws.
TEST_F(BlockAtlasTest, seeded_rules_keep_their_shape) {
    const RgbaImage a = Vox::build_atlas();
    // Grass side: green at least 3 rows deep, earth from row 6 down.
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 3; ++y) EXPECT_GT(tile_px(a, 1, x, y).g, tile_px(a, 1, x, y).r + 40) << x << "," << y;
        for (int y = 6; y < 16; ++y) EXPECT_GT(tile_px(a, 1, x, y).r, tile_px(a, 1, x, y).g) << x << "," << y;
    }
    // Planks: the seam row of every board is darker than the row above it.
    const auto row_sum = [&](int tile, int y) {
        int s = 0;
        for (int x = 0; x < 16; ++x) s += tile_px(a, tile, x, y).r;
        return s;
    };
    for (const int tile : {8, 42, 43, 44})
        for (int board = 0; board < 4; ++board) EXPECT_LT(row_sum(tile, board * 4 + 3), row_sum(tile, board * 4 + 2) * 0.8);
    // Ore: rims of the ore colour darkened by 0.3 lie on the stone.
    struct Ore {
        int tile;
        double r, g, b;
    };
    for (const Ore& o : {Ore{12, 0.82, 0.74, 0.66}, Ore{13, 0.85, 0.47, 0.24}, Ore{14, 0.95, 0.8, 0.24}}) {
        int rim = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (near(tile_px(a, o.tile, x, y), rgb(o.r * 0.7, o.g * 0.7, o.b * 0.7))) ++rim;
        EXPECT_GE(rim, 4) << "tile " << o.tile;
    }
    // Water: sparkles stand well above the painted blue.
    int sparkles = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (tile_px(a, 9, x, y).r > byte(0.16 + 0.05 + 0.15)) ++sparkles;
    EXPECT_GE(sparkles, 10);
    // End rings: the rim of the plain log is one flat colour.
    EXPECT_TRUE(near(tile_px(a, 6, 0, 0), rgb(0.46, 0.32, 0.18)));
    EXPECT_TRUE(near(tile_px(a, 6, 15, 15), rgb(0.46, 0.32, 0.18)));
}

TEST_F(BlockAtlasTest, image_files_replace_tiles) {
    // Brick at 32 x 32: scaled to the tile by nearest neighbour.
    write_png("brick.png", 32, 32, [](int x, int y) { return glm::u8vec4(x * 8, y * 8, 100, 255); });
    // Leaves with holes: sealed to opaque over the fill colour.
    write_png("listva.png", 16, 16, [](int x, int) {
        return x < 8 ? glm::u8vec4(255, 0, 0, 0) : glm::u8vec4(200, 100, 50, x == 8 ? 128 : 255);
    });
    // Boards: the species planks become tinted copies of it.
    write_png("boards.png", 16, 16, [](int x, int y) { return glm::u8vec4(100 + x, 120, 90 + y, 255); });
    write_png("crafting_table_bottom.png", 16, 16, [](int, int) { return glm::u8vec4(10, 20, 30, 40); });

    const RgbaImage a = Vox::build_atlas();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << "," << y << ")");
            EXPECT_EQ(tile_px(a, 25, x, y), glm::u8vec4(x * 16, y * 16, 100, 255));
            const glm::u8vec4 leaf = tile_px(a, 7, x, y);
            if (x < 8)
                EXPECT_TRUE(near(leaf, rgb(0.13, 0.32, 0.12)));
            else if (x == 8)  // half alpha: half way from the fill to the pixel
                EXPECT_TRUE(near(leaf, rgb(0.13 + (200 / 255.0 - 0.13) * 128 / 255.0,
                                           0.32 + (100 / 255.0 - 0.32) * 128 / 255.0,
                                           0.12 + (50 / 255.0 - 0.12) * 128 / 255.0)));
            else
                EXPECT_EQ(leaf, glm::u8vec4(200, 100, 50, 255));
            const glm::u8vec4 board(100 + x, 120, 90 + y, 255);
            EXPECT_EQ(tile_px(a, 8, x, y), board);
            const double tints[3][3] = {{1.3, 1.5, 1.85}, {1.08, 1.36, 1.8}, {1.18, 1.02, 0.98}};
            for (int k = 0; k < 3; ++k) {
                const glm::u8vec4 want = rgb(std::min(board.r / 255.0 * tints[k][0], 1.0),
                                             std::min(board.g / 255.0 * tints[k][1], 1.0),
                                             std::min(board.b / 255.0 * tints[k][2], 1.0));
                EXPECT_TRUE(near(tile_px(a, 42 + k, x, y), want)) << "tile " << 42 + k;
            }
            // Copied alpha included, no blending.
            EXPECT_EQ(tile_px(a, 22, x, y), glm::u8vec4(10, 20, 30, 40));
        }
}

TEST_F(BlockAtlasTest, bad_image_files_keep_the_painted_tile) {
    const RgbaImage painted = Vox::build_atlas();
    struct Case {
        std::string name;
        std::function<void()> write;
        bool warns;
    };
    const Case cases[] = {
        {"missing", [] {}, false},
        {"not an image", [&] { write_bytes("wood.png", "this is not a picture"); }, true},
        {"empty", [&] { write_bytes("wood.png", ""); }, true},
        {"truncated", [&] {
             write_png("wood.png", 16, 16, [](int, int) { return glm::u8vec4(1, 2, 3, 255); });
             const fs::path p = _dir / "texture" / "wood.png";
             fs::resize_file(p, fs::file_size(p) / 2);
         }, true},
        {"too large", [&] { write_png("wood.png", TileImageFile::MAX_SIDE_PX + 1, 1, [](int, int) { return glm::u8vec4(9); }); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(_dir / "texture" / "wood.png");
        c.write();
        int warnings = 0;
        RgbaImage a;
        {
            engine::ScopedLogCapture capture([&](engine::LogLevel level, std::string_view) {
                if (level == engine::LogLevel::Warning) ++warnings;
                EXPECT_NE(level, engine::LogLevel::Error);
            });
            a = Vox::build_atlas();
        }
        EXPECT_EQ(a.rgba, painted.rgba);
        EXPECT_EQ(warnings, c.warns ? 1 : 0);
    }
}
