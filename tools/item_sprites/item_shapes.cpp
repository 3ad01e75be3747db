/*
 * Turns an item id into a small picture built from polygons, ellipses, rectangles and lines on a
 * SpriteCanvas. A caller first asks shape_of for the group and colour_of for the main colour, then
 * passes both to paint along with the id, which paint still needs for details that differ inside
 * one group. Explicit tables are searched before the general Items rules, so a table row wins over
 * a rule. Pieces are drawn back to front, later ones covering earlier ones, and shading and
 * outlining come last. Nothing is kept between calls except constant tables and colours, so the
 * result depends only on the arguments and the catalogue.
 */
#include "item_shapes.h"

#include <array>
#include <cmath>

#include "items/items.h"
#include "planet/vox.h"

namespace {

using I = ItemIds;
using V = glm::dvec2;

// Fixed colours for parts that should look the same whatever the item's own colour is, such as
// handles, metal fittings, screens and crockery.
const glm::vec3 WOOD{0.52f, 0.36f, 0.2f};
const glm::vec3 METAL{0.62f, 0.64f, 0.68f};
const glm::vec3 DARK{0.2f, 0.21f, 0.24f};
const glm::vec3 PLATE_WHITE{0.9f, 0.9f, 0.88f};

// One row that pins an id to a shape. Catalogue items (ItemIds) and blocks (Vox) share the ItemId
// type, so both can stand in the same table. The table is scanned from the top and the first match
// is taken, so a second row for the same id would have no effect.
struct ShapeRow {
    ItemId item;
    Shape shape;
};

// Items whose group the rules below would not guess; the rest go by rule.
constexpr ShapeRow SHAPES[] = {
    {I::STICK, Shape::STICK}, {I::IRON_INGOT, Shape::INGOT}, {I::COPPER_INGOT, Shape::INGOT},
    {I::GOLD_INGOT, Shape::INGOT}, {I::SILICON, Shape::INGOT}, {I::CHARCOAL, Shape::LUMP},
    {I::ACTIVE_CHARCOAL, Shape::LUMP}, {I::SHARP_STONE, Shape::LUMP}, {I::METAL_FRAGMENT, Shape::LUMP},
    {I::CHITIN, Shape::LUMP}, {I::RESIN_PATCH, Shape::LUMP},
    {I::HULL_PLATE, Shape::ROCKET_PART}, {I::ENGINE, Shape::ROCKET_PART}, {I::TANK, Shape::ROCKET_PART},
    {I::NAVCOMP, Shape::DEVICE}, {I::SHIP, Shape::ROCKET_PART}, {I::OBSERVATORY, Shape::ROCKET_PART},
    {I::LAUNCH_PAD, Shape::ROCKET_PART}, {I::POD, Shape::CAPSULE},
    {I::AXE_WOOD, Shape::AXE}, {I::AXE_IRON, Shape::AXE}, {I::PICK_STONE, Shape::PICK}, {I::PICK_IRON, Shape::PICK},
    {I::SHOVEL_WOOD, Shape::SHOVEL}, {I::SHOVEL_IRON, Shape::SHOVEL}, {I::HOE, Shape::HOE},
    {I::FISHING_ROD, Shape::ROD}, {I::SOLDERER, Shape::ROD},
    {I::BLASTER, Shape::GUN}, {I::RIFLE, Shape::GUN}, {I::PLASMA_CUTTER, Shape::GUN},
    {I::SABER_BLUE, Shape::SWORD}, {I::SABER_GREEN, Shape::SWORD}, {I::SABER_RED, Shape::SWORD},
    {I::RAW_CHICKEN, Shape::MEAT}, {I::COOKED_CHICKEN, Shape::MEAT}, {I::RAW_BEEF, Shape::MEAT},
    {I::COOKED_BEEF, Shape::MEAT}, {I::CHICKEN_ROAST, Shape::MEAT},
    {I::APPLE, Shape::FRUIT}, {I::TRAP_NECTAR, Shape::FRUIT},
    {I::POTATO, Shape::TUBER}, {I::COOKED_POTATO, Shape::TUBER},
    {I::EGG, Shape::EGG}, {I::BOILED_EGG, Shape::EGG},
    {I::RATION, Shape::PACKET}, {I::STIM, Shape::PACKET}, {I::REGENERATOR, Shape::PACKET},
    {I::SOUP, Shape::BOWL}, {I::MUSHROOM_SOUP, Shape::BOWL}, {I::CHICKEN_SOUP, Shape::BOWL},
    {I::FISH_SOUP, Shape::BOWL},
    {I::SAPLING, Shape::SPROUT}, {I::GRASS_TUFT, Shape::SPROUT}, {I::LIVING_SEED, Shape::SEED},
    {I::RAW_DIAMOND, Shape::GEM}, {I::DIAMOND, Shape::GEM}, {I::AMBER_HEART, Shape::GEM},
    {I::ARCHITECT_SHARD, Shape::GEM},
    {I::CHIP, Shape::CHIP}, {I::SILICON_WAFER, Shape::CHIP},
    {I::SCANNER, Shape::DEVICE}, {I::PAGER, Shape::DEVICE}, {I::RADIO, Shape::DEVICE},
    {I::CONTROLLER, Shape::DEVICE}, {I::JUNCTION, Shape::DEVICE}, {I::SOCKET, Shape::DEVICE},
    {I::POWER_SWITCH, Shape::DEVICE}, {I::RECYCLER, Shape::DEVICE}, {I::FLASHLIGHT, Shape::ROD},
    {I::SOLAR_PANEL, Shape::PANEL}, {I::BATTERY, Shape::CELL}, {I::ENERGY_CELL, Shape::CELL},
    {I::ENERGY_CELL_EMPTY, Shape::CELL},
    {I::ROPE, Shape::COIL}, {I::COPPER_WIRE, Shape::COIL},
    {I::CHEST, Shape::CRATE}, {I::SAFE, Shape::CRATE}, {I::CONDUIT, Shape::CRATE},
    {I::STOVE, Shape::STOVE}, {I::POT, Shape::POT}, {I::PAN, Shape::PAN},
    {I::BUCKET, Shape::BUCKET}, {I::BUCKET_WATER, Shape::BUCKET},
    {I::DOOR, Shape::DOOR}, {I::LADDER, Shape::LADDER}, {I::STAIRS, Shape::LADDER},
    {I::FENCE, Shape::FENCE}, {I::GATE, Shape::FENCE}, {I::FISH_TRAP, Shape::FENCE},
    {I::BED, Shape::BED}, {I::DINING_TABLE, Shape::TABLE},
    {I::HAZMAT, Shape::SUIT}, {I::CHITIN_ARMOR, Shape::SUIT}, {I::FUR_COAT, Shape::SUIT},
    {I::QUIET_BOOTS, Shape::BOOTS}, {I::KVARRA_SHIELD, Shape::SHIELD},
    {I::HUNTER_FANG, Shape::FANG}, {I::WORM_TOOTH, Shape::FANG}, {I::CHIEF_HORN, Shape::FANG},
    {I::LURKER_GLAND, Shape::BLOB}, {I::BROOD_CORE, Shape::BLOB}, {I::GLOW_TISSUE, Shape::BLOB},
    {I::HULL_BLUEPRINT, Shape::SHEET}, {I::DUNE_SILK, Shape::CLOTH}, {I::WOLF_PELT, Shape::CLOTH},
    {I::WORM, Shape::WORM}, {I::LAMP, Shape::LAMP}, {I::ELECTRIC_LAMP, Shape::LAMP},
    {I::WIND_TURBINE, Shape::TURBINE},
    {I::ANY_PLANKS, Shape::PLANK}, {I::ANY_LOG, Shape::LOG}, {I::ANY_FISH, Shape::FISH},
    {I::ANY_MUSHROOM, Shape::MUSHROOM}, {I::GLOW_SHROOM, Shape::MUSHROOM},
    {Vox::PLANKS, Shape::PLANK}, {Vox::BIRCH_PLANKS, Shape::PLANK}, {Vox::ASPEN_PLANKS, Shape::PLANK},
    {Vox::SPRUCE_PLANKS, Shape::PLANK}, {Vox::LOG, Shape::LOG}, {Vox::BIRCH_LOG, Shape::LOG},
    {Vox::ASPEN_LOG, Shape::LOG}, {Vox::SPRUCE_LOG, Shape::LOG}, {Vox::TABLE, Shape::TABLE},
    {Vox::FURNACE, Shape::STOVE}, {Vox::CUTTER, Shape::DEVICE},
};

// A block's picture colour, used in place of the one Items::color_of gives. A block without a row
// here falls back to that catalogue colour.
struct BlockColour {
    ItemId block;
    glm::vec3 colour;
};
constexpr BlockColour BLOCK_COLOURS[] = {
    {Vox::LOG, {0.45f, 0.31f, 0.17f}},          {Vox::PLANKS, {0.7f, 0.52f, 0.3f}},
    {Vox::BIRCH_LOG, {0.9f, 0.88f, 0.82f}},     {Vox::ASPEN_LOG, {0.66f, 0.68f, 0.6f}},
    {Vox::SPRUCE_LOG, {0.36f, 0.25f, 0.16f}},   {Vox::BIRCH_PLANKS, {0.86f, 0.76f, 0.56f}},
    {Vox::ASPEN_PLANKS, {0.78f, 0.7f, 0.52f}},  {Vox::SPRUCE_PLANKS, {0.55f, 0.38f, 0.22f}},
    {Vox::TABLE, {0.62f, 0.44f, 0.24f}},        {Vox::FURNACE, {0.48f, 0.47f, 0.46f}},
    {Vox::CUTTER, {0.42f, 0.46f, 0.52f}},
};

// The handle from bottom left to the head at the top right.
void handle(SpriteCanvas& c, glm::vec3 wood = WOOD) { c.line({6, 27}, {22, 9}, 3.2, wood); }

// Draws the four tools that share one handle. The handle goes down first so that the head covers
// its upper end near (22, 9). A new tool shape needs a case here as well as in paint's list,
// otherwise the default branch leaves a bare handle.
void paint_tool(SpriteCanvas& c, Shape s, glm::vec3 col, ItemId item) {
    const bool wooden = item == I::AXE_WOOD || item == I::SHOVEL_WOOD;
    handle(c);
    switch (s) {
        case Shape::AXE:
            c.polygon({{17, 5}, {27, 3}, {29, 13}, {21, 12}}, wooden ? col : col);
            c.line({18, 6}, {23, 11}, 2, darker(col, 0.8f));
            break;
        case Shape::PICK:
            c.polygon({{9, 7}, {16, 3}, {24, 4}, {29, 10}, {30, 16}, {25, 9}, {18, 7}}, col);
            break;
        case Shape::SHOVEL:
            c.polygon({{20, 11}, {23, 3}, {29, 4}, {29, 10}, {24, 13}}, col);
            break;
        case Shape::HOE:
            // The blade is two pieces: a short socket around the handle's end and a thick stroke
            // running down and to the right from it, which gives the bent profile that sets it
            // apart from the shovel.
            c.polygon({{20, 6}, {28, 5}, {28, 9}, {22, 10}}, col);
            c.line({21, 10}, {28, 16}, 2.4, col);
            break;
        default: break;
    }
}

// The cap is painted over the top of the stem: its ellipse reaches from y 7 to 21, so only the
// stem's part below that stays visible. The flat strip at y 14 to 16 runs from x 4 to 28, one unit
// past the ellipse on both sides, and makes the brim.
void paint_mushroom(SpriteCanvas& c, glm::vec3 cap, ItemId item) {
    const glm::vec3 stem{0.92f, 0.88f, 0.78f};
    c.rect(13, 15, 19, 27, stem);
    c.ellipse(16, 14, 11, 7, cap);
    c.rect(4, 14, 28, 16, cap);
    // White spots mark the poisonous kinds. MUSH_MUHOMOR is named separately, so it has its spots
    // whatever is_poison_mushroom answers for it.
    if (Items::is_poison_mushroom(item) || item == I::MUSH_MUHOMOR)
        for (auto [x, y] : std::array<std::pair<int, int>, 5>{{{9, 11}, {14, 9}, {20, 10}, {23, 13}, {12, 13}}})
            c.dot(x, y, PLATE_WHITE);
}

// The fish faces left: the eye sits at x 9 and the tail fin widens from (23, 16) to the right
// edge. The fin starts inside the body, whose ellipse ends at x 25, so no gap shows between them.
void paint_fish(SpriteCanvas& c, glm::vec3 col) {
    c.ellipse(15, 16, 10, 6, col);
    c.polygon({{23, 16}, {30, 9}, {30, 23}}, darker(col, 0.8f));
    c.dot(9, 14, DARK);
    c.line({12, 19}, {20, 19}, 1, lighter(col, 0.3f));
}

// A plate seen at a slant with the food on top. The food's ellipse is smaller than the plate's and
// one unit higher, which leaves a white rim, wider at the front.
void paint_dish(SpriteCanvas& c, glm::vec3 col, ItemId item) {
    c.ellipse(16, 20, 14, 8, PLATE_WHITE);
    c.ellipse(16, 19, 10, 5, col);
    // Egg dishes get two yolks in a fixed yellow, independent of the item's colour; other dishes
    // get three morsels in tints of their own colour.
    if (item == I::FRIED_EGGS || item == I::EGGS_MUSHROOMS || item == I::EGGS_POTATO) {
        c.ellipse(12, 18, 3, 2, {1.0f, 0.75f, 0.15f});
        c.ellipse(20, 19, 3, 2, {1.0f, 0.75f, 0.15f});
    } else {
        c.ellipse(12, 18, 3, 2, lighter(col, 0.3f));
        c.ellipse(19, 17, 3, 2, darker(col, 0.8f));
        c.ellipse(17, 21, 2, 1.5, lighter(col, 0.2f));
    }
}

// A box with a screen, two indicator lights and a button. It also serves as the picture for ids
// that no table row or rule in shape_of recognises, so it has to stay generic.
void paint_device(SpriteCanvas& c, glm::vec3 col, ItemId item) {
    c.rect(6, 5, 26, 27, col);
    c.rect(9, 8, 23, 16, DARK);
    // The lit area is one unit smaller than the dark rectangle on each side, which leaves a frame
    // around the screen. Only the recycler's screen is green.
    c.rect(10, 9, 22, 15, item == I::RECYCLER ? glm::vec3{0.4f, 0.9f, 0.5f} : glm::vec3{0.35f, 0.85f, 0.95f});
    c.dot(10, 22, {1.0f, 0.3f, 0.2f});
    c.dot(14, 22, {0.3f, 1.0f, 0.4f});
    c.rect(18, 20, 23, 24, darker(col, 0.7f));
}

}  // namespace

