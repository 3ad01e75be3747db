/*
 * Checks how an item id becomes a picture: the catalogue's path is read from a resource folder, a
 * few items fall back to an icon painted in code, and the answer, even a miss, is kept. The
 * fixture gives each test an empty folder of its own, which the test fills with small
 * flat-coloured PNGs before asking an ItemSprites for them. The icon test reads painted pixels
 * directly, and the last test leaves the fixture aside and goes through the game's real resource
 * folder.
 */
#include "items/item_sprites.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/files/user_paths.h"
#include "items/item_icons.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

namespace fs = std::filesystem;

// A resource folder of our own holding a few sprites, each a flat colour.
class ItemSpritesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        // Tests within one process share the name, so the folder is emptied before each.
        _root = fs::temp_directory_path() / ("lv_sprites_" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "sprayts");
        fs::create_directories(_root / "texture");
    }
    void TearDown() override { fs::remove_all(_root); }

    // Writes a w x h RGBA picture of one colour, with only red chosen by the caller. It returns
    // void because ASSERT_NE leaves the function with a plain return.
    void write_png(const std::string& relative_utf8, int w, int h, uint8_t red) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (size_t k = 0; k < px.size(); k += 4) {
            px[k] = red;
            px[k + 1] = 10;
            px[k + 2] = 20;
            px[k + 3] = 255;
        }
        std::string png;
        // The encoder hands its output to a callback, so the bytes are gathered in a string passed
        // through the context pointer. The lambda captures nothing, which lets it convert to the C
        // function pointer.
        auto append = [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        };
        ASSERT_NE(stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4), 0);
        // The name is given as UTF-8 and converted explicitly, which the Cyrillic file name
        // depends on. Binary mode keeps newline bytes in the PNG unchanged, and the stream closes
        // on return, so the file is complete before it is looked up.
        std::ofstream out(_root / engine::path_from_utf8(relative_utf8), std::ios::binary);
        out << png;
    }

    fs::path _root;
};

TEST_F(ItemSpritesTest, loads_catalogue_files_including_a_cyrillic_name) {
    // Every file here has its own width, so the width alone tells which file answered; the
    // Latin-named decoy would show up as 7.
    write_png("sprayts/stick.png", 4, 2, 200);
    write_png("sprayts/boards.png", 3, 3, 90);
    write_png("texture/conduit.png", 5, 1, 60);
    write_png("sprayts/baked_\xD1\x81hicken.png", 2, 2, 130);
    // The same name spelled with a Latin c must not be what is found.
    write_png("sprayts/baked_chicken.png", 7, 7, 1);

    ItemSprites sprites(_root);
    const engine::PixelImage* stick = sprites.sprite_of(Items::STICK);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->width(), 4);
    EXPECT_EQ(stick->height(), 2);
    // (3, 1) is the last pixel of the 4 x 2 picture, so both its size and its red survive the trip
    // through the file.
    EXPECT_NEAR(stick->get_pixel(3, 1).r, 200 / 255.0f, 1e-6);
    const engine::PixelImage* planks = sprites.sprite_of(Vox::PLANKS);
    ASSERT_NE(planks, nullptr);
    EXPECT_EQ(planks->width(), 3);
    ASSERT_NE(sprites.sprite_of(Items::CONDUIT), nullptr);
    EXPECT_EQ(sprites.sprite_of(Items::CONDUIT)->width(), 5);
    const engine::PixelImage* chicken = sprites.sprite_of(Items::COOKED_CHICKEN);
    ASSERT_NE(chicken, nullptr);
    EXPECT_EQ(chicken->width(), 2);

    EXPECT_EQ(sprites.sprite_of(Items::RAW_BEEF), nullptr) << "no sprite in the catalogue";
    EXPECT_EQ(sprites.sprite_of(Vox::STONE), nullptr) << "blocks draw their atlas tile";
    EXPECT_EQ(sprites.sprite_of(Items::APPLE), nullptr) << "file missing";
    EXPECT_EQ(sprites.sprite_of(-1), nullptr);
}

