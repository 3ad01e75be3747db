/*
 * Answers what an item id means and how many cells a pile of items fills, from tables fixed at
 * compile time. Ids below BLOCK_COUNT are blocks, named by Vox; catalogue ids go through ROW_INDEX
 * to a row of ITEM_ROWS. A row out of order, or one that does not match the declared count, stops
 * the build. The cell arithmetic rests on stack_of: cells_for rounds one kind up to whole cells,
 * cells_used adds the kinds up, and room_for and stacks_of build on the same stack size. Nothing
 * here changes state, so calls need no order.
 */
#include "items/item_catalogue.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "items/gear_rules.h"
#include "items/tool_rules.h"
#include "planet/vox.h"

namespace {

using I = ItemIds;

// One catalogue entry. Its string views point at literals, so a name handed out by name_of stays
// valid for the whole run.
struct ItemRow {
    ItemId id;
    std::string_view name;
    // Relative to the resource folder's "sprayts/" unless it names a folder
    // of its own ("texture/..."); "" for no sprite.
    std::string_view sprite;
    // The swatch colour for items drawn without a sprite, such as RAW_BEEF; each channel runs from
    // 0 to 1.
    glm::vec3 color;
};

// The catalogue, ascending by id.
constexpr ItemRow ITEM_ROWS[] = {
    {I::STICK, "Палки", "stick.png", {0.55f, 0.4f, 0.22f}},
    {I::IRON_INGOT, "Железный слиток", "ingot_metal.png", {0.72f, 0.72f, 0.75f}},
    {I::COPPER_INGOT, "Медный слиток", "ingot_copper.png", {0.8f, 0.5f, 0.3f}},
    {I::GOLD_INGOT, "Золотой слиток", "gold_bar.png", {0.95f, 0.8f, 0.25f}},
    {I::CHARCOAL, "Уголь", "coal.png", {0.15f, 0.15f, 0.15f}},
    {I::HULL_PLATE, "Обшивка корпуса", "ship_plating.png", {0.6f, 0.63f, 0.68f}},
    {I::ENGINE, "Двигатель", "rocket_engine.png", {0.45f, 0.47f, 0.5f}},
    {I::TANK, "Топливный бак", "fuel_tank.png", {0.75f, 0.3f, 0.25f}},
    {I::NAVCOMP, "Навикомпьютер", "navigation_computer.png", {0.3f, 0.5f, 0.7f}},
    {I::SHIP, "Ракета", "rocket.png", {0.85f, 0.85f, 0.9f}},
    {I::OBSERVATORY, "Обсерватория", "observatory.png", {0.7f, 0.72f, 0.8f}},
    {I::AXE_WOOD, "Деревянный топор", "axa.png", {0.6f, 0.45f, 0.25f}},
    {I::AXE_IRON, "Железный топор", "metall_axe.png", {0.7f, 0.7f, 0.74f}},
    {I::PICK_STONE, "Каменная кирка", "pick.png", {0.5f, 0.5f, 0.5f}},
    {I::PICK_IRON, "Отбойный молоток", "jackhammer.png", {0.85f, 0.6f, 0.2f}},
    {I::SHOVEL_WOOD, "Деревянная лопата", "shovel_wood.png", {0.62f, 0.46f, 0.27f}},
    {I::SHOVEL_IRON, "Железная лопата", "shovel_metal.png", {0.68f, 0.68f, 0.72f}},
    {I::MUSHROOM, "Шампиньон", "mush_champignon.png", {0.9f, 0.86f, 0.78f}},
    {I::RAW_CHICKEN, "Сырая курица", "chiken.png", {0.95f, 0.75f, 0.7f}},
    {I::COOKED_CHICKEN, "Жареная курица", "baked_сhicken.png", {0.8f, 0.5f, 0.25f}},
    {I::RAW_BEEF, "Сырая говядина", "", {0.75f, 0.2f, 0.2f}},
    {I::COOKED_BEEF, "Жареная говядина", "", {0.5f, 0.28f, 0.15f}},
    {I::APPLE, "Яблоко", "apple.png", {0.85f, 0.15f, 0.12f}},
    {I::CHICKEN_MUSHROOM, "Жареная курица с грибами", "chicken_with_mushrooms.png", {0.75f, 0.55f, 0.32f}},
    {I::CHICKEN_APPLE, "Курица в яблоках", "chicken_with_apples.png", {0.82f, 0.45f, 0.25f}},
    {I::SHARP_STONE, "Острый камень", "rock.png", {0.55f, 0.55f, 0.55f}},
    {I::CHIP, "Микросхема", "chip.png", {0.2f, 0.55f, 0.3f}},
    {I::METAL_FRAGMENT, "Металлические фрагменты", "metal_fragments.png", {0.6f, 0.6f, 0.62f}},
    {I::HAZMAT, "Защитный костюм", "protective_suit.png", {0.9f, 0.8f, 0.2f}},
    {I::SCANNER, "Сканер", "scanner.png", {0.3f, 0.7f, 0.6f}},
    {I::SAPLING, "Росток дерева", "sapling.png", {0.4f, 0.7f, 0.3f}},
    {I::LAMP, "Керосиновая лампа", "kerosene_lamp.png", {0.9f, 0.7f, 0.3f}},
    {I::POD, "Капсула", "capsule_px.png", {0.85f, 0.88f, 0.92f}},
    {I::RATION, "Космопаёк", "space_rations.png", {0.7f, 0.65f, 0.5f}},
    {I::DOOR, "Дверь", "door_px.png", {0.55f, 0.38f, 0.2f}},
    {I::CHEST, "Сундук", "chest_icon.png", {0.46f, 0.3f, 0.15f}},
    {I::BED, "Кровать", "bed.png", {0.74f, 0.22f, 0.22f}},
    {I::LADDER, "Лестница", "ladder_px.png", {0.6f, 0.45f, 0.25f}},
    {I::FENCE, "Забор", "fence_px.png", {0.58f, 0.42f, 0.24f}},
    {I::SOLDERER, "Паяльник", "", {0.55f, 0.5f, 0.45f}},
    {I::RADIO, "Радио", "", {0.3f, 0.3f, 0.32f}},
    {I::HULL_BLUEPRINT, "Чертёж корпуса", "", {0.3f, 0.45f, 0.8f}},
    {I::GRASS_TUFT, "Трава", "grass.png", {0.4f, 0.7f, 0.25f}},
    {I::ROPE, "Верёвка", "rope.png", {0.75f, 0.65f, 0.45f}},
    {I::STOVE, "Плита", "stove_icon.png", {0.3f, 0.3f, 0.32f}},
    {I::POT, "Кастрюля", "pot_icon.png", {0.55f, 0.56f, 0.6f}},
    {I::BUCKET, "Ведро", "bucket_icon.png", {0.52f, 0.54f, 0.58f}},
    {I::BUCKET_WATER, "Ведро с водой", "bucket_water_icon.png", {0.32f, 0.52f, 0.72f}},
    {I::SOUP, "Суп", "soup_icon.png", {0.8f, 0.55f, 0.3f}},
    {I::POTATO, "Картошка", "potato.png", {0.75f, 0.6f, 0.35f}},
    {I::HOE, "Тяпка", "hoe.png", {0.55f, 0.45f, 0.3f}},
    {I::STAIRS, "Ступени", "steps_px.png", {0.55f, 0.55f, 0.55f}},
    {I::COOKED_POTATO, "Печёная картошка", "potato_hot.png", {0.85f, 0.65f, 0.3f}},
    {I::SILICON, "Технический кремний", "technical_silicon.png", {0.45f, 0.45f, 0.5f}},
    {I::SILICON_WAFER, "Кремниевая пластина", "silicon_wafer.png", {0.35f, 0.35f, 0.55f}},
    {I::COPPER_WIRE, "Медный провод", "copper_wire.png", {0.85f, 0.5f, 0.25f}},
    {I::SOLAR_PANEL, "Солнечная панель", "solar_panel_px.png", {0.15f, 0.25f, 0.5f}},
    {I::BATTERY, "Аккумулятор", "battery_px.png", {0.25f, 0.6f, 0.3f}},
    {I::CONTROLLER, "Контроллер", "controller_icon.png", {0.3f, 0.35f, 0.4f}},
    {I::CONDUIT, "Проходной блок", "texture/conduit.png", {0.6f, 0.55f, 0.5f}},
    {I::JUNCTION, "Распределительная коробка", "junction_icon.png", {0.5f, 0.5f, 0.45f}},
    {I::SAFE, "Сейф", "safe_icon.png", {0.34f, 0.36f, 0.4f}},
    {I::PAGER, "Пейджер", "pager.png", {0.25f, 0.25f, 0.3f}},
    {I::MUSHROOM_SOUP, "Грибной суп", "mushroom_soup_icon.png", {0.58f, 0.4f, 0.2f}},
    {I::LAUNCH_PAD, "Космодром", "launch_pad.png", {0.5f, 0.5f, 0.52f}},
    {I::ENERGY_CELL, "Энергоячейка", "energy_cell.png", {0.3f, 0.8f, 0.95f}},
    {I::ENERGY_CELL_EMPTY, "Пустая энергоячейка", "energy_cell_empty.png", {0.4f, 0.45f, 0.5f}},
    {I::BLASTER, "Бластер", "blaster_icon.png", {0.35f, 0.85f, 1.0f}},
    {I::RIFLE, "Импульсная винтовка", "rifle_icon.png", {1.0f, 0.45f, 0.2f}},
    {I::SOCKET, "Зарядная розетка", "socket_icon.png", {0.85f, 0.85f, 0.8f}},
    {I::CHITIN, "Хитин цепня", "chitin.png", {0.45f, 0.35f, 0.25f}},
    {I::LURKER_GLAND, "Железа скрытня", "lurker_gland.png", {0.6f, 0.8f, 0.3f}},
    {I::BROOD_CORE, "Ядро выводка", "brood_core.png", {0.7f, 0.3f, 0.7f}},
    {I::CHITIN_ARMOR, "Хитиновая броня", "chitin_armor.png", {0.4f, 0.32f, 0.22f}},
    {I::STIM, "Стимулятор", "stim.png", {0.9f, 0.3f, 0.4f}},
    {I::ELECTRIC_LAMP, "Электрический светильник", "electric_lamp_icon.png", {1.0f, 0.95f, 0.75f}},
    {I::POWER_SWITCH, "Переключатель", "power_switch_icon.png", {0.8f, 0.2f, 0.2f}},
    {I::AMBER_HEART, "Янтарное сердце", "amber_heart.png", {1.0f, 0.65f, 0.15f}},
    {I::ARCHITECT_SHARD, "Осколок Зодчих", "architect_shard.png", {0.55f, 0.4f, 0.9f}},
    {I::RESIN_PATCH, "Смоляная заплатка", "resin_patch.png", {0.2f, 0.18f, 0.15f}},
    {I::HUNTER_FANG, "Клык тоннельного охотника", "hunter_fang.png", {0.92f, 0.9f, 0.82f}},
    {I::PLASMA_CUTTER, "Плазменный резак", "plasma_cutter.png", {0.95f, 0.4f, 0.7f}},
    {I::GLOW_TISSUE, "Светящаяся ткань", "glow_tissue.png", {0.5f, 1.0f, 0.8f}},
    {I::QUIET_BOOTS, "Тихие ботинки", "quiet_boots.png", {0.3f, 0.28f, 0.26f}},
    {I::LIVING_SEED, "Живое семя", "living_seed.png", {0.45f, 0.85f, 0.35f}},
    {I::REGENERATOR, "Регенератор", "regenerator.png", {0.3f, 0.9f, 0.5f}},
    {I::DUNE_SILK, "Шёлк дюн", "dune_silk.png", {0.92f, 0.85f, 0.65f}},
    {I::KVARRA_SHIELD, "Плетёный щит", "kvarra_shield.png", {0.7f, 0.55f, 0.3f}},
    {I::CHIEF_HORN, "Рог вождя", "chief_horn.png", {0.85f, 0.8f, 0.65f}},
    {I::STEWED_MUSHROOMS, "Тушёные грибы с яблоками", "stewed_mushrooms.png", {0.65f, 0.42f, 0.22f}},
    {I::CHICKEN_SOUP, "Куриный суп", "chicken_soup.png", {0.9f, 0.75f, 0.4f}},
    {I::CHICKEN_ROAST, "Куриное жаркое", "chicken_roast.png", {0.7f, 0.4f, 0.2f}},
    {I::FLASHLIGHT, "Фонарик", "flashlight.png", {0.25f, 0.25f, 0.28f}},
    {I::WIND_TURBINE, "Ветрогенератор", "wind_turbine_icon.png", {0.9f, 0.92f, 0.95f}},
    {I::GLOW_SHROOM, "Светогриб", "glow_shroom.png", {0.4f, 0.9f, 0.95f}},
    {I::TRAP_NECTAR, "Нектар ловушки", "trap_nectar.png", {0.95f, 0.6f, 0.8f}},
    {I::WORM_TOOTH, "Зуб песчаного червя", "worm_tooth.png", {0.9f, 0.85f, 0.7f}},
    {I::WOLF_PELT, "Волчья шкура", "wolf_pelt.png", {0.5f, 0.48f, 0.45f}},
    {I::FUR_COAT, "Меховая куртка", "fur_coat.png", {0.55f, 0.45f, 0.35f}},
    {I::SABER_BLUE, "Лазерный меч (голубой)", "saber_blue.png", {0.35f, 0.75f, 1.0f}},
    {I::SABER_GREEN, "Лазерный меч (зелёный)", "saber_green.png", {0.35f, 1.0f, 0.45f}},
    {I::SABER_RED, "Лазерный меч (красный)", "saber_red.png", {1.0f, 0.22f, 0.18f}},
    {I::GATE, "Калитка", "gate_px.png", {0.58f, 0.42f, 0.24f}},
    {I::RECYCLER, "Переработчик", "recycler_icon.png", {0.35f, 0.55f, 0.4f}},
    {I::RAW_DIAMOND, "Сырой алмаз", "raw_diamond.png", {0.7f, 0.85f, 0.9f}},
    {I::DIAMOND, "Гранёный алмаз", "diamond.png", {0.75f, 0.95f, 1.0f}},
    {I::MUSH_BOROVIK, "Белый гриб", "mush_borovik.png", {0.6f, 0.4f, 0.2f}},
    {I::MUSH_PODBER, "Подберёзовик", "mush_podber.png", {0.55f, 0.4f, 0.25f}},
    {I::MUSH_PODOSIN, "Подосиновик", "mush_podosin.png", {0.85f, 0.4f, 0.15f}},
    {I::MUSH_LISICHKA, "Лисичка", "mush_lisichka.png", {0.95f, 0.7f, 0.2f}},
    {I::MUSH_MASLENOK, "Маслёнок", "mush_maslenok.png", {0.6f, 0.45f, 0.2f}},
    {I::MUSH_OPENOK, "Опёнок осенний", "mush_openok.png", {0.75f, 0.6f, 0.35f}},
    {I::MUSH_RYZHIK, "Рыжик", "mush_ryzhik.png", {0.9f, 0.5f, 0.2f}},
    {I::MUSH_GRUZD, "Груздь", "mush_gruzd.png", {0.95f, 0.93f, 0.85f}},
    {I::MUSH_SYROEZHKA, "Сыроежка", "mush_syroezhka.png", {0.85f, 0.3f, 0.35f}},
    {I::MUSH_POGANKA, "Бледная поганка", "mush_poganka.png", {0.85f, 0.88f, 0.75f}},
    {I::MUSH_MUHOMOR, "Мухомор красный", "mush_muhomor.png", {0.9f, 0.15f, 0.1f}},
    {I::MUSH_PANTHER, "Мухомор пантерный", "mush_panther.png", {0.6f, 0.5f, 0.35f}},
    {I::MUSH_GALERINA, "Галерина окаймлённая", "mush_galerina.png", {0.7f, 0.5f, 0.25f}},
    {I::MUSH_FALSE_OPENOK, "Ложноопёнок серно-жёлтый", "mush_false_openok.png", {0.9f, 0.85f, 0.3f}},
    {I::MUSH_SATAN, "Сатанинский гриб", "mush_satan.png", {0.85f, 0.8f, 0.75f}},
    {I::MUSH_SVINUSHKA, "Свинушка тонкая", "mush_svinushka.png", {0.55f, 0.45f, 0.3f}},
    {I::MUSH_FALSE_PUFF, "Ложнодождевик", "mush_false_puff.png", {0.8f, 0.75f, 0.55f}},
    {I::FRIED_MUSHROOMS, "Жареные грибы", "fried_mushrooms.png", {0.6f, 0.4f, 0.2f}},
    {I::ANY_MUSHROOM, "Любые съедобные грибы", "mush_basket.png", {0.7f, 0.55f, 0.35f}},
    {I::ACTIVE_CHARCOAL, "Активированный уголь", "active_charcoal.png", {0.1f, 0.1f, 0.12f}},
    {I::WORM, "Червь", "worm.png", {0.8f, 0.5f, 0.5f}},
    {I::FISHING_ROD, "Удочка", "fishing_rod.png", {0.6f, 0.5f, 0.3f}},
    {I::FISH_TRAP, "Верша", "fish_trap.png", {0.62f, 0.52f, 0.32f}},
    {I::FISH_CARP, "Карась", "fish_carp.png", {0.75f, 0.6f, 0.3f}},
    {I::FISH_PERCH, "Окунь", "fish_perch.png", {0.5f, 0.6f, 0.3f}},
    {I::FISH_BREAM, "Лещ", "fish_bream.png", {0.7f, 0.7f, 0.6f}},
    {I::FISH_PIKE, "Щука", "fish_pike.png", {0.4f, 0.5f, 0.35f}},
    {I::FRIED_FISH, "Жареная рыба", "fried_fish.png", {0.8f, 0.55f, 0.25f}},
    {I::FISH_SOUP, "Уха", "fish_soup.png", {0.85f, 0.7f, 0.4f}},
    {I::ANY_PLANKS, "Доски (любые)", "boards.png", {0.66f, 0.5f, 0.29f}},
    {I::ANY_LOG, "Брёвна (любые)", "texture/swood.png", {0.48f, 0.34f, 0.19f}},
    {I::ANY_FISH, "Рыба (любая)", "fish_carp.png", {0.6f, 0.6f, 0.45f}},
    {I::PAN, "Сковородка", "frying_pan.png", {0.25f, 0.25f, 0.27f}},
    {I::FRIED_POTATO, "Жареная картошка", "fried_potato.png", {0.9f, 0.7f, 0.3f}},
    {I::POTATO_MUSHROOMS, "Жареная картошка с грибами", "potato_mushrooms.png", {0.8f, 0.6f, 0.3f}},
    {I::CHICKEN_POTATO_MUSH, "Жареная курица с картошкой и грибами", "chicken_potato_mushrooms.png", {0.78f, 0.55f, 0.28f}},
    {I::DINING_TABLE, "Обеденный стол", "dining_table.png", {0.6f, 0.42f, 0.22f}},
    {I::EGG, "Яйцо", "egg.png", {0.95f, 0.92f, 0.85f}},
    {I::FRIED_EGGS, "Жареные яйца", "fried_eggs.png", {1.0f, 0.9f, 0.4f}},
    {I::EGGS_MUSHROOMS, "Яичница с грибами", "eggs_mushrooms.png", {0.9f, 0.8f, 0.45f}},
    {I::EGGS_POTATO, "Яичница с картошкой", "eggs_potato.png", {0.95f, 0.82f, 0.45f}},
    {I::BOILED_EGG, "Варёное яйцо", "boiled_egg.png", {0.96f, 0.95f, 0.9f}},
};
// The array takes its size from the rows, so adding or removing one means changing ITEM_COUNT too.
// The count alone cannot catch a doubled id; rows_ascending does that.
static_assert(std::size(ITEM_ROWS) == size_t(ItemCatalogue::ITEM_COUNT), "one row per catalogue item");

// Compares each id with the one before it, so an equal pair fails as well as a falling one: 100,
// 101, 101 is rejected at k = 2. The order matters outside too, because item_ids() promises
// ascending ids.
constexpr bool rows_ascending() {
    for (size_t k = 1; k < std::size(ITEM_ROWS); ++k)
        if (ITEM_ROWS[k - 1].id >= ITEM_ROWS[k].id) return false;
    // With the order proven, the first and last ids bound all the rest. The lower bound keeps
    // items clear of the block ids, the upper one keeps the writes in build_row_index inside its
    // array.
    return ITEM_ROWS[0].id >= I::BLOCK_COUNT && ITEM_ROWS[std::size(ITEM_ROWS) - 1].id < I::ID_LIMIT;
}
static_assert(rows_ascending(), "catalogue rows ascend by id inside 43..275");

// Row index by id, -1 for an id that names no catalogue item.
constexpr std::array<int16_t, I::ID_LIMIT> build_row_index() {
    std::array<int16_t, I::ID_LIMIT> index{};
    // Filled with -1 because 0 is a real row; a zeroed array would turn each unused id into the
    // first item.
    index.fill(-1);
    // An int16_t is needed for the row number: 148 rows reach index 147, more than an int8_t
    // holds.
    for (size_t k = 0; k < std::size(ITEM_ROWS); ++k) index[size_t(ITEM_ROWS[k].id)] = int16_t(k);
    return index;
}
constexpr auto ROW_INDEX = build_row_index();

// Constant-time lookup behind is_known, name_of, color_of and sprite_path. Gives nullptr for block
// ids, for gaps between items and for ids outside the table; any other result points into
// ITEM_ROWS and stays valid for the whole run.
const ItemRow* row_of(ItemId item) {
    // Must come before the cast below: a negative id turned into size_t would be a huge index.
    if (item < 0 || item >= I::ID_LIMIT) return nullptr;
    const int k = ROW_INDEX[size_t(item)];
    return k < 0 ? nullptr : &ITEM_ROWS[k];
}

constexpr std::array<ItemId, std::size(ITEM_ROWS)> build_item_ids() {
    std::array<ItemId, std::size(ITEM_ROWS)> ids{};
    for (size_t k = 0; k < std::size(ITEM_ROWS); ++k) ids[k] = ITEM_ROWS[k].id;
    return ids;
}
// Kept in static storage, since item_ids() hands out a view of it rather than a copy.
constexpr auto ITEM_ID_LIST = build_item_ids();

// Blocks drawn with a sprite of their own instead of their atlas tile.
struct BlockSprite {
    ItemId block;
    // Follows the same path rule as ItemRow::sprite: "texture/swood.png" is used as it stands,
    // "boards.png" gets the sprite folder in front.
    std::string_view sprite;
};
constexpr BlockSprite BLOCK_SPRITES[] = {
    {Vox::TABLE, "workbench_icon.png"},      {Vox::LOG, "texture/swood.png"},
    {Vox::PLANKS, "boards.png"},             {Vox::BIRCH_LOG, "log_birch.png"},
    {Vox::ASPEN_LOG, "log_aspen.png"},       {Vox::SPRUCE_LOG, "log_spruce.png"},
    {Vox::BIRCH_PLANKS, "boards_birch.png"}, {Vox::ASPEN_PLANKS, "boards_aspen.png"},
    {Vox::SPRUCE_PLANKS, "boards_spruce.png"}, {Vox::FURNACE, "furnace_icon.png"},
    {Vox::CUTTER, "cutter_icon.png"},
};
static_assert(std::size(BLOCK_SPRITES) == 11, "eleven blocks carry a sprite");

// Group members, in the order the rules walk them.
constexpr ItemId EDIBLE_MUSHROOMS[] = {
    I::MUSHROOM,      I::MUSH_BOROVIK, I::MUSH_PODBER, I::MUSH_PODOSIN, I::MUSH_LISICHKA,
    I::MUSH_MASLENOK, I::MUSH_OPENOK,  I::MUSH_RYZHIK, I::MUSH_GRUZD,   I::MUSH_SYROEZHKA,
};
// Block ids rather than catalogue rows: group_of and count_in work on ids alone, so a group may
// hold either sort.
constexpr ItemId PLANKS_MEMBERS[] = {Vox::PLANKS, Vox::BIRCH_PLANKS, Vox::ASPEN_PLANKS, Vox::SPRUCE_PLANKS};
constexpr ItemId LOG_MEMBERS[] = {Vox::LOG, Vox::BIRCH_LOG, Vox::ASPEN_LOG, Vox::SPRUCE_LOG};
constexpr ItemId FISH_MEMBERS[] = {I::FISH_CARP, I::FISH_PERCH, I::FISH_BREAM, I::FISH_PIKE};

// Ties a group id to its member list. The span owns nothing, so it must view an array with static
// storage. Members have to be plain ids: count_in takes each member's own count and does not
// expand a group inside a group.
struct GroupRow {
    ItemId group;
    std::span<const ItemId> members;
};
// A group with an empty list would look like no group at all, because is_group and count_in test
// for an empty span.
constexpr GroupRow GROUPS[] = {
    {I::ANY_MUSHROOM, EDIBLE_MUSHROOMS},
    {I::ANY_PLANKS, PLANKS_MEMBERS},
    {I::ANY_LOG, LOG_MEMBERS},
    {I::ANY_FISH, FISH_MEMBERS},
};

// Grey for ids without a row, which includes every block id, since the rows begin at BLOCK_COUNT
// or above.
constexpr glm::vec3 DEFAULT_COLOR{0.7f, 0.7f, 0.7f};
constexpr std::string_view SPRITE_FOLDER = "sprayts/";

}  // namespace

