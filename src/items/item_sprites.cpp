/*
 * Turns an item id into a picture: the catalogue gives the path, the loader gives the decoded
 * file, and the cache keeps the outcome. Calling load_ahead before sprite_of is optional.
 */
#include "items/item_sprites.h"

#include <string>

#include "engine/files/user_paths.h"
#include "items/item_catalogue.h"
#include "items/item_icons.h"

ItemSprites::ItemSprites(std::filesystem::path resource_root) : _root(std::move(resource_root)) {}

std::filesystem::path ItemSprites::_file_of(ItemId item) const {
    const std::string relative = ItemCatalogue::sprite_path(item);
    // The catalogue's names are UTF-8 (one holds a Cyrillic letter).
    return relative.empty() ? std::filesystem::path() : _root / engine::path_from_utf8(relative);
}

void ItemSprites::load_ahead(const std::vector<ItemId>& items) {
    std::vector<std::filesystem::path> files;
    // Ids already answered are skipped, since sprite_of would never take their files again.
    for (ItemId item : items)
        if (!_cache.count(item))
            if (std::filesystem::path file = _file_of(item); !file.empty()) files.push_back(std::move(file));
    _ahead.start(files);
}

const engine::PixelImage* ItemSprites::sprite_of(ItemId item) {
    if (auto it = _cache.find(item); it != _cache.end()) return it->second.get();
    std::unique_ptr<engine::PixelImage> sprite;
    if (const std::filesystem::path file = _file_of(item); !file.empty())
        if (auto loaded = _ahead.take(file)) sprite = std::make_unique<engine::PixelImage>(std::move(*loaded));
    if (!sprite && item == ItemIds::SAPLING) sprite = std::make_unique<engine::PixelImage>(ItemIcons::paint_sapling());
    if (!sprite && item == ItemIds::MUSHROOM_SOUP)
        sprite = std::make_unique<engine::PixelImage>(ItemIcons::paint_mushroom_soup());
    // A null sprite is stored too, which is how a miss is remembered. The images live behind
    // unique_ptr, so returned pointers survive a rehash of the map.
    return _cache.emplace(item, std::move(sprite)).first->second.get();
}
