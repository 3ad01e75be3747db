#include "items/item_sprites.h"

#include <string>

#include "engine/files/user_paths.h"
#include "items/item_catalogue.h"
#include "items/item_icons.h"

ItemSprites::ItemSprites(std::filesystem::path resource_root) : _root(std::move(resource_root)) {}

const engine::PixelImage* ItemSprites::sprite_of(ItemId item) {
    if (auto it = _cache.find(item); it != _cache.end()) return it->second.get();
    std::unique_ptr<engine::PixelImage> sprite;
    const std::string relative = ItemCatalogue::sprite_path(item);
    if (!relative.empty()) {
        // The catalogue's names are UTF-8 (one holds a Cyrillic letter).
        if (auto loaded = engine::PixelImage::load(_root / engine::path_from_utf8(relative)))
            sprite = std::make_unique<engine::PixelImage>(std::move(*loaded));
    }
    if (!sprite && item == ItemIds::SAPLING) sprite = std::make_unique<engine::PixelImage>(ItemIcons::paint_sapling());
    if (!sprite && item == ItemIds::MUSHROOM_SOUP)
        sprite = std::make_unique<engine::PixelImage>(ItemIcons::paint_mushroom_soup());
    return _cache.emplace(item, std::move(sprite)).first->second.get();
}
