#pragma once
// The shape of an item's picture by its group, and the painter of each shape.
#include <glm/vec3.hpp>

#include "world/item_ids.h"
#include "sprite_canvas.h"

enum class Shape {
    INGOT, AXE, PICK, SHOVEL, HOE, ROD, GUN, SWORD, PLANK, LOG, STICK, SEED, SPROUT, MUSHROOM, FRUIT, MEAT,
    DISH, BOWL, TUBER, EGG, FISH, PACKET, GEM, LUMP, DEVICE, PANEL, CELL, CHIP, COIL, CRATE, STOVE, POT, PAN,
    BUCKET, DOOR, LADDER, FENCE, BED, TABLE, ROCKET_PART, CAPSULE, SUIT, BOOTS, SHIELD, FANG, BLOB, SHEET,
    CLOTH, WORM, LAMP, TURBINE, BLOCK
};

Shape shape_of(ItemId item);
// The picture's main colour (the catalogue's, or a block's own).
glm::vec3 colour_of(ItemId item);
void paint(SpriteCanvas& c, Shape shape, glm::vec3 colour, ItemId item);
// The bag slot's backpack, light enough to read on the slot's brown.
void paint_backpack(SpriteCanvas& c);
