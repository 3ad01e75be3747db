/*
 * Checks the item catalogue as one set of static lookups over block ids, item ids and group ids,
 * then the storage arithmetic built on them. Names, sprite paths, colours and groups are compared
 * with literal values, and whole id ranges are swept so that a stray or lost entry changes a
 * count. The later tests go from stack size to cells, from cells to free room, and back to single
 * stacks; the round trip ties these together, so a change to stack sizes reaches several tests at
 * once.
 */
#include "items/item_catalogue.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

TEST(ItemCatalogue, names_blocks_items_and_unknown_ids) {
    struct Case {
        ItemId id;
        std::string_view name;
    };
    // The last six ids lie in gaps, below zero or beyond the table; each must give the unknown
    // name rather than read outside it.
    const Case cases[] = {
        {0, "Воздух"},
        {Vox::LOG_I, "Бревно"},
        {Vox::SPRUCE_PLANKS, "Еловые доски"},
        {Items::SHARP_STONE, "Острый камень"},
        {Items::STICK, "Палки"},
        {Items::COOKED_CHICKEN, "Жареная курица"},
        {Items::MUSH_FALSE_OPENOK, "Ложноопёнок серно-жёлтый"},
        {Items::CHICKEN_POTATO_MUSH, "Жареная курица с картошкой и грибами"},
        {Items::SABER_GREEN, "Лазерный меч (зелёный)"},
        {Items::ANY_PLANKS, "Доски (любые)"},
        {Items::BOILED_EGG, "Варёное яйцо"},
        {Items::GRASS_TUFT, "Трава"},
        {105, "Неизвестно"},
        {43, "Неизвестно"},
        {99, "Неизвестно"},
        {276, "Неизвестно"},
        {-1, "Неизвестно"},
        {1 << 30, "Неизвестно"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Items::name_of(c.id), c.name);
    }
}

TEST(ItemCatalogue, names_exactly_the_ids_it_defines) {
    // The gaps in 100..275 name nothing; everything else does.
    const std::vector<ItemId> gaps = {105, 106, 107, 108, 109, 114, 115, 116, 117, 118, 119, 122, 123, 124,
                                      125, 126, 127, 128, 129, 136, 137, 138, 139, 148, 149, 153, 154, 155};
    int named = 0;
    for (ItemId id = -5; id < 300; ++id) {
        const bool has_name = Items::name_of(id) != Items::UNKNOWN_NAME;
        // Air has a block name but is never an item.
        EXPECT_EQ(has_name && id != Vox::AIR, Items::is_known(id)) << id;
        // Ids 276..299 are counted too, so a name past the end of the range would raise the total.
        if (id >= 100 && has_name) ++named;
        const bool gap = std::find(gaps.begin(), gaps.end(), id) != gaps.end();
        if (id >= 100 && id < 276) {
            EXPECT_EQ(has_name, !gap) << id;
        }
    }
    // 100..275 holds 176 ids, and 28 of them are gaps, which leaves 148.
    EXPECT_EQ(named, 148);
    EXPECT_EQ(Items::item_ids().size(), 148u);
}

