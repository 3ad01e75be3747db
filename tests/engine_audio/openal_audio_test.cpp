// The real backend, rendered through OpenAL Soft's loopback device (no sound
// card needed). Without the loopback extension the test skips, except in CI.
#include "engine/audio/openal_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;

namespace {

constexpr int RATE = 48000;

std::unique_ptr<OpenAlAudio> open_or_skip() {
    std::unique_ptr<OpenAlAudio> al = OpenAlAudio::open_loopback(RATE);
    if (!al && std::getenv("CI")) ADD_FAILURE() << "no OpenAL loopback device in CI";
    return al;
}

PcmStreamPtr sine(double seconds, double hz, LoopMode loop = LoopMode::FORWARD) {
    std::vector<int16_t> x(size_t(seconds * 22050));
    for (size_t i = 0; i < x.size(); ++i) x[i] = int16_t(12000.0 * std::sin(2.0 * M_PI * hz * double(i) / 22050.0));
    auto s = std::make_shared<PcmStream>(std::move(x), 22050, 1);
    s->set_loop(loop);
    return s;
}

struct Rms {
    double left = 0.0, right = 0.0;
};

Rms render_rms(OpenAlAudio& al, int frames) {
    std::vector<float> buf(size_t(frames) * 2);
    al.render(buf.data(), frames);  // settle the mixer on the new state
    al.render(buf.data(), frames);
    Rms r;
    for (int i = 0; i < frames; ++i) {
        r.left += double(buf[size_t(i) * 2]) * buf[size_t(i) * 2];
        r.right += double(buf[size_t(i) * 2 + 1]) * buf[size_t(i) * 2 + 1];
    }
    r.left = std::sqrt(r.left / frames);
    r.right = std::sqrt(r.right / frames);
    return r;
}

}  // namespace

TEST(OpenAlLoopback, positional_sources_pan_in_the_listeners_own_frame) {
    std::unique_ptr<OpenAlAudio> al = open_or_skip();
    if (!al) GTEST_SKIP() << "OpenAL loopback device unavailable";
    struct Case {
        const char* name;
        glm::dvec3 up, forward, offset;
        bool right_louder;
    };
    const Case cases[] = {
        {"upright, source to the right", {0, 1, 0}, {0, 0, -1}, {5, 0, 0}, true},
        {"upright, source to the left", {0, 1, 0}, {0, 0, -1}, {-5, 0, 0}, false},
        {"tilted up +x, source at +y is on the left", {1, 0, 0}, {0, 0, -1}, {0, 5, 0}, false},
        {"tilted up +x, source at -y is on the right", {1, 0, 0}, {0, 0, -1}, {0, -5, 0}, true},
        {"on a planet: up along the position", {0.6, 0.8, 0}, {0, 0, -1}, {0.8, -0.6, 0}, true},
    };
    std::unique_ptr<AudioPlayer> p = al->create_positional_player();
    p->set_stream(sine(1.0, 440.0));
    p->set_unit_size(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioListener ear;
        ear.position = glm::dvec3(2400.0, 1800.0, 0.0);  // far from the origin, as on a planet
        ear.up = c.up;
        ear.forward = c.forward;
        al->set_listener(ear);
        p->set_position(ear.position + c.offset);
        p->play();
        al->update(0.0);
        const Rms r = render_rms(*al, 4800);
        const double loud = c.right_louder ? r.right : r.left;
        const double quiet = c.right_louder ? r.left : r.right;
        EXPECT_GT(loud, 0.01);
        EXPECT_GT(loud, 4.0 * quiet);
        p->stop();
    }
}

TEST(OpenAlLoopback, flat_players_are_centred_and_follow_bus_and_range) {
    std::unique_ptr<OpenAlAudio> al = open_or_skip();
    if (!al) GTEST_SKIP() << "OpenAL loopback device unavailable";
    std::unique_ptr<AudioPlayer> flat = al->create_player();
    flat->set_stream(sine(1.0, 300.0));
    flat->play();
    al->update(0.0);
    const Rms centred = render_rms(*al, 4800);
    EXPECT_GT(centred.left, 0.01);
    EXPECT_NEAR(centred.left, centred.right, 0.05 * centred.left);
    al->buses().set_mute(0, true);
    al->update(0.0);
    const Rms muted = render_rms(*al, 4800);
    EXPECT_LT(muted.left, 1e-4);
    al->buses().set_mute(0, false);
    flat->stop();

    std::unique_ptr<AudioPlayer> far = al->create_positional_player();
    far->set_stream(sine(1.0, 300.0));
    far->set_max_distance(40.0);
    far->set_position({0.0, 0.0, -41.0});
    far->play();
    al->update(0.0);
    EXPECT_LT(render_rms(*al, 4800).left, 1e-4);  // a hard cut-off beyond the range
}

TEST(OpenAlLoopback, a_played_out_stream_emits_finished_once) {
    std::unique_ptr<OpenAlAudio> al = open_or_skip();
    if (!al) GTEST_SKIP() << "OpenAL loopback device unavailable";
    std::unique_ptr<AudioPlayer> p = al->create_player();
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->set_stream(sine(0.05, 500.0, LoopMode::NONE));
    p->play();
    al->update(0.0);
    EXPECT_TRUE(p->playing());
    std::vector<float> buf(size_t(RATE / 5) * 2);
    al->render(buf.data(), RATE / 5);  // 0.2 s: well past the end
    al->update(0.2);
    al->update(0.2);
    EXPECT_FALSE(p->playing());
    EXPECT_EQ(finished, 1);
}

TEST(OpenAlLoopback, generator_frames_reach_the_output) {
    std::unique_ptr<OpenAlAudio> al = open_or_skip();
    if (!al) GTEST_SKIP() << "OpenAL loopback device unavailable";
    auto gen = std::make_shared<GeneratorStream>(8000, 0.4);
    for (int i = 0; gen->push_frame(float(0.4 * std::sin(i * 0.3)), float(0.4 * std::sin(i * 0.3))); ++i) {
    }
    std::unique_ptr<AudioPlayer> p = al->create_player();
    p->set_generator(gen);
    p->play();
    al->update(0.0);
    EXPECT_LT(gen->frames_buffered(), gen->capacity_frames());  // the backend took its first chunks
    const Rms r = render_rms(*al, 2400);
    EXPECT_GT(r.left, 0.01);
}

TEST(OpenAlDefaultDevice, plays_a_stream_to_its_end_in_real_time) {
    // CI runs with ALSOFT_DRIVERS=null, which gives a real-time device without
    // a sound card; elsewhere a machine without one skips.
    std::unique_ptr<OpenAlAudio> al = OpenAlAudio::open_default();
    if (!al) {
        if (std::getenv("CI")) FAIL() << "no OpenAL device in CI (is ALSOFT_DRIVERS=null set?)";
        GTEST_SKIP() << "no OpenAL output device";
    }
    EXPECT_EQ(al->backend_name(), "openal");
    std::unique_ptr<AudioPlayer> p = al->create_positional_player();
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->set_stream(sine(0.05, 600.0, LoopMode::NONE));
    p->set_position({1.0, 0.0, -2.0});
    p->play();
    al->update(0.0);
    EXPECT_TRUE(p->playing());
    for (int i = 0; i < 100 && finished == 0; ++i) {  // at most 2 s
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        al->update(0.02);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p->playing());
}
