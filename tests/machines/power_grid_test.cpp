/*
 * Lays devices around a controller, runs the grid pass on them and checks who is linked, who gets
 * power and which reason is shown. A Field holds the pass's input: devices are added by their
 * offset from the controller, and the index that add returns is used later to find the device's
 * write in the result. The stored charge goes in with the input and comes back in the result, so a
 * test that spans several passes has to copy it back itself. The last test fills in a result by
 * hand and checks just the controller's screen text.
 */
#include "machines/power_grid.h"

#include <gtest/gtest.h>

#include "world/item_ids.h"
#include "items/power_ratings.h"

namespace {

// A controller on a plane; devices laid along x at the given metres.
struct Field {
    GridInput in;
    Field() {
        in.controller = {0.0, 3000.0, 0.0};
        in.controller_anchor = in.controller;
        in.has_sky = true;
        in.sun_height = 1.0;  // full sun
        in.day_length = 1800.0;
    }
    // Devices are only ever appended, so the index returned stays valid for the life of the Field.
    int add(int kind, double x, double z = 0.0) {
        GridDevice d;
        d.kind = kind;
        d.position = in.controller + glm::dvec3(x, 0.0, z);
        d.anchor = d.position;
        in.devices.push_back(d);
        return int(in.devices.size()) - 1;
    }
    // A line of wire tiles from a to b along x, one a metre.
    void wire(double a, double b, double z = 0.0) {
        // The small slack keeps the tile at b when the sum of steps lands a hair above it. With a
        // equal to b it lays a single tile.
        for (double x = a; x <= b + 1e-9; x += 1.0) add(ItemIds::COPPER_WIRE, x, z);
    }
};

// Returns the last write for the device, or null when the pass wrote nothing for it. The pointer
// goes into r.writes, so the result has to outlive it.
const GridWrite* write_of(const GridResult& r, int device) {
    const GridWrite* w = nullptr;
    for (const GridWrite& g : r.writes)
        if (g.device == device) w = &g;
    return w;
}

}  // namespace

TEST(PowerGrid, links_by_distance_to_the_controller_a_carrier_or_a_touching_device) {
    Field f;
    f.add(ItemIds::SOLAR_PANEL, 1.5);   // within 2 m of the controller: no wire needed
    // The stove is 5 m out, too far for a direct link. The wire at (4, 1) is about 1.4 m from it
    // and carries the link, and the panel at 6.8 is 1.8 m from the stove.
    const int stove = f.add(ItemIds::STOVE, 5.0);
    f.wire(4.0, 4.0, 1.0);              // a wire beside the stove
    f.add(ItemIds::SOLAR_PANEL, 6.8);   // touches the stove: linked through it
    f.add(ItemIds::SOLAR_PANEL, 0.0, 9.0);
    f.wire(0.0, 0.0, 8.0);              // 9 m out: its wire does not help
    const GridResult r = PowerGrid::pass(f.in);
    EXPECT_EQ(r.panels, 2);
    EXPECT_NE(write_of(r, stove), nullptr);
    f.add(ItemIds::JUNCTION, 0.0, 6.0);
    EXPECT_EQ(PowerGrid::pass(f.in).panels, 3) << "a junction hooked within 8 m extends the reach";
}

TEST(PowerGrid, a_stove_cooking_on_one_panel_is_short_with_the_watts_reason) {
    Field f;
    f.add(ItemIds::SOLAR_PANEL, 1.0);
    const int stove = f.add(ItemIds::STOVE, -1.5);
    // A busy stove draws 60 W. One panel in full sun makes 40 W and there is no battery to cover
    // the other 20 W.
    f.in.devices[size_t(stove)].busy = true;
    const GridResult r = PowerGrid::pass(f.in);
    EXPECT_DOUBLE_EQ(r.power_gen, 40.0);
    const GridWrite* w = write_of(r, stove);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->powered);
    EXPECT_EQ(w->why, "панели и ветряки дают 40 Вт из нужных 60, аккумулятор не подключён");
}

TEST(PowerGrid, reasons_at_night_and_with_nothing_linked) {
    struct Case {
        bool panel, battery, turbine;
        double sun;
        const char* why;
    };
    // The first row has full sun but no source, so the sun does not matter. In the last row the
    // turbine still makes 13 W at night, and the reason changes from the night text to the watts
    // text.
    const Case cases[] = {
        {false, false, false, 1.0, "к контроллеру не подключено ни панелей, ни ветряков, ни аккумулятора"},
        {true, true, false, -0.2, "ночь или солнце за горизонтом, а аккумулятор пуст"},
        {true, false, false, -0.2, "ночь или солнце за горизонтом, а аккумулятор не подключён"},
        {true, true, true, -0.2, "панели и ветряки дают 13 Вт из нужных 60, аккумулятор пуст"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Field f;
        f.in.sun_height = c.sun;
        if (c.panel) f.add(ItemIds::SOLAR_PANEL, 1.0);
        if (c.battery) f.add(ItemIds::BATTERY, 0.0, 1.0);
        if (c.turbine) f.add(ItemIds::WIND_TURBINE, 0.0, -1.0);
        const int stove = f.add(ItemIds::STOVE, -1.5);
        f.in.devices[size_t(stove)].busy = true;
        const GridResult r = PowerGrid::pass(f.in);
        const GridWrite* w = write_of(r, stove);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->powered);
        EXPECT_EQ(w->why, c.why);
    }
}

