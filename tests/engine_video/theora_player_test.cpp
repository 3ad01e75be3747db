// Theora round trip: a small video written by the writer decodes back to its
// size, frame count and colours; a missing or foreign file opens nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/video/theora_writer.h"
#include "engine/video/video_player.h"

namespace {

std::filesystem::path temp(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("lv_video_" + std::to_string(::getpid()) + "_" + name);
}

// Left half red, right half blue, and a white mark in the top row that
// moves with the frame, so that no two frames are the same.
std::vector<uint8_t> halves(int w, int h, int frame) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = x < w / 2 ? 220 : 20;
            p[1] = 30;
            p[2] = x < w / 2 ? 20 : 220;
            p[3] = 255;
            if (y < 8 && x / 8 == frame % (w / 8)) p[0] = p[1] = p[2] = 255;
        }
    return px;
}

}  // namespace

TEST(TheoraPlayer, decodes_what_the_writer_wrote) {
    const int w = 72, h = 40, frames = 12, fps = 24;
    const auto path = temp("halves.ogv");
    {
        engine::TheoraWriter writer(w, h, fps);
        ASSERT_TRUE(writer.open(path));
        for (int k = 0; k < frames; ++k) ASSERT_TRUE(writer.add_frame(halves(w, h, k)));
        ASSERT_TRUE(writer.close());
    }
    auto player = engine::create_theora_player();
    ASSERT_TRUE(player->open(path));
    EXPECT_EQ(player->frame_size(), glm::ivec2(0));  // known once a frame is out
    int shown = 0;
    for (int k = 0; k < 40 && !player->finished(); ++k)
        if (player->advance(1.0 / fps)) ++shown;
    EXPECT_TRUE(player->finished());
    EXPECT_GE(shown, frames - 2);  // the first step is due two frames: 0 s and 1/24 s
    EXPECT_EQ(player->frame_size(), glm::ivec2(w, h));
    const engine::Image& img = player->frame();
    ASSERT_EQ(img.size(), glm::ivec2(w, h));
    const uint8_t* left = img.rgba8().data() + (size_t(h / 2) * size_t(w) + 8) * 4;
    const uint8_t* right = img.rgba8().data() + (size_t(h / 2) * size_t(w) + size_t(w - 8)) * 4;
    EXPECT_GT(left[0], 170);
    EXPECT_LT(left[2], 70);
    EXPECT_GT(right[2], 170);
    EXPECT_LT(right[0], 70);
    std::filesystem::remove(path);
}

TEST(TheoraPlayer, a_missing_or_foreign_file_opens_nothing) {
    auto player = engine::create_theora_player();
    EXPECT_FALSE(player->open(temp("none.ogv")));
    EXPECT_TRUE(player->finished());
    const auto junk = temp("junk.ogv");
    std::ofstream(junk) << std::string(5000, 'x');
    EXPECT_FALSE(player->open(junk));
    std::filesystem::remove(junk);
}