// Picks the shape in order of precedence: table row, mushroom, fish, food, block, and DEVICE for
// whatever is left. The function therefore gives an answer for every id, unknown ones included.
Shape shape_of(ItemId item) {
    // The table comes first so that special blocks escape the general rule: Vox::LOG, for example,
    // returns LOG here and never reaches the is_block test that would make it a plain cube.
    for (const ShapeRow& r : SHAPES)
        if (r.item == item) return r.shape;
    // Mushrooms and fish are tested before food, because an id that also counts as food would
    // otherwise be drawn as a plate of something.
    if (Items::is_edible_mushroom(item) || Items::is_poison_mushroom(item)) return Shape::MUSHROOM;
    if (std::find(Items::group_of(I::ANY_FISH).begin(), Items::group_of(I::ANY_FISH).end(), item) !=
        Items::group_of(I::ANY_FISH).end())
        return Shape::FISH;
    if (Items::is_food(item)) return Shape::DISH;
    if (Items::is_block(item)) return Shape::BLOCK;
    return Shape::DEVICE;
}

// Looks for the block's own colour first and asks the catalogue only when there is no row, so a
// row here changes the picture without touching the catalogue.
glm::vec3 colour_of(ItemId item) {
    for (const BlockColour& b : BLOCK_COLOURS)
        if (b.block == item) return b.colour;
    return Items::color_of(item);
}