bool ItemCatalogue::is_block(ItemId item) { return item >= 0 && item < I::BLOCK_COUNT; }

// Air is a block id but never an item: nothing carries, drops or stores it.
bool ItemCatalogue::is_known(ItemId item) {
    // A catalogue id fails the first half and is settled by the row lookup. Group ids such as
    // ANY_FISH have rows, so they count as known too.
    return (is_block(item) && item != Vox::AIR) || row_of(item) != nullptr;
}

std::string_view ItemCatalogue::name_of(ItemId item) {
    // Blocks have to be handled first: they have no row, so the lookup below would give them
    // UNKNOWN_NAME.
    if (is_block(item)) return Vox::name(item);
    const ItemRow* row = row_of(item);
    return row ? row->name : UNKNOWN_NAME;
}

glm::vec3 ItemCatalogue::color_of(ItemId item) {
    const ItemRow* row = row_of(item);
    return row ? row->color : DEFAULT_COLOR;
}

// Finds the bare name, then puts the folder in front where needed: STICK gives
// "sprayts/stick.png", CONDUIT keeps "texture/conduit.png", and RAW_BEEF, with no sprite, gives an
// empty string, as does an id found in neither table.
std::string ItemCatalogue::sprite_path(ItemId item) {
    std::string_view sprite;
    if (const ItemRow* row = row_of(item)) sprite = row->sprite;
    for (const BlockSprite& b : BLOCK_SPRITES)
        if (b.block == item) sprite = b.sprite;
    // Checked before the folder is added, or an item without a sprite would get the folder itself
    // as its path.
    if (sprite.empty()) return {};
    if (sprite.find('/') != std::string_view::npos) return std::string(sprite);
    return std::string(SPRITE_FOLDER) + std::string(sprite);
}

