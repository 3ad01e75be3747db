#pragma once
// The pictures of the things that lie in the world: dropped items, apples,
// stones, mushrooms, glowing mushrooms, potato plants and saplings. Files come
// from the resource folder; what is missing is painted here (16 x 16 on a
// transparent ground). Every answer is kept for the life of the cache, so a
// missing file is looked for once. The files that streaming chunks bring into
// view can be decoded ahead on a worker while the game loads. One cache per
// World; main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/pool/load_ahead.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "world/item_ids.h"
#include "items/item_sprites.h"
#include "planet/rgba_image.h"

class PickupPictures {
public:
    static constexpr int SIZE = 16;
    static constexpr const char* APPLE_FILE = "sprayts/apple.png";
    static constexpr const char* STONE_FILE = "sprayts/rock.png";
    static constexpr const char* GLOW_FILES[2] = {"sprayts/glow_shroom.png", "sprayts/glow_shroom2.png"};
    static constexpr const char* SPROUT_FILES[2] = {"sprayts/potato_sprout1.png", "sprayts/potato_sprout2.png"};
    static constexpr const char* SAPLING_FILE = "sprayts/sapling.png";

    explicit PickupPictures(std::filesystem::path resource_root);

    // Starts decoding on a worker the pictures of what lies on the ground
    // when a chunk first comes into view: apples, stones, wild and glowing
    // mushrooms, potato plants and saplings.
    void load_ahead();

    // A dropped item's picture: its sprite, a block's side tile, the file
    // at `texture_path`, else the meat-on-a-bone picture.
    std::shared_ptr<engine::Texture> drop_picture(ItemId item, const std::string& texture_path);
    // The file at a path (relative to the resource folder), or the generated
    // fallback under that path.
    std::shared_ptr<engine::Texture> get_texture(const std::string& path);
    std::shared_ptr<engine::Texture> apple();
    std::shared_ptr<engine::Texture> stone();
    // The kind's sprite, or the generated mushroom.
    std::shared_ptr<engine::Texture> mushroom(ItemId kind);
    // Variant 0 or 1; null when the file is missing.
    std::shared_ptr<engine::Texture> glow(int variant);
    std::shared_ptr<engine::Texture> potato_sprout(bool ripe);
    std::shared_ptr<engine::Texture> sapling();
    // The item's own sprite (`sprite_of`), null for an item without one: no
    // block tile or stand-in picture.
    std::shared_ptr<engine::Texture> item_sprite(ItemId item) { return _item_sprite(item); }

    // The painted pictures, also used by the tests.
    static engine::Image paint_apple();
    static engine::Image paint_stone();
    static engine::Image paint_mushroom();
    static engine::Image paint_meat_on_bone();
    static engine::Image paint_sprout(bool ripe);

private:
    std::shared_ptr<engine::Texture> _file(const std::string& relative);
    std::shared_ptr<engine::Texture> _item_sprite(ItemId item);
    std::shared_ptr<engine::Texture> _block_side(int block);
    static std::shared_ptr<engine::Texture> _texture(engine::Image image, bool smooth = true);

    std::filesystem::path _root;
    ItemSprites _sprites;
    std::map<std::string, std::shared_ptr<engine::Texture>> _files;    // null: missing
    std::map<std::string, std::shared_ptr<engine::Texture>> _by_path;  // drop textures by path
    std::map<int, std::shared_ptr<engine::Texture>> _items;
    std::map<int, std::shared_ptr<engine::Texture>> _blocks;
    std::map<std::string, std::shared_ptr<engine::Texture>> _painted;
    std::optional<RgbaImage> _atlas;
    engine::LoadAhead<engine::Image> _ahead{[](const std::filesystem::path& p) { return engine::Image::load_png(p); }};
};