// Draws one finished picture. The shape selects the pieces, the colour tints the main ones, and
// the item id only switches details inside a shape, such as the water in a bucket. Coordinates are
// in picture units with y growing downwards, so a small y is near the top.
void paint(SpriteCanvas& c, Shape s, glm::vec3 col, ItemId item) {
    // The switch has no default on purpose of coverage: every Shape has a case, and a compiler
    // that warns about unhandled enumerators can then point out a newly added one.
    switch (s) {
        case Shape::INGOT:
            // The front and top faces share the edge from (9, 12) to (27, 12). Move both polygons
            // together, or a gap opens between them.
            c.polygon({{4, 22}, {9, 12}, {27, 12}, {29, 22}}, col);
            c.polygon({{9, 12}, {12, 8}, {25, 8}, {27, 12}}, lighter(col, 0.3f));
            break;
        case Shape::AXE:
        case Shape::PICK:
        case Shape::SHOVEL:
        case Shape::HOE: paint_tool(c, s, col, item); break;
        case Shape::ROD:
            // The flashlight is a thick tube with a wider head and a yellow lens. The other rods
            // are a thin pole with a line hanging from the tip at (27, 4) and a metal disc near
            // the grip.
            if (item == I::FLASHLIGHT) {
                c.line({8, 24}, {20, 12}, 6, col);
                c.line({20, 12}, {24, 8}, 9, darker(col, 0.8f));
                c.ellipse(25, 7, 3, 3, {1.0f, 0.95f, 0.6f});
            } else {
                c.line({5, 28}, {27, 4}, 2, col);
                c.line({27, 4}, {28, 22}, 1, PLATE_WHITE);
                c.ellipse(10, 23, 3, 3, METAL);
            }
            break;
        case Shape::GUN:
            c.rect(5, 10, 27, 16, col);
            c.rect(5, 10, 27, 12, lighter(col, 0.3f));
            c.polygon({{8, 16}, {14, 16}, {12, 26}, {6, 26}}, DARK);
            c.rect(26, 12, 30, 14, item == I::PLASMA_CUTTER ? glm::vec3{1.0f, 0.5f, 0.8f} : METAL);
            break;
        case Shape::SWORD:
            c.line({8, 24}, {27, 5}, 4, col);
            c.line({9, 23}, {26, 6}, 1.5, lighter(col, 0.7f));
            // The guard crosses the blade's axis at a right angle around (7, 25), which is also
            // where the dark grip begins, so the three parts meet at one point.
            c.line({4, 22}, {10, 28}, 3, METAL);
            c.line({3, 29}, {7, 25}, 3, DARK);
            break;
        case Shape::PLANK:
            // Three boards, 5 units high with gaps of 2: y is 7, 14 and 21, so they cover 7 to 12,
            // 14 to 19 and 21 to 26. The middle one is darker so that the boards read as separate
            // pieces.
            for (int k = 0; k < 3; ++k) {
                const double y = 7 + k * 7;
                c.rect(3, y, 29, y + 5, k == 1 ? darker(col, 0.88f) : col);
                c.line({6, y + 2.5}, {14, y + 2.5}, 0.8, darker(col, 0.75f));
            }
            break;
        case Shape::LOG:
            c.rect(4, 10, 24, 24, col);
            // The cut end is centred on the trunk's right edge, and its vertical radius of 7 is
            // half the trunk's height (10 to 24), so it closes the trunk exactly.
            c.ellipse(24, 17, 5, 7, {0.82f, 0.66f, 0.42f});
            c.ellipse(24, 17, 2.5, 3.5, {0.66f, 0.5f, 0.3f});
            c.line({6, 14}, {20, 14}, 1, darker(col, 0.7f));
            break;
        case Shape::STICK:
            c.line({7, 27}, {24, 5}, 3, col);
            c.line({14, 18}, {10, 12}, 2, col);
            break;
        case Shape::SEED:
            c.ellipse(16, 18, 7, 9, col);
            c.line({16, 9}, {20, 4}, 2, {0.3f, 0.7f, 0.25f});
            break;
        case Shape::SPROUT:
            c.line({16, 28}, {16, 12}, 2, {0.42f, 0.3f, 0.16f});
            c.ellipse(11, 12, 5, 3, col);
            c.ellipse(21, 9, 5, 3, lighter(col, 0.2f));
            c.ellipse(16, 6, 3, 4, col);
            break;
        case Shape::MUSHROOM: paint_mushroom(c, col, item); break;
        case Shape::FRUIT:
            c.ellipse(16, 18, 10, 10, col);
            c.line({16, 8}, {17, 3}, 2, WOOD);
            c.ellipse(21, 5, 4, 2, {0.3f, 0.65f, 0.25f});
            break;
        case Shape::MEAT:
            c.ellipse(13, 14, 9, 8, col);
            c.line({18, 19}, {27, 27}, 3, PLATE_WHITE);
            c.ellipse(28, 27, 2.5, 2.5, PLATE_WHITE);
            break;
        case Shape::DISH: paint_dish(c, col, item); break;
        case Shape::BOWL:
            c.polygon({{3, 14}, {29, 14}, {24, 26}, {8, 26}}, PLATE_WHITE);
            // The contents are centred on the bowl's rim at y 14, and the radius of 13 matches the
            // rim's width from x 3 to 29. The two thin strokes above are steam.
            c.ellipse(16, 14, 13, 3.5, col);
            c.line({12, 10}, {11, 5}, 1, lighter(col, 0.6f));
            c.line({19, 10}, {20, 5}, 1, lighter(col, 0.6f));
            break;
        case Shape::TUBER:
            c.ellipse(16, 17, 11, 8, col);
            c.dot(11, 15, darker(col, 0.6f));
            c.dot(19, 19, darker(col, 0.6f));
            c.dot(21, 14, darker(col, 0.6f));
            break;
        case Shape::EGG: c.ellipse(16, 17, 8, 11, col); break;
        case Shape::FISH: paint_fish(c, col); break;
        case Shape::PACKET:
            c.rect(7, 5, 25, 28, col);
            c.rect(7, 5, 25, 8, darker(col, 0.7f));
            c.rect(11, 13, 21, 20, PLATE_WHITE);
            c.rect(15, 14, 17, 19, {0.85f, 0.2f, 0.2f});
            c.rect(13, 16, 19, 17, {0.85f, 0.2f, 0.2f});
            break;
        case Shape::GEM:
            c.polygon({{16, 4}, {27, 13}, {16, 29}, {5, 13}}, col);
            c.polygon({{16, 4}, {21, 13}, {11, 13}}, lighter(col, 0.5f));
            break;
        case Shape::LUMP:
            c.polygon({{6, 20}, {9, 10}, {17, 6}, {26, 10}, {27, 21}, {19, 27}, {10, 26}}, col);
            c.line({12, 12}, {17, 10}, 1.5, lighter(col, 0.35f));
            break;
        case Shape::DEVICE: paint_device(c, col, item); break;
        case Shape::PANEL:
            c.polygon({{3, 12}, {22, 5}, {29, 19}, {10, 27}}, col);
            // The two dividers join points one third and two thirds along the panel's slanted top
            // and bottom edges. For k = 1 the line runs from about (9.33, 9.67) to (16.33, 24.33);
            // the factor 7 * 19 / 21 is just 19 / 3, the top edge's step in x. The numbers follow
            // the polygon's corners above, so a changed corner means changing them too.
            for (int k = 1; k < 3; ++k) {
                c.line({3 + 7.0 * k * 19 / 21, 12 - 7.0 * k / 3}, {10 + 19.0 * k / 3, 27 - 8.0 * k / 3}, 1,
                       lighter(col, 0.4f));
            }
            c.line({6, 20}, {25, 12}, 1, lighter(col, 0.4f));
            break;
        case Shape::CELL:
            c.rect(9, 7, 23, 28, col);
            c.rect(13, 4, 19, 7, METAL);
            // The window shows the charge: dark for the empty cell, a light tint of the item's
            // colour for the rest.
            c.rect(12, 11, 20, 24, item == I::ENERGY_CELL_EMPTY ? DARK : lighter(col, 0.4f));
            break;
        case Shape::CHIP:
            c.rect(8, 8, 24, 24, item == I::SILICON_WAFER ? col : DARK);
            // Four pins above and four below the body, 4 units apart: their left edges are at x
            // 10, 14, 18 and 22, all within the body's span of 8 to 24.
            for (int k = 0; k < 4; ++k) {
                c.rect(10 + k * 4, 4, 11 + k * 4, 8, METAL);
                c.rect(10 + k * 4, 24, 11 + k * 4, 28, METAL);
            }
            c.rect(12, 12, 20, 20, col);
            break;
        case Shape::COIL:
            c.ellipse(16, 16, 12, 12, col);
            c.ellipse(16, 16, 6, 6, darker(col, 0.7f));
            c.ellipse(16, 16, 3, 3, glm::vec3(0.0f));
            // The loose end starts at (26, 22), about 11.7 units from the centre and so just
            // inside the ring's radius of 12, which keeps it attached.
            c.line({26, 22}, {30, 29}, 2, col);
            break;
        case Shape::CRATE:
            c.rect(4, 8, 28, 27, col);
            c.rect(4, 8, 28, 13, lighter(col, 0.2f));
            if (item == I::SAFE) {
                c.ellipse(16, 19, 4, 4, METAL);
                c.dot(16, 19, DARK);
            } else {
                c.rect(14, 12, 18, 17, {0.85f, 0.72f, 0.3f});
            }
            break;
        case Shape::STOVE:
            c.rect(5, 6, 27, 28, col);
            c.rect(9, 15, 23, 25, DARK);
            // The furnace block glows orange behind its door, while the other stove shows a cold
            // grey one.
            c.rect(11, 17, 21, 23, item == Vox::FURNACE ? glm::vec3{1.0f, 0.55f, 0.15f} : glm::vec3{0.4f, 0.4f, 0.44f});
            c.ellipse(11, 10, 3, 2, DARK);
            c.ellipse(21, 10, 3, 2, DARK);
            break;
        case Shape::POT:
            c.rect(6, 11, 26, 27, col);
            c.rect(4, 9, 28, 12, lighter(col, 0.3f));
            c.rect(1, 13, 6, 15, DARK);
            c.rect(26, 13, 31, 15, DARK);
            break;
        case Shape::PAN:
            c.ellipse(13, 17, 11, 7, col);
            c.ellipse(13, 16, 8, 4.5, lighter(col, 0.15f));
            c.line({23, 16}, {31, 12}, 3, WOOD);
            break;
        case Shape::BUCKET:
            // The body is always METAL, so the item's colour plays no part here; the two buckets
            // differ only by the water ellipse near the rim.
            c.polygon({{7, 10}, {25, 10}, {22, 28}, {10, 28}}, METAL);
            c.line({7, 10}, {16, 3}, 1, DARK);
            c.line({16, 3}, {25, 10}, 1, DARK);
            if (item == I::BUCKET_WATER) c.ellipse(16, 11, 8, 2, {0.3f, 0.55f, 0.9f});
            break;
        case Shape::DOOR:
            c.rect(8, 3, 24, 29, col);
            c.rect(11, 6, 21, 14, darker(col, 0.8f));
            c.rect(11, 17, 21, 26, darker(col, 0.8f));
            c.ellipse(21, 16, 1.5, 1.5, {0.9f, 0.8f, 0.3f});
            break;
        case Shape::LADDER:
            // Stairs are a solid outline with treads at y 22, 15 and 8, each 8 units wide. The
            // ladder has two rails and four rungs filling the space between them, at y 6, 12, 18
            // and 24.
            if (item == I::STAIRS) {
                c.polygon({{4, 28}, {4, 22}, {12, 22}, {12, 15}, {20, 15}, {20, 8}, {28, 8}, {28, 28}}, col);
            } else {
                c.rect(7, 3, 10, 29, col);
                c.rect(22, 3, 25, 29, col);
                for (int k = 0; k < 4; ++k) c.rect(10, 6 + k * 6, 22, 8 + k * 6, lighter(col, 0.15f));
            }
            break;
        case Shape::FENCE:
            // The fish trap is a basket narrowing to the right with four upright bars at x 6, 11,
            // 16 and 21. Fences and gates get three pointed posts, their left edges at x 5, 14 and
            // 23, and the two rails are drawn afterwards so that they pass in front.
            if (item == I::FISH_TRAP) {
                c.polygon({{4, 10}, {26, 13}, {30, 16}, {26, 19}, {4, 22}}, col);
                for (int k = 0; k < 4; ++k) c.line({6.0 + k * 5, 11}, {6.0 + k * 5, 21}, 1, darker(col, 0.65f));
            } else {
                for (int k = 0; k < 3; ++k) c.polygon({{5.0 + k * 9, 28}, {5.0 + k * 9, 7}, {8.0 + k * 9, 4}, {11.0 + k * 9, 7}, {11.0 + k * 9, 28}}, col);
                c.rect(3, 12, 29, 15, darker(col, 0.85f));
                c.rect(3, 21, 29, 24, darker(col, 0.85f));
            }
            break;
        case Shape::BED:
            c.rect(3, 16, 29, 24, WOOD);
            c.rect(3, 12, 29, 18, col);
            c.rect(4, 10, 11, 15, PLATE_WHITE);
            c.rect(3, 24, 5, 28, WOOD);
            c.rect(27, 24, 29, 28, WOOD);
            break;
        case Shape::TABLE:
            c.rect(3, 10, 29, 15, col);
            c.rect(5, 15, 8, 28, darker(col, 0.8f));
            c.rect(24, 15, 27, 28, darker(col, 0.8f));
            // Only the table block carries tools on its top; the dining table stays bare.
            if (item == Vox::TABLE) {
                c.line({10, 9}, {18, 4}, 2, METAL);
                c.rect(19, 6, 25, 10, DARK);
            }
            break;
        case Shape::ROCKET_PART:
            // These items share a group but hardly any geometry, so each has its own branch. The
            // last one draws a whole rocket and takes any id not named above, which among the
            // table's rows is SHIP.
            if (item == I::ENGINE) {
                c.rect(10, 4, 22, 14, col);
                c.polygon({{10, 14}, {22, 14}, {27, 28}, {5, 28}}, darker(col, 0.8f));
                c.rect(8, 26, 24, 29, {1.0f, 0.55f, 0.15f});
            } else if (item == I::TANK) {
                c.rect(9, 7, 23, 26, col);
                // The ellipses sit on the top and bottom edges with a radius of 7, half the body's
                // width, which turns the flat rectangle into a cylinder.
                c.ellipse(16, 7, 7, 3, lighter(col, 0.3f));
                c.ellipse(16, 26, 7, 3, darker(col, 0.8f));
            } else if (item == I::HULL_PLATE) {
                c.polygon({{4, 8}, {28, 5}, {28, 25}, {4, 28}}, col);
                for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{7, 10}, {25, 8}, {25, 22}, {7, 25}}})
                    c.dot(x, y, DARK);
            } else if (item == I::LAUNCH_PAD) {
                c.rect(2, 22, 30, 28, col);
                c.rect(6, 18, 26, 22, lighter(col, 0.2f));
                c.polygon({{16, 3}, {20, 10}, {20, 18}, {12, 18}, {12, 10}}, PLATE_WHITE);
            } else if (item == I::OBSERVATORY) {
                c.rect(6, 16, 26, 28, col);
                c.ellipse(16, 16, 10, 8, lighter(col, 0.2f));
                c.line({16, 14}, {26, 5}, 3, DARK);
            } else {
                c.polygon({{16, 2}, {22, 10}, {22, 24}, {10, 24}, {10, 10}}, col);
                c.polygon({{10, 18}, {5, 28}, {10, 26}}, {0.85f, 0.25f, 0.2f});
                c.polygon({{22, 18}, {27, 28}, {22, 26}}, {0.85f, 0.25f, 0.2f});
                c.ellipse(16, 12, 3, 3, {0.35f, 0.6f, 0.9f});
            }
            break;
        case Shape::CAPSULE:
            c.ellipse(16, 17, 13, 9, col);
            c.ellipse(16, 14, 8, 4, {0.35f, 0.75f, 0.95f});
            c.rect(5, 24, 27, 27, DARK);
            break;
        case Shape::SUIT:
            c.polygon({{9, 4}, {23, 4}, {29, 12}, {25, 15}, {24, 29}, {8, 29}, {7, 15}, {3, 12}}, col);
            c.rect(14, 4, 18, 29, darker(col, 0.8f));
            break;
        case Shape::BOOTS:
            c.polygon({{5, 6}, {12, 6}, {12, 20}, {20, 22}, {20, 28}, {5, 28}}, col);
            // The second boot overlaps the first and is painted later in a lighter tint, so it
            // stands in front and the two stay distinguishable.
            c.polygon({{15, 4}, {22, 4}, {22, 18}, {29, 20}, {29, 26}, {15, 26}}, lighter(col, 0.15f));
            break;
        case Shape::SHIELD:
            c.polygon({{4, 5}, {28, 5}, {27, 18}, {16, 29}, {5, 18}}, col);
            // The ribs draw together towards the point, because they are 6 units apart at the top
            // but only 4 at the bottom: the first runs from x 6 to 8, the last from x 24 to 20.
            for (int k = 0; k < 4; ++k) c.line({6.0 + k * 6, 6}, {8.0 + k * 4, 22}, 1, darker(col, 0.7f));
            break;
        case Shape::FANG: c.polygon({{6, 4}, {18, 6}, {26, 22}, {24, 29}, {14, 16}}, col); break;
        case Shape::BLOB:
            c.ellipse(16, 17, 11, 10, col);
            c.ellipse(12, 13, 4, 3, lighter(col, 0.5f));
            break;
        case Shape::SHEET:
            c.rect(5, 4, 27, 28, col);
            c.line({8, 10}, {24, 10}, 1, PLATE_WHITE);
            c.rect(10, 14, 22, 24, lighter(col, 0.25f));
            c.line({10, 14}, {22, 24}, 1, PLATE_WHITE);
            break;
        case Shape::CLOTH:
            c.polygon({{4, 8}, {27, 4}, {29, 24}, {6, 28}}, col);
            c.line({6, 12}, {26, 9}, 1, darker(col, 0.8f));
            c.line({7, 20}, {27, 17}, 1, darker(col, 0.8f));
            break;
        case Shape::WORM:
            c.line({5, 22}, {11, 14}, 3, col);
            c.line({11, 14}, {18, 20}, 3, col);
            c.line({18, 20}, {26, 11}, 3, col);
            c.dot(26, 10, DARK);
            break;
        case Shape::LAMP:
            // The electric lamp is a round bulb on a metal base; the other is a metal lantern with
            // a flame-coloured centre and a carrying handle.
            if (item == I::ELECTRIC_LAMP) {
                c.ellipse(16, 13, 9, 9, col);
                c.rect(12, 21, 20, 27, METAL);
            } else {
                c.rect(10, 8, 22, 26, METAL);
                c.ellipse(16, 17, 5, 7, col);
                c.line({10, 8}, {16, 3}, 1, DARK);
                c.line({16, 3}, {22, 8}, 1, DARK);
            }
            break;
        case Shape::TURBINE:
            c.rect(15, 12, 17, 30, METAL);
            // Three blades start from the same hub point (16, 11), and the hub is painted last to
            // cover their joined ends.
            c.line({16, 11}, {16, 2}, 2.5, col);
            c.line({16, 11}, {25, 16}, 2.5, col);
            c.line({16, 11}, {7, 16}, 2.5, col);
            c.ellipse(16, 11, 2, 2, DARK);
            break;
        case Shape::BLOCK:
            // A cube seen from above one corner. All three faces meet at (16, 16), and light top,
            // plain left and dark right side make it look solid, as if lit from the upper left.
            c.polygon({{16, 4}, {28, 10}, {16, 16}, {4, 10}}, lighter(col, 0.25f));
            c.polygon({{4, 10}, {16, 16}, {16, 29}, {4, 23}}, col);
            c.polygon({{16, 16}, {28, 10}, {28, 23}, {16, 29}}, darker(col, 0.75f));
            break;
    }
    // Each case leaves by break rather than return, so every shape passes through these two steps.
    // They come after all the pieces so that they work on the complete picture and not on single
    // parts.
    c.shade();
    c.outline();
}

