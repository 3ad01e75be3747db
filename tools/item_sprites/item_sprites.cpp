// Paints the item pictures procedurally, the same files on every run:
//   item_sprites [assets_dir]      (default: assets)
// One 32 x 32 RGBA picture with a clear background for every catalogue item
// and every block with a sprite path of its own, written at that path. The
// shape comes from the item's group (an ingot, a tool head on a handle,
// food, planks, a seed, a weapon...), the colour from the catalogue.
// Pictures that another tool paints (the grass tuft is a plant's) are left alone.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/files/user_paths.h"
#include "item_shapes.h"
#include "items/items.h"
#include "sprite_canvas.h"

namespace {

// Paths owned by another painter.
const std::set<std::string> OTHERS = {"sprayts/grass.png"};
// The bag slot's picture, where the HUD looks for it.
constexpr const char* BAG_ICON = "sprayts/backpack_icon.png";

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "assets";
    std::vector<ItemId> ids;
    for (ItemId b = 1; b < ItemIds::BLOCK_COUNT; ++b) ids.push_back(b);
    for (ItemId i : Items::item_ids()) ids.push_back(i);
    std::set<std::string> written;
    int failures = 0;
    for (ItemId item : ids) {
        const std::string rel = Items::sprite_path(item);
        if (rel.empty() || OTHERS.count(rel) || written.count(rel)) continue;
        SpriteCanvas canvas;
        paint(canvas, shape_of(item), colour_of(item), item);
        const std::filesystem::path file = root / engine::path_from_utf8(rel);
        std::filesystem::create_directories(file.parent_path());
        if (!canvas.save(file)) {
            std::fprintf(stderr, "item_sprites: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        written.insert(rel);
    }
    // Not an item: the HUD's bag slot shows this picture.
    {
        SpriteCanvas canvas;
        paint_backpack(canvas);
        const std::filesystem::path file = root / BAG_ICON;
        std::filesystem::create_directories(file.parent_path());
        if (canvas.save(file)) written.insert(BAG_ICON);
        else {
            std::fprintf(stderr, "item_sprites: cannot write %s\n", file.string().c_str());
            ++failures;
        }
    }
    std::printf("item_sprites: %zu pictures under %s\n", written.size(), root.string().c_str());
    return failures ? 1 : 0;
}