std::span<const ItemId> ItemCatalogue::item_ids() { return ITEM_ID_LIST; }

// The span views a static array, so callers may keep it. An empty result is the sign for "not a
// group" that is_group and count_in read.
std::span<const ItemId> ItemCatalogue::group_of(ItemId item) {
    for (const GroupRow& g : GROUPS)
        if (g.group == item) return g.members;
    return {};
}

// A count held under the group id itself is ignored; its members alone are added. With 3 carp and
// 2 pike, ANY_FISH gives 5 while FISH_PIKE gives 2.
int ItemCatalogue::count_in(const Inventory& contents, ItemId item) {
    const auto members = group_of(item);
    if (members.empty()) return Contents::count(contents, item);
    // Summed in 64 bits, because several counts near INT_MAX would overflow an int; the result is
    // then capped.
    int64_t sum = 0;
    for (ItemId m : members) sum += Contents::count(contents, m);
    return sum > INT_MAX ? INT_MAX : int(sum);
}

// Kinds that take a whole cell apiece, in the bag as in a container. stack_of asks here first, so
// adding a kind changes cells_used, room_for and stacks_of at once.
bool ItemCatalogue::single_slot(ItemId item) {
    return ToolRules::is_tool_item(item) || GearRules::is_weapon(item) || item == I::BUCKET_WATER ||
           item == I::FLASHLIGHT || GearRules::is_armor(item);
}

