// Lengths, silent windows, loops and golden checksums of the recipes.
#include <gtest/gtest.h>

#include <functional>

#include "audio/sfx.h"
#include "audio/sfx_catalog.h"
#include "audio/sfx_machines.h"
#include "audio/sfx_signal.h"
#include "sfx_test_util.h"

namespace {

int64_t frames(const Sfx::Stream& s) { return s->frame_count(); }

}  // namespace

TEST(SfxRecipes, fixed_lengths_are_whole_samples_of_their_durations) {
    Sfx sfx;
    struct Case {
        const char* name;
        Sfx::Stream stream;
        int64_t want;
    };
    // Durations are multiplied by 22050 and cut to whole samples: 0.09 s is 1984.5 and gives 1984.
    // Sounds made of parts cut each part separately, as in 2646 + 4410 + 1984 for the meow. The
    // knock's 30869 comes from 1.4 having no exact double: the product lands just under 30870.
    // Loops are 1764 samples (0.08 s) shorter than their raw signal, and beds carry 256 extra
    // samples at the end.
    const Case cases[] = {
        {"chop_wood 0.14 s", sfx.chop_wood(1), 3087},
        {"chop_stone 0.12 s", sfx.chop_stone(1), 2646},
        {"chop_dirt 0.16 s", sfx.chop_dirt(1), 3528},
        {"twig_snap 0.22 s", sfx.twig_snap(1), 4851},
        {"pop 0.1 s", sfx.pop(1), 2205},
        {"hurt 0.3 s", sfx.hurt(1), 6615},
        {"snore 3 s", sfx.snore(1), 66150},
        {"beep 0.09 s", sfx.beep(2), 1984},
        {"zap heavy 0.14 s", sfx.zap(true), 3087},
        {"zap light 0.2 s", sfx.zap(false), 4410},
        {"reload 0.35 s", sfx.reload_click(), 7717},
        {"thunder near 6.5 s", sfx.thunder(0, 0), 143325},
        {"thunder mid 7.5 s", sfx.thunder(1, 0), 165375},
        {"thunder far 8.5 s", sfx.thunder(2, 1), 187425},
        {"sonic boom 2.2 s", sfx.sonic_boom(1), 48510},
        {"crash 3.6 s", sfx.crash_impact(1, 2), 79380},
        {"break 0.26 s", sfx.break_block("stone"), 5733},
        {"fire bed", sfx.fire(1), 88200 + 256},
        {"boil bed", sfx.boil(1), 88200 + 256},
        {"oven bed", sfx.oven(), 88200 + 256},
        {"saw 2.92 s", sfx.saw(1), 66150 - 1764},
        {"recycler 3.12 s", sfx.recycler(1), 70560 - 1764},
        {"fountain 3.92 s", sfx.fountain(4242), 88200 - 1764},
        {"door 0.6 s", sfx.door_slide(true), 13230},
        {"robot_wake 1.6 s", sfx.robot_wake(1), 35280},
        {"blaster 0.22 s", sfx.blaster(1), 4851},
        {"whizz 0.25 s", sfx.whizz(1), 5512},
        {"saber_ignite 0.8 s", sfx.saber_ignite(1), 17640},
        {"saber_hum 1 s", sfx.saber_hum(1), 22050},
        {"saber_swing 0.42 s", sfx.saber_swing(1), 9261},
        {"saber_off 0.45 s", sfx.saber_off(1), 9922},
        {"saber_clash 0.35 s", sfx.saber_clash(1), 7717},
        {"meow variant 0: 0.12 + 0.2 + echo 0.09 s", sfx.cat_meow(0), 2646 + 4410 + 1984},
        {"purr 2.4 s", sfx.cat_purr(), 52920},
        {"drip 0.12 s + 0.9 s tail", sfx.cave("drip", 0), 2646 + 19845},
        {"knock 1.4 s + 1.2 s tail", sfx.cave("knock", 1), 30869 + 26460},
        {"web without tail", sfx.cave("web", 0), 7717},
        {"bubble 0.09 s + 0.4 s tail", sfx.cave("bubble", 0), 1984 + 8820},
        {"unknown cave kind", sfx.cave("howl", 0), 2205},
        {"flies 1.2 s", sfx.flies(), 26460},
        {"screech 1.15 s", sfx.screech(0), 25357},
        {"splash big 0.75 s", sfx.splash(0, true), 16537},
        {"splash small 0.4 s", sfx.splash(0, false), 8820},
        {"grave 1.6 s", sfx.grave_crumble(0), 35280},
        {"place glass 0.32 s", sfx.place("glass", 0), 7056},
        {"place metal 0.45 s", sfx.place("metal", 0), 9922},
        {"place cloth 0.18 s", sfx.place("cloth", 0), 3969},
        {"place electric 0.26 s", sfx.place("electric", 0), 5733},
        {"place other: thump 0.2 s", sfx.place("ladder", 0), 4410},
        {"step grass 0.22 s", sfx.step("grass", 0), 4851},
        {"step dirt 0.17 s", sfx.step("dirt", 0), 3748},
        {"step sand 0.24 s", sfx.step("sand", 0), 5292},
        {"step stone 0.16 s", sfx.step("stone", 0), 3528},
        {"step gravel 0.26 s", sfx.step("gravel", 0), 5733},
        {"step wood 0.2 s", sfx.step("wood", 0), 4410},
        {"step metal 0.32 s", sfx.step("metal", 0), 7056},
        {"step snow 0.26 s", sfx.step("snow", 0), 5733},
        {"step water 0.34 s", sfx.step("water", 0), 7497},
        {"step resin 0.3 s", sfx.step("resin", 0), 6615},
        {"step slag 0.22 s", sfx.step("slag", 0), 4851},
        {"step glass 0.25 s", sfx.step("glass", 0), 5512},
        {"unknown step kind", sfx.step("leaves", 0), 2205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frames(c.stream), c.want);
        EXPECT_EQ(c.stream->rate(), 22050);
        EXPECT_EQ(c.stream->channels(), 1);
    }
}