TEST(ItemCatalogue, sprite_paths) {
    EXPECT_EQ(Items::sprite_path(Items::STICK), "sprayts/stick.png");
    EXPECT_EQ(Items::sprite_path(Items::CONDUIT), "texture/conduit.png");
    EXPECT_EQ(Items::sprite_path(Items::ANY_LOG), "texture/swood.png");
    EXPECT_EQ(Items::sprite_path(Vox::LOG), "texture/swood.png");
    EXPECT_EQ(Items::sprite_path(Vox::PLANKS), "sprayts/boards.png");
    EXPECT_EQ(Items::sprite_path(Vox::TABLE), "sprayts/workbench_icon.png");
    // The second word starts with a Cyrillic с (U+0441, bytes D1 81).
    EXPECT_EQ(Items::sprite_path(Items::COOKED_CHICKEN), "sprayts/baked_\xD1\x81hicken.png");
    // No sprite is an empty path, not an error, and it is the same answer for items without a
    // picture, plain blocks, gaps and negative ids.
    for (ItemId none : {ItemId(Items::RAW_BEEF), ItemId(Items::COOKED_BEEF), ItemId(Items::SOLDERER),
                        ItemId(Items::RADIO), ItemId(Items::HULL_BLUEPRINT), ItemId(Vox::STONE), ItemId(105), -3})
        EXPECT_EQ(Items::sprite_path(none), "") << none;

    int with_sprite = 0;
    for (ItemId id : Items::item_ids())
        if (!Items::sprite_path(id).empty()) ++with_sprite;
    // The five left out are the raw and cooked beef, the solderer, the radio and the blueprint
    // checked above.
    EXPECT_EQ(with_sprite, 148 - 5);
    int blocks_with_sprite = 0;
    for (ItemId b = 0; b < Vox::COUNT; ++b)
        if (!Items::sprite_path(b).empty()) ++blocks_with_sprite;
    EXPECT_EQ(blocks_with_sprite, 11);
}

TEST(ItemCatalogue, colours) {
    // A braced colour cannot stand beside ==, but it can be passed to a glm::vec3 parameter. The
    // comparison is exact, so the catalogue must hold these very floats.
    auto eq = [](glm::vec3 a, glm::vec3 b) { return a == b; };
    EXPECT_TRUE(eq(Items::color_of(Items::SABER_BLUE), {0.35f, 0.75f, 1.0f}));
    EXPECT_TRUE(eq(Items::color_of(Items::SABER_RED), {1.0f, 0.22f, 0.18f}));
    EXPECT_TRUE(eq(Items::color_of(Items::BUCKET_WATER), {0.32f, 0.52f, 0.72f}));
    EXPECT_TRUE(eq(Items::color_of(Items::BUCKET), {0.52f, 0.54f, 0.58f}));
    EXPECT_TRUE(eq(Items::color_of(Items::ANY_LOG), {0.48f, 0.34f, 0.19f}));
    EXPECT_TRUE(eq(Items::color_of(Items::ANY_PLANKS), {0.66f, 0.5f, 0.29f}));
    EXPECT_TRUE(eq(Items::color_of(Items::CHEST), {0.46f, 0.3f, 0.15f}));
    EXPECT_TRUE(eq(Items::color_of(Items::SAFE), {0.34f, 0.36f, 0.4f}));
    EXPECT_TRUE(eq(Items::color_of(Items::BED), {0.74f, 0.22f, 0.22f}));
    // Blocks and unknown ids take the default grey.
    EXPECT_TRUE(eq(Items::color_of(Vox::STONE), {0.7f, 0.7f, 0.7f}));
    EXPECT_TRUE(eq(Items::color_of(-7), {0.7f, 0.7f, 0.7f}));
    // Saber swatches match their blades.
    for (ItemId s : Items::sabers()) EXPECT_TRUE(eq(Items::color_of(s), Items::saber_color(s))) << s;
}

TEST(ItemCatalogue, groups_and_count_in) {
    // The sizes are asserted before members are read by position. The order inside a group is part
    // of what is checked: first, last and indexed members are named.
    ASSERT_EQ(Items::group_of(Items::ANY_MUSHROOM).size(), 10u);
    EXPECT_EQ(Items::group_of(Items::ANY_MUSHROOM).front(), Items::MUSHROOM);
    EXPECT_EQ(Items::group_of(Items::ANY_MUSHROOM).back(), Items::MUSH_SYROEZHKA);
    ASSERT_EQ(Items::group_of(Items::ANY_PLANKS).size(), 4u);
    EXPECT_EQ(Items::group_of(Items::ANY_PLANKS)[0], Vox::PLANKS);
    EXPECT_EQ(Items::group_of(Items::ANY_LOG)[3], Vox::SPRUCE_LOG);
    EXPECT_EQ(Items::group_of(Items::ANY_FISH)[1], Items::FISH_PERCH);
    EXPECT_TRUE(Items::group_of(Items::STICK).empty());

    // A group id counts its members, 3 + 2 = 5. Entries stored under the group id itself do not
    // count, nor do poisonous mushrooms, since neither is a member.
    EXPECT_EQ(Items::count_in({{Vox::PLANKS, 3}, {Vox::BIRCH_PLANKS, 2}}, Items::ANY_PLANKS), 5);
    EXPECT_EQ(Items::count_in({{Items::ANY_PLANKS, 4}}, Items::ANY_PLANKS), 0);
    EXPECT_EQ(Items::count_in({{Items::MUSH_POGANKA, 5}}, Items::ANY_MUSHROOM), 0);
    EXPECT_EQ(Items::count_in({{Items::STICK, 7}}, Items::STICK), 7);
    EXPECT_EQ(Items::count_in({}, Items::STICK), 0);
}