// For single-slot items the chest flag makes no difference; other kinds get 60 to a bag cell and
// 100 to a chest or safe cell. The result must stay at least 1, because cells_for and room_for
// divide by it.
int ItemCatalogue::stack_of(ItemId item, bool chest) {
    if (single_slot(item)) return 1;
    return chest ? CHEST_STACK : BAG_STACK;
}

// Any id but SAFE gets the chest size, so the caller has to make sure the id is a container.
int ItemCatalogue::cells_of(ItemId container) { return container == I::SAFE ? SAFE_CELLS : CHEST_CELLS; }

// Rounds up to whole cells: 61 stackable items in the bag give (61 + 59) / 60 = 2, and 60 give 119
// / 60 = 1. A zero or negative count takes no cell.
int ItemCatalogue::cells_for(ItemId item, int count, bool chest) {
    if (count <= 0) return 0;
    const int s = stack_of(item, chest);
    // Widened first, since count + s - 1 could pass INT_MAX. The quotient is never above count, so
    // the cast back loses nothing.
    return int((int64_t(count) + s - 1) / s);
}

// Each kind is rounded up on its own, because two kinds do not share a cell: 61 of one stackable
// kind and 1 of another take 2 + 1 = 3 bag cells.
int ItemCatalogue::cells_used(const Inventory& contents, bool chest) {
    int64_t sum = 0;
    for (const auto& [item, n] : contents) sum += cells_for(item, n, chest);
    return sum > INT_MAX ? INT_MAX : int(sum);
}