TEST(SfxRecipes, drawn_lengths_stay_in_their_ranges_for_every_variant) {
    Sfx sfx;
    struct Case {
        const char* name;
        std::function<Sfx::Stream(int)> make;
        double lo, hi;  // seconds
    };
    // The meow row uses 1 + v % 3, giving variants 1, 2, 3, 1. Variant 0 has a fixed length of
    // 9040 samples, about 0.41 s, which lies below this range and is checked in the table of fixed
    // lengths.
    const Case cases[] = {
        {"sizzle", [&](int v) { return sfx.sizzle(v); }, 0.26, 0.34},
        {"servo", [&](int v) { return sfx.servo(v); }, 0.3, 0.6},
        {"meow 1-3", [&](int v) { return sfx.cat_meow(1 + v % 3); }, 0.64, 0.99},
        {"hiss", [&](int v) { return sfx.cat_hiss(v); }, 0.55, 0.8},
        {"squeak", [&](int v) { return sfx.mouse_squeak(v); }, 0.075, 0.51},
        {"cluck", [&](int v) { return sfx.hen_cluck(v); }, 0.3, 2.1},
        {"crow", [&](int v) { return sfx.rooster_crow(v); }, 1.7, 2.2},
        {"peep", [&](int v) { return sfx.chick_peep(v); }, 0.28, 1.36},
        {"gate open", [&](int v) { return sfx.gate(true, v); }, 0.47, 0.65},
        {"gate shut", [&](int v) { return sfx.gate(false, v); }, 0.38, 0.46},
        {"chirp", [&](int v) { return sfx.chirp(7 * v + 1); }, 0.16, 0.8},
        {"howl", [&](int v) { return sfx.wolf_howl(13 * v + 5); }, 2.6, 3.6},
        {"growl", [&](int v) { return sfx.wolf_growl(11 * v + 3); }, 0.6, 1.0},
        {"whisper + 1 s tail", [&](int v) { return sfx.cave("whisper", v); }, 2.8, 3.6},
        {"groan + 1.2 s tail", [&](int v) { return sfx.cave("groan", v); }, 3.4, 4.2},
    };
    for (const Case& c : cases) {
        // Four values reach each slot of the four-slot sounds. Sounds with fewer slots, such as
        // the hiss, just return a cached stream again.
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(testing::Message() << c.name << " variant " << v);
            const double s = seconds_of(*c.make(v));
            EXPECT_GE(s, c.lo);
            EXPECT_LE(s, c.hi);
        }
    }
    EXPECT_LT(seconds_of(*sfx.zap(true)), seconds_of(*sfx.zap(false)));
}