TEST_F(ItemSpritesTest, results_are_kept_for_the_run) {
    ItemSprites sprites(_root);
    // This first lookup has to come before the file is written: it is what records the miss that
    // the second one must repeat.
    EXPECT_EQ(sprites.sprite_of(Items::APPLE), nullptr);
    write_png("sprayts/apple.png", 2, 2, 50);
    EXPECT_EQ(sprites.sprite_of(Items::APPLE), nullptr) << "a missing file is looked for once";
    write_png("sprayts/stick.png", 2, 2, 50);
    const engine::PixelImage* first = sprites.sprite_of(Items::STICK);
    ASSERT_NE(first, nullptr);
    fs::remove(_root / "sprayts/stick.png");
    // The same pointer after the file is deleted shows that the decoded image is kept and not read
    // again.
    EXPECT_EQ(sprites.sprite_of(Items::STICK), first);
}

TEST_F(ItemSpritesTest, broken_files_count_as_missing_and_fall_back) {
    // The temporary stream is closed at the end of the statement, so the broken file is on disk
    // before the lookup.
    std::ofstream(_root / "sprayts/chip.png") << "not a png";
    std::ofstream(_root / "sprayts/sapling.png") << "";
    ItemSprites sprites(_root);
    // An unreadable file gives null for an item with no painted icon; the sapling below has one
    // and gets its 16-pixel picture instead.
    EXPECT_EQ(sprites.sprite_of(Items::CHIP), nullptr);
    const engine::PixelImage* sapling = sprites.sprite_of(Items::SAPLING);
    ASSERT_NE(sapling, nullptr) << "painted when the file cannot be read";
    EXPECT_EQ(sapling->width(), 16);
    ASSERT_NE(sprites.sprite_of(Items::MUSHROOM_SOUP), nullptr) << "painted when the file is missing";
}

TEST_F(ItemSpritesTest, a_present_file_beats_the_painted_icon) {
    write_png("sprayts/sapling.png", 8, 8, 10);
    ItemSprites sprites(_root);
    ASSERT_NE(sprites.sprite_of(Items::SAPLING), nullptr);
    // 8 is the file's width; the painted sapling would be 16 wide.
    EXPECT_EQ(sprites.sprite_of(Items::SAPLING)->width(), 8);
}

// Decoding ahead on a worker changes no answer: a good file, a broken one
// (the painted sapling), a missing one and an item without a sprite give
// what a plain lookup gives.
TEST_F(ItemSpritesTest, sprites_decoded_ahead_answer_as_a_plain_lookup_does) {
    write_png("sprayts/stick.png", 4, 2, 200);
    write_png("sprayts/baked_\xD1\x81hicken.png", 2, 2, 130);
    std::ofstream(_root / "sprayts/sapling.png") << "not a png";
    const ItemId items[] = {Items::STICK, Items::COOKED_CHICKEN, Items::SAPLING, Items::APPLE, Items::RAW_BEEF};
    // Two separate caches over the same folder, so neither can borrow the other's answers.
    ItemSprites plain(_root), ahead(_root);
    ahead.load_ahead(std::vector<ItemId>(std::begin(items), std::end(items)));
    // Lookups start straight after load_ahead with no wait in the test, so the answers must not
    // depend on how far the worker has got.
    for (ItemId item : items) {
        const engine::PixelImage* want = plain.sprite_of(item);
        const engine::PixelImage* got = ahead.sprite_of(item);
        // Both must be missing or both present; only then is it right to skip a missing pair and
        // compare size and pixels of the rest.
        ASSERT_EQ(got == nullptr, want == nullptr) << item;
        if (!want) continue;
        EXPECT_EQ(got->width(), want->width()) << item;
        EXPECT_EQ(got->height(), want->height()) << item;
        EXPECT_EQ(got->bytes(), want->bytes()) << item;
    }
}

