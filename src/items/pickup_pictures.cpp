/*
 * Finds the picture for each thing that lies in the world and keeps it as a texture. A request
 * tries an item sprite or a file first and, for most things, falls back on a small picture painted
 * in code. Results stay in maps for the life of the object, failed lookups included, so a file
 * that appears later is not noticed. load_ahead() is optional: it starts the decoding early, and
 * _file() and glow() later take the images from it.
 */
#include "items/pickup_pictures.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/rng.h"
#include "items/item_catalogue.h"
#include "planet/block_atlas.h"
#include "planet/vox.h"

namespace {

using engine::Image;

glm::vec4 rgb(double r, double g, double b) { return {float(r), float(g), float(b), 1.0f}; }
// Takes away a share of the colour and leaves the alpha: 0.25 keeps three quarters of each
// channel.
glm::vec4 darker(glm::vec4 c, double by) {
    const float k = float(1.0 - by);
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Starts fully transparent, so the painters set just the pixels they cover.
Image blank() {
    Image img(PickupPictures::SIZE, PickupPictures::SIZE, engine::ImageFormat::RGBA8);
    img.fill(glm::vec4(0.0f));
    return img;
}

}  // namespace

PickupPictures::PickupPictures(std::filesystem::path resource_root)
    : _root(resource_root), _sprites(std::move(resource_root)) {}

void PickupPictures::load_ahead() {
    std::vector<std::filesystem::path> files;
    for (const char* f : {APPLE_FILE, STONE_FILE, GLOW_FILES[0], GLOW_FILES[1], SPROUT_FILES[0], SPROUT_FILES[1],
                          SAPLING_FILE}) {
        std::error_code ec;
        // With an error code the test reports a missing or unreadable path as false instead of
        // throwing, and such files are left out of the list.
        if (std::filesystem::is_regular_file(_root / f, ec)) files.push_back(_root / f);
    }
    _ahead.start(files);
    std::vector<ItemId> wild{ItemIds::MUSHROOM, ItemIds::SAPLING};
    // Walks the ids by number, so the mushroom ids from the first to the last named here must stay
    // consecutive.
    for (ItemId m = ItemIds::MUSH_BOROVIK; m <= ItemIds::MUSH_FALSE_PUFF; ++m) wild.push_back(m);
    _sprites.load_ahead(wild);
}

std::shared_ptr<engine::Texture> PickupPictures::_texture(Image image, bool smooth) {
    engine::TextureOptions o;
    o.filter = smooth ? engine::TextureFilter::Linear : engine::TextureFilter::Nearest;
    // Mipmaps go with the linear filter; a crisp picture has neither.
    o.mipmaps = smooth;
    o.repeat = false;
    return std::make_shared<engine::Texture>(std::move(image), o);
}

// A null result is stored as well, so a missing file costs one look at the disk and callers turn
// to their fallback at once afterwards.
std::shared_ptr<engine::Texture> PickupPictures::_file(const std::string& relative) {
    if (auto it = _files.find(relative); it != _files.end()) return it->second;
    std::shared_ptr<engine::Texture> tex;
    std::error_code ec;
    const std::filesystem::path p = _root / relative;
    // An empty name would point at the resource root itself.
    if (!relative.empty() && std::filesystem::is_regular_file(p, ec)) {
        Image img = _ahead.take(p);
        if (!img.empty()) tex = _texture(std::move(img));
    }
    return _files.emplace(relative, tex).first->second;
}

std::shared_ptr<engine::Texture> PickupPictures::_item_sprite(ItemId item) {
    if (auto it = _items.find(item); it != _items.end()) return it->second;
    std::shared_ptr<engine::Texture> tex;
    if (const engine::PixelImage* px = _sprites.sprite_of(item); px && !px->empty())
        tex = _texture(Image::from_rgba8(px->width(), px->height(), px->bytes()));
    // An item without a sprite is remembered as null, which sends each later request on to the
    // caller's fallback.
    return _items.emplace(item, tex).first->second;
}

std::shared_ptr<engine::Texture> PickupPictures::_block_side(int block) {
    if (auto it = _blocks.find(block); it != _blocks.end()) return it->second;
    // The atlas is built on the first request for a block and kept, as later blocks are cut from
    // it too.
    if (!_atlas) _atlas = BlockAtlas::build();
    const glm::ivec2 tc = Vox::tile_coords(Vox::tiles(block)[2]);
    Image img = blank();
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // The tile's column and row times SIZE give its corner in the atlas: a tile at column
            // 3, row 1 starts at pixel (3 * SIZE, SIZE). Bytes become 0 to 1 by the division.
            const glm::u8vec4 p = _atlas->pixel(tc.x * SIZE + x, tc.y * SIZE + y);
            img.set_pixel(x, y, glm::vec4(p) / 255.0f);
        }
    return _blocks.emplace(block, _texture(std::move(img))).first->second;
}