// A day of 1800 s makes an hour 75 s long. 400 W·h at 40 W take 10 hours, which is 10 * 75 = 750
// s, with one pass for each second.
TEST(PowerGrid, a_surplus_of_40_watts_fills_a_battery_in_750_seconds) {
    Field f;
    f.add(ItemIds::SOLAR_PANEL, 1.0);
    f.add(ItemIds::BATTERY, -1.0);
    int passes = 0;
    // The bound of 2000 passes ends the loop even if the battery stops charging. The slack accepts
    // a sum of steps that ends just under the capacity.
    while (f.in.stored_charge < PowerRatings::BATTERY_CAPACITY - 1e-9 && passes < 2000) {
        f.in.stored_charge = PowerGrid::pass(f.in).stored_charge;
        ++passes;
    }
    EXPECT_EQ(passes, 750);
    // A saved charge out of range is clamped at the next pass.
    f.in.stored_charge = -50.0;
    EXPECT_GE(PowerGrid::pass(f.in).stored_charge, 0.0);
    f.in.stored_charge = 1e12;
    EXPECT_DOUBLE_EQ(PowerGrid::pass(f.in).stored_charge, 400.0);
}

TEST(PowerGrid, an_open_switch_cuts_a_lamp_but_not_a_panel_on_its_wiring) {
    Field f;
    f.wire(1.0, 3.0);
    // The switch at 4 m is the one bridge between the wires at 1 to 3 m and those at 5 to 7 m, so
    // opening it parts the far lamp from the controller.
    const int sw = f.add(ItemIds::POWER_SWITCH, 4.0);
    f.wire(5.0, 7.0);
    const int lamp = f.add(ItemIds::ELECTRIC_LAMP, 7.5, 1.0);
    const int panel = f.add(ItemIds::SOLAR_PANEL, 7.5, 2.2);  // touches the lamp's cluster
    const int near_lamp = f.add(ItemIds::ELECTRIC_LAMP, 0.0, 1.5);
    GridResult on = PowerGrid::pass(f.in);
    ASSERT_NE(write_of(on, lamp), nullptr);
    EXPECT_TRUE(write_of(on, lamp)->powered);
    f.in.devices[size_t(sw)].open = true;
    const GridResult off = PowerGrid::pass(f.in);
    // A lamp that is cut off still gets a write, with powered false and the switch as its reason.
    // It does not just drop out of the result.
    ASSERT_NE(write_of(off, lamp), nullptr);
    EXPECT_FALSE(write_of(off, lamp)->powered);
    EXPECT_EQ(write_of(off, lamp)->why, PowerGrid::CUT_WHY);
    EXPECT_EQ(off.off, 1);
    EXPECT_EQ(off.panels, 1) << "switching off never removes a generator";
    EXPECT_TRUE(write_of(off, near_lamp)->powered) << "a lamp within 2 m of the controller is never cut";
    (void)panel;
}

TEST(PowerGrid, lamps_compare_generation_with_the_whole_draw) {
    Field f;
    f.add(ItemIds::SOLAR_PANEL, 1.0);
    f.add(ItemIds::WIND_TURBINE, 1.0, 1.0);
    f.add(ItemIds::WIND_TURBINE, 1.0, -1.0);
    const int stove = f.add(ItemIds::STOVE, -1.5);
    const int lamp = f.add(ItemIds::ELECTRIC_LAMP, -1.5, 1.5);
    f.in.devices[size_t(stove)].busy = true;
    // One panel gives 40 W and two turbines about 13.3 W each. The stove needs 60 W and runs on
    // 66.7 W, while the lamp is held against the whole draw of 60 + 15 = 75 W and stays dark.
    const GridResult r = PowerGrid::pass(f.in);  // 66.7 W made, 75 W drawn
    EXPECT_TRUE(write_of(r, stove)->powered);
    EXPECT_FALSE(write_of(r, lamp)->powered);
    EXPECT_EQ(write_of(r, lamp)->why, "панели дают 67 Вт из нужных 75, аккумулятор не подключён");
}

TEST(PowerGrid, the_controller_screen_tells_the_balance) {
    GridResult r;
    r.panels = 1;
    r.power_gen = 40.0;
    r.batteries = 1;
    r.capacity = 400.0;
    r.stored_charge = 100.0;
    r.power_draw = 15.0;
    r.lamps = 1;
    // 100 of 400 is the 25%, and 40 - 15 is the surplus of 25 W. Without generation the same
    // charge lasts 100 / 15 = 6.7 hours, shown as 7.
    ControllerDisplay d = PowerGrid::display(r);
    EXPECT_EQ(d.text,
              "СОЛНЦЕ  1 пан  40 Вт\nВЕТЕР  0 шт  0 Вт\nАКБ  1 шт  25%\n100 / 400 Вт·ч\nРАСХОД  15 Вт\n+25 Вт  "
              "ЗАРЯДКА\nплит 0  стан 0  свет 1");
    r.power_gen = 0.0;
    d = PowerGrid::display(r);
    EXPECT_NE(d.text.find("-15 Вт  ХВАТИТ 7 ч"), std::string::npos);
}