TEST(ItemIcons, painted_pixels) {
    const engine::PixelImage soup = ItemIcons::paint_mushroom_soup();
    ASSERT_EQ(soup.width(), 16);
    ASSERT_EQ(soup.height(), 16);
    auto near = [](engine::Rgba got, engine::Rgba want) {
        // Allows half a step of an 8-bit channel: 0.86 is 219.3 of 255 and comes back as 219,
        // which is 0.3 of a step off.
        const float tol = 0.5f / 255.0f + 1e-6f;
        return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
               std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol;
    };
    EXPECT_TRUE(near(soup.get_pixel(0, 0), {0, 0, 0, 0})) << "transparent background";
    EXPECT_TRUE(near(soup.get_pixel(2, 8), {0.86f, 0.84f, 0.8f, 1})) << "rim";
    EXPECT_TRUE(near(soup.get_pixel(13, 8), {0.86f, 0.84f, 0.8f, 1})) << "rim";
    EXPECT_TRUE(near(soup.get_pixel(4, 8), {0.58f, 0.4f, 0.2f, 1})) << "broth";
    EXPECT_TRUE(near(soup.get_pixel(4, 7), {0.58f * 0.88f, 0.4f * 0.88f, 0.2f * 0.88f, 1})) << "darker broth";
    EXPECT_TRUE(near(soup.get_pixel(7, 8), {0.34f, 0.62f, 0.26f, 1})) << "a green piece over the broth";
    EXPECT_TRUE(near(soup.get_pixel(7, 13), {0.62f, 0.6f, 0.58f, 1})) << "bowl bottom";
    EXPECT_TRUE(near(soup.get_pixel(8, 13), {0.62f, 0.6f, 0.58f, 1})) << "the last bowl row is x = 7..8";
    EXPECT_TRUE(near(soup.get_pixel(9, 13), {0, 0, 0, 0}));
    EXPECT_TRUE(near(soup.get_pixel(1, 8), {0, 0, 0, 0})) << "the widest row starts at x = 2";
    EXPECT_TRUE(near(soup.get_pixel(9, 14), {0.62f, 0.6f, 0.58f, 1})) << "foot";
    EXPECT_TRUE(near(soup.get_pixel(10, 2), {1, 1, 1, 0.55f})) << "steam";

    const engine::PixelImage sapling = ItemIcons::paint_sapling();
    EXPECT_TRUE(near(sapling.get_pixel(8, 14), {0.42f, 0.3f, 0.16f, 1})) << "stem";
    EXPECT_TRUE(near(sapling.get_pixel(7, 12), {0.42f * 0.85f, 0.3f * 0.85f, 0.16f * 0.85f, 1}));
    EXPECT_TRUE(near(sapling.get_pixel(7, 10), {0, 0, 0, 0}));
    EXPECT_TRUE(near(sapling.get_pixel(8, 4), {0.46f, 0.76f, 0.32f, 1})) << "tip";
    // The tip and the stem overlap here, so this pixel fixes the painting order: stem first, tip
    // over it.
    EXPECT_TRUE(near(sapling.get_pixel(8, 6), {0.32f, 0.62f, 0.24f, 1})) << "tip overwrites the stem";
    EXPECT_TRUE(near(sapling.get_pixel(4, 8), {0.32f, 0.62f, 0.24f, 1})) << "left leaf";
    EXPECT_TRUE(near(sapling.get_pixel(11, 6), {0.46f, 0.76f, 0.32f, 1})) << "right leaf";
}

}  // namespace

namespace {

// The shipped pictures: every item and block that names a sprite file finds
// one in the resource folder, painted at 32 x 32 (the grass tuft's is the
// plant's own picture).
TEST(ItemPictures, every_named_sprite_file_is_shipped) {
    ItemSprites sprites(engine::resource_path(""));
    std::vector<ItemId> ids;
    // Starts at 1 because block 0 is air, which is never an item.
    for (ItemId b = 1; b < ItemIds::BLOCK_COUNT; ++b) ids.push_back(b);
    for (ItemId i : Items::item_ids()) ids.push_back(i);
    int named = 0;
    for (ItemId item : ids) {
        const std::string rel = Items::sprite_path(item);
        if (rel.empty()) continue;
        ++named;
        const engine::PixelImage* img = sprites.sprite_of(item);
        ASSERT_NE(img, nullptr) << rel;
        if (item != Items::GRASS_TUFT) {
            // The width also catches a missing file that the null check cannot: the sapling would
            // then come back as its painted 16-pixel icon.
            EXPECT_EQ(img->width(), 32) << rel;
        }
        // A picture, not a filled square: its corners are clear.
        EXPECT_LT(img->get_pixel(0, 0).a, 0.5f) << rel;
    }
    // Guards against a loop that skipped everything because the paths came back empty. The
    // catalogue test counts 143 items with a sprite, before any blocks.
    EXPECT_GT(named, 140);
}

}  // namespace