// Never returns null: the painted meat stands in for a file that can't be had. It is stored in a
// map apart from _files, where the same path stays null for callers with other fallbacks.
std::shared_ptr<engine::Texture> PickupPictures::get_texture(const std::string& path) {
    if (auto it = _by_path.find(path); it != _by_path.end()) return it->second;
    std::shared_ptr<engine::Texture> tex = _file(path);
    if (!tex) tex = _texture(paint_meat_on_bone());
    return _by_path.emplace(path, tex).first->second;
}

// The item's own sprite wins; a block without a texture path then shows its side, and everything
// else goes by the path.
std::shared_ptr<engine::Texture> PickupPictures::drop_picture(ItemId item, const std::string& texture_path) {
    if (auto tex = _item_sprite(item)) return tex;
    if (ItemCatalogue::is_block(item) && item > 0 && texture_path.empty()) return _block_side(item);
    return get_texture(texture_path);
}

std::shared_ptr<engine::Texture> PickupPictures::apple() {
    if (auto tex = _file(APPLE_FILE)) return tex;
    // The lookup creates an empty entry on first use, which the next line fills once.
    auto& p = _painted["apple"];
    if (!p) p = _texture(paint_apple());
    return p;
}

std::shared_ptr<engine::Texture> PickupPictures::stone() {
    if (auto tex = _file(STONE_FILE)) return tex;
    auto& p = _painted["stone"];
    if (!p) p = _texture(paint_stone());
    return p;
}

std::shared_ptr<engine::Texture> PickupPictures::mushroom(ItemId kind) {
    if (auto tex = _item_sprite(kind)) return tex;
    // Kinds without a sprite share this one painted mushroom.
    auto& p = _painted["mushroom"];
    if (!p) p = _texture(paint_mushroom());
    return p;
}

std::shared_ptr<engine::Texture> PickupPictures::glow(int variant) {
    // Variants other than 1 take the first file, so the index stays in range.
    const std::string path = GLOW_FILES[variant == 1 ? 1 : 0];
    if (auto it = _files.find(path); it != _files.end()) return it->second;
    // They shine by themselves and keep their pixels crisp.
    std::shared_ptr<engine::Texture> tex;
    std::error_code ec;
    if (std::filesystem::is_regular_file(_root / path, ec)) {
        Image img = _ahead.take(_root / path);
        if (!img.empty()) tex = _texture(std::move(img), false);
    }
    // Shares the map with _file(), so these paths must not be asked for there first, or the smooth
    // texture would be kept. There is no painted fallback: the result may be null, and the cluster
    // is then shown by its light alone.
    return _files.emplace(path, tex).first->second;
}

std::shared_ptr<engine::Texture> PickupPictures::potato_sprout(bool ripe) {
    if (auto tex = _file(SPROUT_FILES[ripe ? 1 : 0])) return tex;
    // Ripe and young bushes need separate keys, or the first one painted would serve for both.
    auto& p = _painted[ripe ? "sprout_ripe" : "sprout"];
    if (!p) p = _texture(paint_sprout(ripe));
    return p;
}

std::shared_ptr<engine::Texture> PickupPictures::sapling() {
    if (auto tex = _file(SAPLING_FILE)) return tex;
    // Null when the item has no sprite either.
    return _item_sprite(ItemIds::SAPLING);  // the painted sapling icon
}

Image PickupPictures::paint_apple() {
    Image img = blank();
    const glm::vec4 body = rgb(0.8, 0.1, 0.1), lit = rgb(0.95, 0.45, 0.35), shade = rgb(0.55, 0.05, 0.06);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x - 7.5, dy = y - 8.5;
            // The factor 0.92 makes the disc slightly taller than wide: about 6.57 pixels from
            // centre to top against 6.3 to the side.
            if (std::sqrt(dx * dx + dy * dy * 0.92) >= 6.3) continue;
            glm::vec4 c = body;
            // The light patch is tested first and so wins over the shade, which takes columns from
            // 11 on and rows from 13 on.
            if (x < 6 && y > 6 && y < 12)
                c = lit;
            else if (dx > 3.0 || dy > 4.0)
                c = shade;
            img.set_pixel(x, y, c);
        }
    // Stalk and leaf are painted after the body, so they lie on top of it.
    img.set_pixel(8, 1, rgb(0.4, 0.26, 0.12));
    img.set_pixel(8, 2, rgb(0.4, 0.26, 0.12));
    img.set_pixel(10, 1, rgb(0.3, 0.62, 0.24));
    img.set_pixel(11, 2, rgb(0.3, 0.62, 0.24));
    return img;
}

