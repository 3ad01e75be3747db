/*
 * Checks the image type through its pixels: access at and past the edges, clipped copies between
 * formats, resampling, and PNG files written and read back. Tolerances appear where 8-bit storage
 * or filtering rounds. An impossible size or an unreadable file has to give an empty image, while
 * a texture falls back to a 2 by 2 placeholder.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/texture.h"

using namespace engine;

TEST(Image, pixels_read_back_and_out_of_range_is_harmless) {
    Image img(4, 3, ImageFormat::RGBA8);
    img.set_pixel(3, 2, {1, 0.5f, 0, 1});
    // In a 4 wide image the last column is 3, so this and the next write must change nothing.
    img.set_pixel(4, 0, {1, 1, 1, 1});
    img.set_pixel(-1, 0, {1, 1, 1, 1});
    // 0.5 * 255 is 127.5, which is stored as 128 and so does not read back as exactly 0.5.
    EXPECT_EQ(img.get_pixel(3, 2), glm::vec4(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(img.get_pixel(9, 9), glm::vec4(0));
    Image mask(2, 2, ImageFormat::RF);
    mask.set_pixel(1, 1, {-10000.0f, 0, 0, 0});
    EXPECT_EQ(mask.get_pixel(1, 1).r, -10000.0f) << "float texels keep values outside 0..1";
}

TEST(Image, blit_clips_at_both_images_and_converts_formats) {
    Image src(4, 4, ImageFormat::RF);
    src.fill({0.25f, 0, 0, 0});
    Image dst(3, 3, ImageFormat::RGBA8);
    // Source column -1 does not exist, so destination column 1 stays empty;
    // the rest spills past the right edge and is cut there.
    dst.blit_rect(src, {-1, 0}, {4, 4}, {1, 1});
    EXPECT_EQ(dst.get_pixel(0, 0), glm::vec4(0));
    EXPECT_EQ(dst.get_pixel(1, 1), glm::vec4(0));
    EXPECT_NEAR(dst.get_pixel(2, 1).r, 0.25f, 0.003f);
    // The single source channel spreads to green as well as red; 0.25 is stored as 64 / 255, about
    // 0.251.
    EXPECT_NEAR(dst.get_pixel(2, 2).g, 0.25f, 0.003f);
    EXPECT_EQ(dst.get_pixel(0, 2), glm::vec4(0));
}

TEST(Image, resize_keeps_flat_colour_and_averages_when_shrinking) {
    for (ResizeFilter f : {ResizeFilter::Bilinear, ResizeFilter::Lanczos}) {
        SCOPED_TRACE(int(f));
        Image flat(7, 5, ImageFormat::RGBA8);
        flat.fill({0.2f, 0.4f, 0.6f, 1});
        const Image big = flat.resized(19, 13, f);
        ASSERT_EQ(big.size(), glm::ivec2(19, 13));
        EXPECT_NEAR(big.get_pixel(9, 6).g, 0.4f, 0.005f);
        EXPECT_NEAR(big.get_pixel(0, 0).b, 0.6f, 0.005f);
        // Columns alternate 0 and 1, and one output pixel covers four of them, so a true average
        // is 0.5, while picking a single texel would give 0 or 1.
        Image stripes(16, 16, ImageFormat::RF);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) stripes.set_pixel(x, y, {float(x % 2), 0, 0, 0});
        const Image small = stripes.resized(4, 4, f);
        EXPECT_NEAR(small.get_pixel(1, 1).r, 0.5f, 0.03f) << "no aliasing onto one stripe";
    }
    EXPECT_TRUE(Image(2, 2, ImageFormat::RGBA8).resized(0, 5, ResizeFilter::Bilinear).empty());
}

TEST(Image, png_round_trip_and_bad_files_give_empty_images) {
    Image img(3, 2, ImageFormat::RGBA8);
    img.set_pixel(2, 1, {0, 1, 0, 1});
    ASSERT_TRUE(img.save_png("render_frames/round_trip.png"));
    const Image back = Image::load_png("render_frames/round_trip.png");
    ASSERT_EQ(back.size(), glm::ivec2(3, 2));
    EXPECT_EQ(back.get_pixel(2, 1), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(Image::load_png("render_frames/no_such.png").empty());
    // A real PNG signature gets past a check of the first bytes, so decoding has to fail later.
    // The temporary stream closes at the end of the statement, before the load.
    std::ofstream("render_frames/garbage.png") << "\x89PNG\r\n\x1a\n not really";
    EXPECT_TRUE(Image::load_png("render_frames/garbage.png").empty());
    const auto tex = Texture::load_png("render_frames/garbage.png");
    EXPECT_EQ(tex->image().size(), glm::ivec2(2, 2)) << "a placeholder stands in";
}
