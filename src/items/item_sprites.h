#pragma once
// Item sprites loaded from the resource folder. The first answer for an id is
// kept for the whole run, including "no sprite", so a missing file is looked
// for once. The sapling and the mushroom soup get painted icons when their
// files are missing; every other item without a sprite is drawn by the caller
// (a block by its top atlas tile, an item as a swatch of its colour).
//
// Owned by whoever draws items (one per process is enough); main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/image/image.h"
#include "engine/pool/load_ahead.h"
#include "world/item_ids.h"

class ItemSprites {
public:
    // `resource_root` is the game's resource folder.
    explicit ItemSprites(std::filesystem::path resource_root);

    // The item's image, nullptr for none.
    const engine::PixelImage* sprite_of(ItemId item);
    // Starts decoding these items' files on a worker, for items that will
    // appear in play before anyone opens a panel (the first ask then takes
    // the decoded picture).
    void load_ahead(const std::vector<ItemId>& items);

private:
    std::filesystem::path _file_of(ItemId item) const;  // empty: no sprite file

    std::filesystem::path _root;
    engine::LoadAhead<std::optional<engine::PixelImage>> _ahead{
        [](const std::filesystem::path& path) { return engine::PixelImage::load(path); }};
    std::unordered_map<ItemId, std::unique_ptr<engine::PixelImage>> _cache;
};