// Adds the space in empty cells to the gap in this kind's last started cell. With 130 of a
// stackable kind alone in a 49-cell bag, 3 cells are used and 46 are free, so the answer is 46 *
// 60 + 50 = 2810. The chest flag must match the container that cells describes.
int ItemCatalogue::room_for(const Inventory& contents, ItemId item, int cells, bool chest) {
    const int64_t s = stack_of(item, chest);
    const int64_t have = Contents::count(contents, item);
    const int64_t free_cells = int64_t(cells) - cells_used(contents, chest);
    // Contents over the limit make free_cells negative; without the clamp that would eat into the
    // gap added below.
    int64_t room = std::max<int64_t>(free_cells, 0) * s;
    // The rest of a partly filled cell counts even when the contents are
    // already over their cell limit.
    if (have > 0 && have % s != 0) room += s - have % s;
    return room > INT_MAX ? INT_MAX : int(room);
}

// Cuts each count into full cells and a rest: 130 of a stackable kind in the bag become 60, 60 and
// 10. Kinds missing from order are left out, and an id listed twice comes out twice, so order
// should name each held kind once.
std::vector<ItemStack> ItemCatalogue::stacks_of(std::span<const ItemId> order, const Inventory& contents,
                                                bool chest) {
    std::vector<ItemStack> out;
    for (ItemId id : order) {
        const int s = stack_of(id, chest);
        for (int left = Contents::count(contents, id); left > 0; left -= s) out.push_back({id, std::min(left, s)});
    }
    return out;
}