TEST(SfxRecipes, silent_windows_are_exactly_silent) {
    Sfx sfx;
    struct Case {
        const char* name;
        Sfx::Stream stream;
        // The window is half open: from is checked, to is not.
        size_t from, to;  // samples
    };
    // Windows sit a sample or two inside the nominal times, so rounding at an edge can't fail the
    // test. The reload gap runs from 661.5 to 1764 in samples and is checked from 663 up to 1763.
    // The chirp is built anew on each call, but the same seed gives the same length, so its window
    // fits the stream under test. Its 661 samples are the last 0.03 s.
    const Case cases[] = {
        {"snore pause 1.275-1.5 s", sfx.snore(2), 28115, 33075},
        {"snore pause 2.775-3.0 s", sfx.snore(2), 61190, 66150},
        {"reload gap 0.03-0.08 s", sfx.reload_click(), 663, 1763},
        {"unknown step kind", sfx.step("ladder", 1), 0, 2205},
        {"unknown cave kind", sfx.cave("roar", 1), 0, 2205},
        {"bed tail", sfx.oven(), 88200, 88456},
        {"bed first sample", sfx.fire(0), 0, 1},
        {"chirp ends in its gap", sfx.chirp(8), size_t(frames(sfx.chirp(8)) - 661), size_t(frames(sfx.chirp(8)))},
        {"thunder fades to exactly 0", sfx.thunder(2, 0), 187424, 187425},
        {"near thunder too", sfx.thunder(0, 1), 143324, 143325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // all_zero stops at the end of the data, so a window lying past it would pass without
        // looking at a single sample.
        ASSERT_LE(c.to, c.stream->samples().size());
        EXPECT_TRUE(all_zero(c.stream->samples(), c.from, c.to));
    }
    // Just outside the snore's pause it breathes.
    EXPECT_FALSE(all_zero(sfx.snore(2)->samples(), 26000, 28000));
}

TEST(SfxRecipes, seamless_loops_resume_where_their_tail_was_cut) {
    // After the cut, the first sample is the one that followed the last.
    struct Case {
        const char* name;
        sfx_dsp::Samples raw;
        engine::PcmStream stream;
        bool saturate;
    };
    // Each row pairs the signal before the cut with the finished stream from the same seed, so
    // samples can be matched by index.
    const Case cases[] = {
        {"saw", SfxMachines::saw_signal(1), SfxMachines::saw(1), true},
        {"recycler", SfxMachines::recycler_signal(1), SfxMachines::recycler(1), true},
        {"fountain", SfxMachines::fountain_signal(4242), SfxMachines::fountain(4242), false},
    };
    // 0.08 s at 22050 samples per second, the length that the cross-fade takes off the end.
    const size_t f = 1764;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t n = c.raw.size();
        // Sends one raw sample through the same 16-bit conversion as the stream, so the comparison
        // can be exact. Saw and recycler also get a gain of 0.7 and a clamp first: a raw 2.0
        // becomes 1.4, then 1.0, then 30000.
        auto expect16 = [&](float v) {
            const double x = c.saturate ? std::clamp(0.7 * double(v), -1.0, 1.0) : double(v);
            return SfxSignal::wav({float(x)}).samples()[0];
        };
        ASSERT_EQ(c.stream.samples().size(), n - f);
        // For the saw, n is 66150, so the stream starts with raw sample 64386 and ends with raw
        // sample 64385. Playing the end and then the start again follows the raw signal's own
        // order across the join.
        EXPECT_EQ(c.stream.samples().front(), expect16(c.raw[n - f]));
        EXPECT_EQ(c.stream.samples().back(), expect16(c.raw[n - f - 1]));
        // The samples are cut to fit end to end, but the stream itself carries no loop setting.
        EXPECT_EQ(c.stream.loop_mode(), engine::LoopMode::NONE);
    }
}

