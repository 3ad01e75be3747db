/*
 * Turns a ScreenInput into text, colour, bar fraction and lights, keeping nothing between calls.
 * The first two lines follow a fixed precedence: a queued job, a burn countdown, output waiting,
 * no power, then idle. The third line and the lights are worked out afterwards from the same
 * input, so they can report something the first lines leave out.
 */
#include "machines/station_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "items/items.h"
#include "items/recycler.h"
#include "machines/job_code.h"

namespace {

struct ScreenWords {
    const char* work;
    const char* power;  // null: the station needs no power
    const char* take;
    const char* connect;
    const char* idle1;
    const char* idle2;
};

// Rows must stand in the order of the ScreenKind enum, since view indexes by its integer value.
// The furnace's two null entries are not read, because the furnace never counts as cold.
constexpr ScreenWords WORDS[] = {
    {"ПЛАВКА", nullptr, "откройте печь: ячейка «Готово»", nullptr, "ПЕЧЬ ГОТОВА", "ждёт руду и топливо"},
    {"ДУХОВКА", "НЕТ ТОКА - ДУХОВКА ОСТЫЛА", "откройте плиту: ячейка «Готово»", "подключите плиту к сети",
     "ПЛИТА ГОТОВА", "ждёт продукты"},
    {"РАСПИЛ", "НЕТ ТОКА - СТАНОК СТОИТ", "ячейка «Готово» в станке", "подключите станок к сети", "СТАНОК ГОТОВ",
     "ждёт слиток кремния"},
    {"ПЕРЕРАБОТКА", "НЕТ ТОКА (НУЖНО %d ВТ)", "лоток спереди", "подключите к сети", "ГОТОВ К РАБОТЕ",
     "положите вещь в бункер"},
};
static_assert(std::size(WORDS) == 4, "one row per ScreenKind");

}  // namespace

int StationScreen::capacity(ScreenKind kind) {
    return kind == ScreenKind::RECYCLER ? Recycler::OUT_MAX : Items::STATION_OUT_MAX;
}

// Minutes do not roll over into hours: 3725 seconds reads "62:05".
std::string StationScreen::clock(double seconds) {
    const int64_t s = JobCode::whole_seconds(seconds);
    return engine::strf("%d:%02d", int(s / 60), int(s % 60));
}

ScreenView StationScreen::view(const ScreenInput& in) {
    using C = ScreenColours;
    const ScreenWords& w = WORDS[int(in.kind)];
    const bool cold = in.kind != ScreenKind::FURNACE && !in.powered;
    ScreenView v;
    bool stop = false;
    std::string l1, l2;
    if (in.queue > 0) {
        // The share already done: 3 s left of 12 gives 0.75. Time below zero counts as finished,
        // and the 0.01 floor avoids dividing by zero.
        v.fraction = 1.0 - std::max(in.head_left, 0.0) / std::max(in.head_total, 0.01);
        stop = in.head_blocked;
        // A blocked head outranks missing power, so the player is told to empty the box first.
        if (stop) {
            l1 = "СТОП: ЗАБЕРИТЕ ГОТОВОЕ";
            v.colour = C::TEXT_WARN;
        } else if (cold) {
            // The recycler's phrase alone has a %d, for the watts; the others are used as they
            // stand.
            l1 = in.kind == ScreenKind::RECYCLER ? engine::strf(w.power, int(Items::RECYCLER_WATTS)) : w.power;
            v.colour = C::TEXT_WARN;
        } else {
            l1 = w.work;
        }
        const std::string name(Items::name_of(in.head_item));
        const std::string t = clock(in.head_left);
        // The recycler leaves out the count because its items are queued one per job.
        l2 = in.kind == ScreenKind::RECYCLER ? engine::strf("%s  %s", name.c_str(), t.c_str())
                                             : engine::strf("%s x%d  %s", name.c_str(), in.head_count, t.c_str());
    } else if (in.burn_left > 0.0) {
        // With no queued head there is no item to name, so just the time is shown and the fraction
        // stays 0, which hides the bar.
        l1 = w.work;
        l2 = "осталось  " + clock(in.burn_left);
    } else if (in.ready > 0) {
        l1 = "ГОТОВО - ЗАБЕРИТЕ";
        l2 = w.take;
    } else if (cold) {
        l1 = "НЕТ ТОКА";
        l2 = w.connect;
        v.colour = C::TEXT_WARN;
    } else {
        l1 = w.idle1;
        l2 = w.idle2;
        v.colour = C::TEXT_IDLE;
    }
    // The head is being worked on and does not count as waiting: a queue of 3 shows 2.
    const int waiting = std::max(in.queue - 1, 0);
    std::string l3 = engine::strf(in.kind == ScreenKind::RECYCLER ? "ВЫДАЧА %d/%d  ОЧЕРЕДЬ %d" : "ВЫДАЧА %d/%d   ОЧЕРЕДЬ %d",
                                  in.ready, capacity(in.kind), waiting);
    // A cooking pot takes over the third line, hiding the output and queue counts until it is
    // done.
    if (in.kind == ScreenKind::STOVE && in.pot_left > 0.0)
        l3 = engine::strf("%s  %s%s", in.pot_is_pan ? "СКОВОРОДКА" : "КАСТРЮЛЯ", clock(in.pot_left).c_str(),
                          cold ? "  пауза" : "");
    v.text = l1 + "\n" + l2 + "\n" + l3;

    // Blocking wins over ready output here, so the shared light blinks red and does not turn green
    // while the station is stopped.
    const glm::vec3 stop_or_ready =
        stop ? (in.blink ? C::LED_RED : C::LED_OFF) : (in.ready > 0 ? C::LED_GREEN : C::LED_OFF);
    switch (in.kind) {
        case ScreenKind::FURNACE:
            // With no power light to show, the furnace gives ready and blocked a lamp each, so
            // green and blinking red can appear together.
            v.lights = {in.burning ? C::LED_ORANGE : C::LED_OFF, in.ready > 0 ? C::LED_GREEN : C::LED_OFF,
                        stop && in.blink ? C::LED_RED : C::LED_OFF};
            break;
        case ScreenKind::STOVE: {
            // A pot cooks only with power, but then lights the lamp even when no job is burning.
            const bool cooking = in.burning || (in.pot_left > 0.0 && in.powered);
            v.lights = {in.powered ? C::LED_GREEN : C::LED_RED, cooking ? C::LED_ORANGE : C::LED_OFF, stop_or_ready};
            break;
        }
        case ScreenKind::CUTTER:
        case ScreenKind::RECYCLER:
            v.lights = {in.powered ? C::LED_GREEN : C::LED_RED, in.burning ? C::LED_ORANGE : C::LED_OFF, stop_or_ready};
            break;
    }
    return v;
}
