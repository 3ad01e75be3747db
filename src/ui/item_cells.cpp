/*
 * Builds the cells that item grids are made of and chooses the picture each one shows. load()
 * prepares the atlas and the sprite source that show_icon() draws from. make_cell() gives a cell
 * children named "Icon", "Swatch" and "Count"; show_icon() and fill_cell() find them again by name
 * and type, so a renamed child is silently no longer updated. A cell can be filled again and
 * again, so each pass through show_icon() sets both the icon and the swatch.
 */
#include "ui/item_cells.h"

#include "engine/files/user_paths.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "items/item_sprites.h"
#include "items/items.h"
#include "planet/rgba_image.h"
#include "planet/vox.h"

using engine::Control;

namespace {
constexpr glm::vec4 WATER_TINT{0.62f, 0.82f, 1.0f, 1.0f};
constexpr glm::vec3 NO_COLOUR{0.7f, 0.7f, 0.7f};
}  // namespace

// Constructor and destructor are defined here because the header only declares ItemSprites, and
// the unique_ptr needs the full type to destroy it.
ItemCells::ItemCells() = default;

ItemCells::~ItemCells() = default;

void ItemCells::load() {
    RgbaImage atlas = Vox::build_atlas();
    _atlas = std::make_shared<engine::Texture>(
        engine::Image::from_rgba8(atlas.width, atlas.height, std::move(atlas.rgba)),
        engine::TextureOptions{.filter = engine::TextureFilter::Nearest});
    _sprites = std::make_unique<ItemSprites>(engine::resource_path(""));
}

engine::TextureRect* ItemCells::make_icon(Control* parent, float inset) {
    auto* icon = parent->make_child<engine::TextureRect>("Icon");
    icon->set_full_rect();
    icon->set_offsets(inset, inset, -inset, -inset);
    icon->nearest = true;
    return icon;
}

engine::Panel* ItemCells::make_cell(Control* parent, float side) {
    auto* cell = parent->make_child<engine::Panel>("Cell");
    cell->style = {{0.22f, 0.23f, 0.26f, 0.9f}, {0.45f, 0.46f, 0.5f, 1.0f}, 2.0f};
    cell->min_size = {side, side};
    cell->set_rect({0, 0}, {side, side});
    make_icon(cell, 5);
    auto* swatch = cell->make_child<engine::ColorRect>("Swatch");
    swatch->set_full_rect();
    swatch->set_offsets(10, 10, -10, -10);
    swatch->mouse_filter = engine::MouseFilter::IGNORE;
    swatch->visible = false;
    auto* count = cell->make_child<engine::Label>("Count");
    count->font_size = 13;
    count->outline_px = 4;
    count->outline_color = {0, 0, 0, 0.9f};
    count->set_full_rect();
    count->set_offsets(0, 0, -4, -2);
    count->h_align = engine::HAlign::RIGHT;
    count->v_align = engine::VAlign::BOTTOM;
    return cell;
}

void ItemCells::show_icon(Control* cell, ItemId item, int face) {
    auto* icon = part_of<engine::TextureRect>(cell, "Icon");
    auto* swatch = part_of<engine::ColorRect>(cell, "Swatch");
    if (!icon || !swatch) return;
    // Cells are reused: without this reset the water bucket's tint would stay on the next item.
    icon->set_tint(glm::vec4(1.0f));
    if (item < 0) {
        icon->set_texture(nullptr);
        swatch->visible = false;
        return;
    }
    // A sprite wins over the block tile, even for an item that is also a block. Before load()
    // there are no sprites.
    if (const engine::PixelImage* sprite = _sprites ? _sprites->sprite_of(item) : nullptr) {
        // The first lookup inserts an empty entry and the reference fills it, so later cells with
        // this item share one texture.
        std::shared_ptr<engine::Texture>& tex = _sprite_textures[item];
        if (!tex)
            tex = std::make_shared<engine::Texture>(
                engine::Image::from_rgba8(sprite->width(), sprite->height(), sprite->bytes()),
                engine::TextureOptions{.filter = engine::TextureFilter::Nearest});
        icon->set_texture(tex);
        if (item == Items::BUCKET_WATER) icon->set_tint(WATER_TINT);
        swatch->visible = false;
        return;
    }
    if (item > Vox::AIR && item < Vox::COUNT) {
        // Tile coordinates count whole tiles: column 3, row 1 starts at pixel (3 * TILE_PX,
        // TILE_PX).
        const glm::ivec2 at = Vox::tile_coords(Vox::tile_for(item, face)) * Vox::TILE_PX;
        icon->set_texture(_atlas, engine::Rect2{glm::vec2(at), glm::vec2(float(Vox::TILE_PX))});
        swatch->visible = false;
        return;
    }
    icon->set_texture(nullptr);
    const glm::vec3 c = Items::is_known(item) ? Items::color_of(item) : NO_COLOUR;
    swatch->set_color(glm::vec4(c, 1.0f));
    swatch->visible = true;
}

void ItemCells::fill_cell(Control* cell, ItemId item, int count) {
    show_icon(cell, item, 2);
    if (auto* label = part_of<engine::Label>(cell, "Count"))
        label->set_text(item >= 0 && count > 1 ? std::to_string(count) : std::string());
}