TEST(SfxRecipes, looping_streams_join_without_a_click) {
    Sfx sfx;
    for (const Sfx::Stream& s : {sfx.saber_hum(1), sfx.cat_purr(), sfx.flies()}) {
        EXPECT_EQ(s->loop_mode(), engine::LoopMode::FORWARD);
        EXPECT_EQ(s->loop_begin(), 0);
        EXPECT_EQ(s->loop_end(), s->frame_count());
    }
    // The hum finishes its second on whole cycles: the jump from its last
    // sample back to its first is no bigger than any step inside it.
    const std::vector<int16_t>& hum = sfx.saber_hum(1)->samples();
    int largest_step = 0;
    // The int16_t values are promoted to int before subtracting, so a swing of up to 65535 does
    // not overflow.
    for (size_t i = 1; i < hum.size(); ++i) largest_step = std::max(largest_step, std::abs(hum[i] - hum[i - 1]));
    // (The smoothed hiss in it does not restart, so allow a little more.)
    EXPECT_LE(std::abs(hum.front() - hum.back()), 1.5 * largest_step);
}

TEST(SfxRecipes, tones_sit_at_their_frequencies) {
    Sfx sfx;
    struct Case {
        const char* name;
        Sfx::Stream stream;
        double from_s, to_s, hz;
    };
    // The blade is measured only over its last 0.2 s, since its pitch has to settle first. The
    // beeps hold one tone and are measured over their whole length.
    const Case cases[] = {
        {"copper beep", sfx.beep(12), 0.0, 0.09, 660.0},
        {"gold beep", sfx.beep(13), 0.0, 0.09, 1180.0},
        {"other ore beep", sfx.beep(11), 0.0, 0.09, 880.0},
        {"robot beep", sfx.beep(2), 0.0, 0.09, 880.0},
        {"ignited blade settles at 105 Hz", sfx.saber_ignite(3), 0.6, 0.8, 105.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search runs from half to one and a half times the expected pitch, which keeps the
        // octaves above and below out of the result. The tolerance of 2 percent is 2.1 Hz for the
        // blade and 13.2 Hz for the copper beep.
        const double hz = dominant_hz(c.stream->samples(), size_t(c.from_s * 22050), size_t(c.to_s * 22050),
                                      c.hz * 0.5, c.hz * 1.5);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.02);
    }
}

TEST(SfxRecipes, every_generator_gives_the_same_samples_for_the_same_seed) {
    // Rows build straight from the catalog, so both streams are computed. Going through Sfx could
    // return one cached object twice and prove nothing. A generator added to the catalog is
    // covered without a change here.
    for (const SfxGeneratorRow& row : SfxCatalog::rows()) {
        SCOPED_TRACE(row.name);
        const engine::PcmStream a = row.build(17, row.default_kind);
        const engine::PcmStream b = row.build(17, row.default_kind);
        // Two empty streams would compare equal, so length is checked first.
        EXPECT_GT(a.frame_count(), 0);
        EXPECT_EQ(a.samples(), b.samples());
    }
}