// Draws the bag picture, which belongs to no item id and therefore takes no shape or colour. Since
// it does not go through paint, it has to call shade and outline itself. The carry loop is drawn
// first so that the bag covers its lower ends, which reach y 7 while the bag starts at y 6.
void paint_backpack(SpriteCanvas& c) {
    const glm::vec3 canvas{0.78f, 0.62f, 0.36f};
    const glm::vec3 strap = darker(canvas, 0.55f);
    c.line({11, 7}, {12, 3}, 2, strap);  // carry loop
    c.line({12, 3}, {20, 3}, 2, strap);
    c.line({20, 3}, {21, 7}, 2, strap);
    c.polygon({{7, 10}, {10, 6}, {22, 6}, {25, 10}, {26, 28}, {6, 28}}, canvas);
    c.polygon({{7, 10}, {10, 6}, {22, 6}, {25, 10}, {25, 15}, {7, 15}}, darker(canvas, 0.82f));  // flap
    c.rect(10, 18, 22, 26, lighter(canvas, 0.2f));  // front pocket
    c.rect(10, 18, 22, 19, darker(canvas, 0.75f));
    // The buckle spans y 13 to 17 and so straddles the flap's lower edge at y 15, which makes it
    // look like the fastener. The dark centre leaves a metal ring one unit wide.
    c.rect(14, 13, 18, 17, METAL);  // buckle
    c.rect(15, 14, 17, 16, DARK);
    c.shade();
    c.outline();
}
