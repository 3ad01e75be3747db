#include "engine/image/image.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image_write.h>

namespace {

std::string png_bytes(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

TEST(PixelImage, pixels_and_bounds) {
    engine::PixelImage img(3, 2);
    EXPECT_EQ(img.bytes().size(), 24u);
    EXPECT_EQ(img.get_pixel(1, 1), (engine::Rgba{0, 0, 0, 0}));
    img.set_pixel(2, 1, {1.0f, 0.0f, 2.0f, -1.0f});
    EXPECT_EQ(img.get_pixel(2, 1), (engine::Rgba{1, 0, 1, 0})) << "channels clamp";
    img.set_pixel(3, 0, {1, 1, 1, 1});
    img.set_pixel(-1, 0, {1, 1, 1, 1});
    EXPECT_EQ(img.get_pixel(3, 0), (engine::Rgba{}));
    EXPECT_TRUE(engine::PixelImage(0, 5).empty());
    EXPECT_TRUE(engine::PixelImage(-2, 5).bytes().empty());
}

TEST(PixelImage, blit_clips_to_both_images) {
    engine::PixelImage src(2, 2), dst(3, 3);
    src.set_pixel(0, 0, {1, 0, 0, 1});
    src.set_pixel(1, 1, {0, 1, 0, 1});
    dst.blit(src, 0, 0, 2, 2, 2, 2);
    EXPECT_EQ(dst.get_pixel(2, 2), (engine::Rgba{1, 0, 0, 1}));
    dst.blit(src, -1, -1, 5, 5, 0, 0);
    EXPECT_EQ(dst.get_pixel(2, 2), (engine::Rgba{0, 1, 0, 1}));
}

TEST(PixelImage, decodes_png_and_refuses_junk) {
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    const auto img = engine::PixelImage::decode(png_bytes(2, 1, rgba));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width(), 2);
    EXPECT_EQ(img->height(), 1);
    EXPECT_EQ(img->bytes(), rgba);
    EXPECT_FALSE(engine::PixelImage::decode("").has_value());
    EXPECT_FALSE(engine::PixelImage::decode("\x89PNG\r\n\x1a\n garbage").has_value());
    EXPECT_FALSE(engine::PixelImage::load("/nonexistent/dir/a.png").has_value());
    EXPECT_FALSE(engine::PixelImage::load(std::filesystem::temp_directory_path()).has_value()) << "a folder";
}

TEST(PixelImage, loads_a_file_with_a_cyrillic_name) {
    const auto path = std::filesystem::temp_directory_path() / std::filesystem::path(u8"картинка_тест.png");
    {
        std::ofstream out(path, std::ios::binary);
        out << png_bytes(1, 1, {1, 2, 3, 4});
    }
    const auto img = engine::PixelImage::load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
