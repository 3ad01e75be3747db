/*
 * Checks the text, bar, colour and lights that a station's screen shows for a given state. The
 * view is worked out from a plain ScreenInput, so these tests need no world, prop or clock: they
 * fill in the fields and compare the result. Where several states hold at once, the first matching
 * case decides the top line.
 */
#include "machines/station_screen.h"

#include <gtest/gtest.h>

#include "items/items.h"

namespace {

using C = ScreenColours;

// Skips n line breaks and returns what follows, up to the next break or the end of the text. n
// must be a line the text has: past the last one, npos + 1 wraps to 0 and the search starts over
// at the first line.
std::string line(const std::string& text, int n) {
    size_t at = 0;
    for (int k = 0; k < n; ++k) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
}

// Describes a powered station that is working on its only job. The tests then change just the
// fields their case is about.
ScreenInput job(ScreenKind kind, int item, int count, double left, double total) {
    ScreenInput in;
    in.kind = kind;
    in.queue = 1;
    in.head_item = item;
    in.head_count = count;
    in.head_left = left;
    in.head_total = total;
    in.powered = true;
    in.burning = true;
    return in;
}

}  // namespace

TEST(StationScreen, a_furnace_job_shows_its_item_count_time_and_bar) {
    const ScreenView v = StationScreen::view(job(ScreenKind::FURNACE, Items::IRON_INGOT, 2, 75.2, 120.0));
    // 75.2 s are rounded up to 1:16, so the clock does not reach zero while work is left. The
    // queue count leaves out the running job, which makes it 0. The bar below is (120 - 75.2) /
    // 120 = 0.373.
    EXPECT_EQ(v.text, "ПЛАВКА\n" + std::string(Items::name_of(Items::IRON_INGOT)) + " x2  1:16\nВЫДАЧА 0/10   ОЧЕРЕДЬ 0");
    EXPECT_NEAR(v.fraction, 0.373, 0.001);
    EXPECT_EQ(v.colour, C::TEXT);
    EXPECT_EQ(v.lights[0], C::LED_ORANGE);
}

TEST(StationScreen, first_lines_by_the_first_case_that_holds) {
    struct Case {
        const char* name;
        ScreenInput in;
        const char* l1;
        const char* l2;  // null: not checked
        glm::vec3 colour;
    };
    ScreenInput cut_cold = job(ScreenKind::CUTTER, Items::SILICON_WAFER, 2, 50.0, 120.0);
    cut_cold.powered = false;
    ScreenInput rec_cold = job(ScreenKind::RECYCLER, Items::IRON_INGOT, 1, 5.0, 10.0);
    rec_cold.powered = false;
    ScreenInput fur_cold = job(ScreenKind::FURNACE, Items::IRON_INGOT, 1, 5.0, 10.0);
    fur_cold.powered = false;
    ScreenInput watch;
    watch.kind = ScreenKind::FURNACE;
    // A watcher knows only the time left, 430 s = 7:10, and has no job or total. That is why its
    // bar is checked to be 0 further down.
    watch.burn_left = 430.0;
    ScreenInput ready;
    ready.kind = ScreenKind::CUTTER;
    ready.ready = 3;
    ready.powered = true;
    ScreenInput idle;
    idle.kind = ScreenKind::RECYCLER;
    idle.powered = true;
    const Case cases[] = {
        {"cutter cold", cut_cold, "НЕТ ТОКА - СТАНОК СТОИТ", nullptr, C::TEXT_WARN},
        {"recycler cold", rec_cold, "НЕТ ТОКА (НУЖНО 120 ВТ)", nullptr, C::TEXT_WARN},
        {"furnace never cold", fur_cold, "ПЛАВКА", nullptr, C::TEXT},
        {"observer", watch, "ПЛАВКА", "осталось  7:10", C::TEXT},
        {"output waiting", ready, "ГОТОВО - ЗАБЕРИТЕ", "ячейка «Готово» в станке", C::TEXT},
        {"idle", idle, "ГОТОВ К РАБОТЕ", "положите вещь в бункер", C::TEXT_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenView v = StationScreen::view(c.in);
        EXPECT_EQ(line(v.text, 0), c.l1);
        if (c.l2) {
            EXPECT_EQ(line(v.text, 1), c.l2);
        }
        EXPECT_EQ(v.colour, c.colour);
    }
    EXPECT_EQ(StationScreen::view(watch).fraction, 0.0);
    EXPECT_EQ(line(StationScreen::view(cut_cold).text, 0), "НЕТ ТОКА - СТАНОК СТОИТ");
    EXPECT_EQ(StationScreen::view(cut_cold).lights[0], C::LED_RED);
}

TEST(StationScreen, a_full_box_stops_and_blinks_the_ready_light_red) {
    // The job ended 0.01 s past zero, which would make the bar slightly more than full; it has to
    // be clamped to exactly 1.
    ScreenInput in = job(ScreenKind::STOVE, Items::COOKED_POTATO, 1, -0.01, 30.0);
    in.head_blocked = true;
    in.ready = 10;
    in.burning = false;
    in.blink = true;
    ScreenView v = StationScreen::view(in);
    EXPECT_EQ(line(v.text, 0), "СТОП: ЗАБЕРИТЕ ГОТОВОЕ");
    EXPECT_EQ(v.colour, C::TEXT_WARN);
    EXPECT_DOUBLE_EQ(v.fraction, 1.0);
    EXPECT_EQ(v.lights[2], C::LED_RED);
    in.blink = false;
    EXPECT_EQ(StationScreen::view(in).lights[2], C::LED_OFF);
}

TEST(StationScreen, the_stove_tells_its_cookware_and_the_queue_counts_the_waiting) {
    ScreenInput in;
    in.kind = ScreenKind::STOVE;
    // 95 s show as 1:35. The stove has no power, so the line also says that the cooking is paused.
    in.pot_left = 95.0;
    const ScreenView v = StationScreen::view(in);
    EXPECT_EQ(v.text, "НЕТ ТОКА\nподключите плиту к сети\nКАСТРЮЛЯ  1:35  пауза");
    EXPECT_EQ(v.colour, C::TEXT_WARN);
    EXPECT_EQ(v.lights[1], C::LED_OFF);
    ScreenInput three = job(ScreenKind::RECYCLER, Items::IRON_INGOT, 1, 5.0, 10.0);
    // Three jobs count as two waiting, because the head is being worked on. A count of one is left
    // off the item's line, where the furnace job above shows x2.
    three.queue = 3;
    EXPECT_EQ(line(StationScreen::view(three).text, 2), "ВЫДАЧА 0/64  ОЧЕРЕДЬ 2");
    EXPECT_EQ(line(StationScreen::view(three).text, 1), std::string(Items::name_of(Items::IRON_INGOT)) + "  0:05");
}