TEST(ItemCatalogue, stacks_and_single_slots) {
    struct Case {
        ItemId item;
        bool chest;
        int stack;
    };
    // A chest raises the stick's stack from 60 to 100 but leaves single-slot things at 1. Filling
    // a bucket takes it from 60 a stack to 1.
    const Case cases[] = {
        {Items::PICK_IRON, true, 1},   {Items::HAZMAT, false, 60},      {Items::STICK, true, 100},
        {Items::BUCKET, false, 60},    {Items::BUCKET_WATER, false, 1}, {Items::RIFLE, true, 1},
        {Items::FLASHLIGHT, false, 1}, {Items::FUR_COAT, true, 1},      {Items::CHITIN_ARMOR, false, 1},
        {Items::SABER_RED, false, 1},  {Items::HOE, false, 60},         {Vox::STONE, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Items::name_of(c.item));
        EXPECT_EQ(Items::stack_of(c.item, c.chest), c.stack);
    }
    EXPECT_EQ(Items::cells_of(Items::SAFE), 15);
    EXPECT_EQ(Items::cells_of(Items::CHEST), 98);
    // An id that is no container gets the same 98 cells as the chest.
    EXPECT_EQ(Items::cells_of(12345), 98);
}

TEST(ItemCatalogue, cell_arithmetic) {
    // Cells round up: 61 sticks need a second cell, 60 fill one exactly, and zero or negative
    // counts need none.
    EXPECT_EQ(Items::cells_for(Items::STICK, 61), 2);
    EXPECT_EQ(Items::cells_for(Items::STICK, 60), 1);
    EXPECT_EQ(Items::cells_for(Items::STICK, 0), 0);
    EXPECT_EQ(Items::cells_for(Items::STICK, -4), 0);
    EXPECT_EQ(Items::cells_for(Items::PICK_IRON, 3, true), 3);
    // Rounding up as (n + 59) / 60 would overflow int here. INT_MAX leaves a remainder of 7 when
    // divided by 60, so the answer is the quotient plus one.
    EXPECT_EQ(Items::cells_for(Items::STICK, INT_MAX), INT_MAX / 60 + 1);
    // 120 sticks take two cells at 60 a stack and still two at 100, and each pick takes its own,
    // so bag and chest both come to 5.
    EXPECT_EQ(Items::cells_used({{Items::STICK, 120}, {Items::PICK_IRON, 3}}), 5);
    EXPECT_EQ(Items::cells_used({{Items::STICK, 120}, {Items::PICK_IRON, 3}}, true), 5);
    EXPECT_EQ(Items::cells_used({}), 0);
}