Image PickupPictures::paint_stone() {
    Image img = blank();
    // The fixed seed paints the same stone on each run.
    engine::Rng rng(4242);
    const glm::vec4 body = rgb(0.52, 0.52, 0.54), lit = rgb(0.72, 0.72, 0.74), dark = rgb(0.34, 0.34, 0.36),
                    edge = rgb(0.12, 0.12, 0.13);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x - 7.5, dy = y - 8.0;
            const double r = std::sqrt(dx * dx * 1.15 + dy * dy * 1.6);
            // Drawn for each pixel, even those then skipped. The speckle below is drawn only for
            // pixels that are kept, so changing the outline also shifts the grain of all that
            // follows.
            const double wobble = rng.randf_range(-0.35, 0.35);
            if (r > 6.6 + wobble) continue;
            glm::vec4 c = body;
            // Rows count downwards, so the light falls on the lower left: pixel (4, 9) has dx =
            // -3.5 and dy = 1, which gives -4.5.
            if (dx - dy < -2.0)
                c = lit;
            else if (dx - dy > 2.5)
                c = dark;
            if (rng.randf() < 0.18) c = darker(c, 0.12);
            // The rim comes last and covers light, shade and speckles; the same wobble moves both
            // its borders, so it stays 0.9 wide.
            if (r > 5.7 + wobble) c = edge;
            img.set_pixel(x, y, c);
        }
    return img;
}

Image PickupPictures::paint_mushroom() {
    Image img = blank();
    const glm::vec4 stem = rgb(0.92, 0.9, 0.82), cap = rgb(0.86, 0.8, 0.7);
    for (int y = 9; y <= 14; ++y)
        for (int x = 6; x <= 9; ++x) img.set_pixel(x, y, x == 9 ? darker(stem, 0.12) : stem);
    for (int y = 3; y <= 9; ++y) {
        // Half the cap's width by row: 2 at row 3 (columns 6 to 9), 7 at row 8 (columns 1 to 14)
        // and 6 again at row 9, where the cap covers the top of the stem.
        const int w = 7 - std::abs(y - 8);
        for (int x = 8 - w; x <= 7 + w; ++x) img.set_pixel(x, y, x >= 8 ? darker(cap, 0.25) : cap);
    }
    return img;
}

Image PickupPictures::paint_meat_on_bone() {
    Image img = blank();
    for (int y = 4; y <= 13; ++y)
        for (int x = 3; x <= 12; ++x) {
            const double dx = x - 7.5, dy = y - 9.0;
            // An ellipse a little wider than high: within the scanned square it fills columns 4 to
            // 11 and rows 6 to 12.
            if (dx * dx * 1.1 + dy * dy * 1.4 > 22.0) continue;
            img.set_pixel(x, y, x < 8 ? rgb(0.86, 0.58, 0.52) : rgb(0.68, 0.40, 0.36));
        }
    const glm::vec4 bone = rgb(0.94, 0.92, 0.86);
    for (int k = 2; k <= 6; ++k) {
        // Whole-number division makes the bone rise in steps: row 5 at k = 2, row 4 for k = 3 to 5
        // and row 3 at k = 6, with a darker row beneath.
        img.set_pixel(k, 5 - k / 3, bone);
        img.set_pixel(k, 6 - k / 3, darker(bone, 0.15));
    }
    return img;
}

Image PickupPictures::paint_sprout(bool ripe) {
    // A potato bush: a few stems with leaf pairs; the ripe one is fuller,
    // its leaves darker, with pale flowers on top.
    Image img = blank();
    const glm::vec4 stem = rgb(0.28, 0.46, 0.18);
    const glm::vec4 leaf = ripe ? rgb(0.22, 0.5, 0.16) : rgb(0.36, 0.66, 0.24);
    const glm::vec4 lit = ripe ? rgb(0.34, 0.62, 0.22) : rgb(0.5, 0.78, 0.34);
    const int top = ripe ? 3 : 7;
    for (int x : {5, 8, 11})
        for (int y = top + (x == 8 ? 0 : 2); y <= 15; ++y) img.set_pixel(x, y, stem);
    // Leaf pairs come every second row, six on a ripe bush (rows 4 to 14) and four on a young one
    // (8 to 14).
    for (int y = top + 1; y <= 14; y += 2)
        for (int x : {5, 8, 11}) {
            img.set_pixel(x - 1, y, leaf);
            img.set_pixel(x + 1, y, lit);
            // The outer leaves sit one row lower, so those of neighbouring stems, three columns
            // apart, interlock without covering each other. The lowest reach row 15, and the
            // columns run from 3 to 13.
            img.set_pixel(x - 2, y + 1, leaf);
            img.set_pixel(x + 2, y + 1, lit);
        }
    if (ripe)
        for (int x : {4, 8, 12}) {
            // Flowers stand one row above the middle stem, at row 2, each a pale pixel with a
            // yellowish one to its right.
            img.set_pixel(x, top - 1, rgb(0.95, 0.92, 0.98));
            img.set_pixel(x + 1, top - 1, rgb(0.9, 0.85, 0.6));
        }
    return img;
}
