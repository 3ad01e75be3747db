/*
 * Checks how the parts lying on a launch pad translate into a building stage from 0 to 4, and into
 * the text that names what the next stage still lacks.
 */
#include "items/ship_stages.h"

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

using I = Items;

TEST(ShipStages, stages_and_what_is_missing) {
    struct Case {
        Inventory pad;
        int stage;
        std::string missing;
    };
    // Stages are reached strictly in order. Three engines and 8 hull plates without a tank stay at
    // stage 1, and only the tanks are reported; the spare engine changes nothing.
    const Case cases[] = {
        {{}, 0, "двигатель ×2"},
        {{{I::ENGINE, 1}}, 0, "двигатель ×1"},
        {{{I::ENGINE, 3}, {I::HULL_PLATE, 8}}, 1, "топливный бак ×2"},
        {{{I::ENGINE, 2}, {I::TANK, 2}, {I::HULL_PLATE, 3}}, 2, "обшивка корпуса ×5"},
        {{{I::ENGINE, 2}, {I::TANK, 2}, {I::HULL_PLATE, 8}, {Vox::GLASS, 1}}, 3, "навикомпьютер ×1, стекло ×1"},
        {{{I::ENGINE, 2}, {I::TANK, 2}, {I::HULL_PLATE, 8}, {I::NAVCOMP, 1}, {Vox::GLASS, 2}}, 4, ""},
        {{{I::NAVCOMP, 1}, {Vox::GLASS, 2}}, 0, "двигатель ×2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Items::pad_stage(c.pad), c.stage);
        EXPECT_EQ(Items::pad_missing(c.pad), c.missing);
    }
    // A count written as text and a key that is no number must not spoil the record: the stage
    // still comes out as 1.
    const engine::Json record = engine::Json::parse(R"({"111": 2, "112": "2", "bad": 1})");
    EXPECT_EQ(Items::pad_stage(Contents::from_json(record)), 1);
    EXPECT_EQ(Items::pad_missing(Contents::from_json(record)), "топливный бак ×2");
}

TEST(ShipStages, pad_parts_and_power) {
    for (ItemId part : {ItemId(I::ENGINE), ItemId(I::TANK), ItemId(I::HULL_PLATE), ItemId(I::NAVCOMP), ItemId(Vox::GLASS)})
        EXPECT_TRUE(Items::is_pad_part(part)) << part;
    EXPECT_FALSE(Items::is_pad_part(I::IRON_INGOT));
    // The list is indexed from 0, so entry 3 is the fourth stage.
    EXPECT_EQ(Items::stages()[3].name, "Кабина и навигация");
    EXPECT_DOUBLE_EQ(Items::WIND_WATTS * 3.0, Items::PANEL_WATTS);
}

}  // namespace