TEST(ItemCatalogue, room_for) {
    struct Case {
        Inventory contents;
        ItemId item;
        int cells;
        bool chest;
        int room;
    };
    // Room is the rest of the item's partly filled cell plus the free cells: 70 sticks in 2 cells
    // leave 120 - 70 = 50, and a third cell adds 60. In the over-full row, 2 + 10 cells are used
    // out of 5, yet the 50 remain. Zero or negative cells give no room, and a product too large
    // for int is capped at INT_MAX.
    const Case cases[] = {
        {{{Items::STICK, 70}}, Items::STICK, 2, false, 50},
        {{{Items::STICK, 70}}, Items::STICK, 3, false, 110},
        {{}, Items::PICK_IRON, 49, false, 49},
        // Over-full: only the partly filled cell's rest.
        {{{Items::STICK, 70}, {Vox::COBBLE, 600}}, Items::STICK, 5, false, 50},
        {{{Items::STICK, 60}}, Items::STICK, 1, false, 0},
        {{{Items::STICK, 130}}, Items::STICK, 98, true, 98 * 100 - 130},
        {{}, Items::STICK, 0, false, 0},
        {{}, Items::STICK, -3, false, 0},
        {{}, Items::STICK, INT_MAX, true, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " cells " << c.cells);
        EXPECT_EQ(Items::room_for(c.contents, c.item, c.cells, c.chest), c.room);
    }
}

TEST(ItemCatalogue, room_for_and_stacks_of_round_trip) {
    // Filling a bag exactly to its room leaves no room and exactly its cells used.
    const Inventory start = {{Items::STICK, 70}, {Items::PICK_IRON, 2}, {Vox::COBBLE, 5}};
    for (ItemId item : {ItemId(Items::STICK), ItemId(Items::PICK_IRON), ItemId(Vox::COBBLE), ItemId(Items::APPLE)}) {
        for (bool chest : {false, true}) {
            Inventory inv = start;
            // In the bag the start takes 2 + 2 + 1 = 5 cells, so sticks have room for 50 in their
            // open cell plus 60 for each cell left. As a chest the 70 sticks need one cell, and
            // the start takes 4.
            const int room = Items::room_for(inv, item, Items::BAG_CELLS, chest);
            Contents::add(inv, item, room);
            EXPECT_EQ(Items::room_for(inv, item, Items::BAG_CELLS, chest), 0) << item;
            EXPECT_EQ(Items::cells_used(inv, chest), Items::BAG_CELLS) << item;
            std::vector<ItemId> order;
            // The order must name every id held, because stacks_of leaves out the others and the
            // sum below would then fall short.
            for (const auto& [id, n] : inv) order.push_back(id);
            const auto stacks = Items::stacks_of(order, inv, chest);
            // One stack is one cell, so the number of stacks must agree with cells_used above.
            EXPECT_EQ(int(stacks.size()), Items::BAG_CELLS);
            Inventory back;
            for (const ItemStack& s : stacks) {
                EXPECT_GE(s.count, 1);
                EXPECT_LE(s.count, Items::stack_of(s.item, chest));
                Contents::add(back, s.item, s.count);
            }
            // Adding the stacks up again must give the same inventory: splitting neither loses nor
            // invents items.
            EXPECT_EQ(back, inv);
        }
    }
}

TEST(ItemCatalogue, stacks_of) {
    using S = std::vector<ItemStack>;
    const std::vector<ItemId> sticks = {Items::STICK};
    // Full stacks come first and the remainder last: 60 + 60 + 10 in a bag, 100 + 30 in a chest.
    EXPECT_EQ(Items::stacks_of(sticks, {{Items::STICK, 130}}), (S{{Items::STICK, 60}, {Items::STICK, 60}, {Items::STICK, 10}}));
    EXPECT_EQ(Items::stacks_of(sticks, {{Items::STICK, 130}}, true), (S{{Items::STICK, 100}, {Items::STICK, 30}}));
    EXPECT_TRUE(Items::stacks_of({}, {{Items::STICK, 5}}).empty());
    // Order decides; ids the order does not name are left out, absent ones give nothing.
    const std::vector<ItemId> order = {Items::PICK_IRON, Items::APPLE, Items::STICK};
    EXPECT_EQ(Items::stacks_of(order, {{Items::STICK, 2}, {Items::PICK_IRON, 2}, {Vox::DIRT, 9}}),
              (S{{Items::PICK_IRON, 1}, {Items::PICK_IRON, 1}, {Items::STICK, 2}}));
}

}  // namespace
