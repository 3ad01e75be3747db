#pragma once
// ItemCells: how an item looks in a cell of the interface - its sprite, the
// block's atlas tile, or a colour swatch for an item with neither - and the
// cell itself every item grid of the HUD's panels uses. It owns the atlas and
// the sprite textures made so far; the HUD makes one when it builds.
#include <map>
#include <memory>
#include <string_view>

#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "world/item_ids.h"

namespace engine {
class Panel;
class TextureRect;
}  // namespace engine

class ItemSprites;

class ItemCells {
public:
    ItemCells();
    ~ItemCells();
    ItemCells(const ItemCells&) = delete;
    ItemCells& operator=(const ItemCells&) = delete;

    // The atlas and the sprites, read once before the first cell is drawn.
    void load();
    // A square cell of `side` px with an icon, a swatch and a count label.
    engine::Panel* make_cell(engine::Control* parent, float side);
    // The item's picture and its count (shown above one).
    void fill_cell(engine::Control* cell, ItemId item, int count);
    // The picture of `item` (-1: none) on the cell's "Icon" and "Swatch";
    // face 2 is a block's top tile (item cells), 0 its side (the belt).
    void show_icon(engine::Control* cell, ItemId item, int face);

    // The icon every cell draws its picture on, `inset` px inside parent.
    static engine::TextureRect* make_icon(engine::Control* parent, float inset);
    // A named child of a cell as its kind (null when missing).
    template <class T>
    static T* part_of(engine::Control* cell, std::string_view name) {
        return cell ? dynamic_cast<T*>(cell->find_child(name)) : nullptr;
    }

private:
    std::shared_ptr<engine::Texture> _atlas;
    std::unique_ptr<ItemSprites> _sprites;
    std::map<ItemId, std::shared_ptr<engine::Texture>> _sprite_textures;
};