TEST(SfxRecipes, golden_checksums) {
    // Any change to a recipe, the generator or the conversion shows here. If a
    // change is meant, listen to the sound again before updating the value.
    Sfx sfx;
    struct Case {
        const char* name;
        Sfx::Stream stream;
        uint64_t want;
    };
    // Each slot is asked for once in a new Sfx, so it holds the sound of the seed given here.
    // Adding a row that reaches one of these slots with another seed would return the earlier
    // row's sound.
    const Case cases[] = {
        {"hurt 0", sfx.hurt(0), 0x4c91c6a0ceed43a9ull},
        {"thunder near 0", sfx.thunder(0, 0), 0x7191d1e4bb0a22a5ull},
        {"step grass 1", sfx.step("grass", 1), 0xea7592bfe9393f1full},
        {"cat meow 2", sfx.cat_meow(2), 0xec52290957db66b5ull},
        {"saw 1", sfx.saw(1), 0xa37730aba79ef3eull},
        {"place metal 0", sfx.place("metal", 0), 0x7dbcac9616933cbeull},
        {"rooster crow 3", sfx.rooster_crow(3), 0x19363f8fa9d5c65eull},
        {"cave whisper 1", sfx.cave("whisper", 1), 0xef34b7f2d967305full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On failure the actual value is printed in hex, in the form the table uses. The checksum
        // covers samples only, not the rate or loop points.
        EXPECT_EQ(checksum(*c.stream), c.want) << std::hex << checksum(*c.stream);
    }
}

namespace {

// Energy of the first difference: follows clicks and noise bursts, and
// ignores the low tones under them.
double click_energy(const std::vector<int16_t>& x, double from_s, double to_s) {
    double sum = 0.0;
    const size_t a = size_t(from_s * 22050), b = std::min(x.size(), size_t(to_s * 22050));
    // Starts at 1 at the earliest because each step reads the sample before it.
    for (size_t i = std::max<size_t>(a, 1); i < b; ++i) {
        const double d = double(x[i]) - double(x[i - 1]);
        sum += d * d;
    }
    // Dividing by the window length lets windows of different sizes be compared. An empty window,
    // or one that starts past the end, gives 0; without the test, the unsigned b - a would be zero
    // or wrap to a huge number.
    return b > a ? sum / double(b - a) : 0.0;
}

}  // namespace

TEST(SfxRecipes, step_echoes_repeat_the_click_as_the_surface_says) {
    // Stone: a feedback echo repeats the click at 0.06 s and again at 0.12 s.
    // Wood: a single echo at 0.07 s, nothing at 0.14 s.
    Sfx sfx;
    // The reference outlives the temporary pointer only because the cache in sfx keeps the stream
    // alive. With an uncached generator such as chirp it would dangle.
    const std::vector<int16_t>& stone = sfx.step("stone", 0)->samples();
    // The quiet stretch between the click and its first echo serves as the noise floor for both
    // checks below.
    const double between = click_energy(stone, 0.03, 0.05);
    EXPECT_GT(click_energy(stone, 0.06, 0.07), 20.0 * between);
    // The second repeat has been through the feedback twice and is weaker, hence a factor of 5
    // where the first needs 20.
    EXPECT_GT(click_energy(stone, 0.12, 0.13), 5.0 * between);
    const std::vector<int16_t>& wood = sfx.step("wood", 0)->samples();
    const double wood_gap = click_energy(wood, 0.04, 0.065);
    EXPECT_GT(click_energy(wood, 0.07, 0.08), 10.0 * wood_gap);
    // With a feedback echo like stone's, the second repeat would fall in this window. It has to
    // stay near the level of the gap instead.
    EXPECT_LT(click_energy(wood, 0.14, 0.15), 2.0 * wood_gap);
}

TEST(SfxRecipes, only_near_and_mid_thunder_open_with_a_crack) {
    Sfx sfx;
    // Compares the first 0.3 s with the rumble between 3 and 6 s, so overall loudness cancels out.
    // Even the shortest thunder lasts 6.5 s, so the later window lies inside the sound. The floor
    // of 1.0 avoids dividing by almost nothing when the rumble is very smooth.
    auto opening = [](const Sfx::Stream& s) {
        return click_energy(s->samples(), 0.0, 0.3) / std::max(1.0, click_energy(s->samples(), 3.0, 6.0));
    };
    EXPECT_GT(opening(sfx.thunder(0, 0)), 10.0);
    EXPECT_GT(opening(sfx.thunder(1, 0)), 10.0);
    EXPECT_LT(opening(sfx.thunder(2, 0)), 3.0);  // the far one only rumbles
}
