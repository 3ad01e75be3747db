/*
 * Plays sounds on NullAudio, a device with no output whose clock moves only when a test calls
 * update(). Players made by the device take a stream or a generator, and the device records each
 * play with its stream, offset and mix. The tests read those records and the players' state to
 * check timing, looping, gain and the finished signal. They also check lifetimes: players may be
 * freed during a signal or outlive the device.
 */
#include "engine/audio/null_audio.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_math.h"
#include "engine/audio/audio_output.h"

using namespace engine;

namespace {

// A constant level is enough, as these tests look at length and gain, not at samples. 0.01 s makes
// 220 frames.
PcmStreamPtr tone(double seconds, LoopMode loop = LoopMode::NONE) {
    auto s = std::make_shared<PcmStream>(std::vector<int16_t>(size_t(seconds * 22050), 1000), 22050, 1);
    s->set_loop(loop);
    return s;
}

}  // namespace

// A bot's process plays hours of sounds and voices here: the records keep
// only the latest, so the streams of old plays are let go.
TEST(NullAudio, keeps_only_the_latest_records_and_lets_old_streams_go) {
    NullAudio audio;
    std::unique_ptr<AudioPlayer> p = audio.create_player();
    // Watches the first stream without keeping it alive.
    std::weak_ptr<const PcmStream> first;
    const int plays = int(4 * NullAudio::PLAYS_KEPT);
    for (int k = 0; k < plays; ++k) {
        // s dies at the end of each pass, so afterwards only the player or the device's records
        // could hold a stream. The 0.05 s update outlasts the 0.01 s tone, so each play is over
        // before the next.
        PcmStreamPtr s = tone(0.01);
        if (k == 0) first = s;
        p->set_stream(s);
        p->play();
        audio.update(0.05);
    }
    // The count covers every play, while the list of records stays between one and two times
    // PLAYS_KEPT.
    EXPECT_EQ(audio.play_count(), plays);
    EXPECT_LE(audio.plays().size(), 2 * NullAudio::PLAYS_KEPT);
    EXPECT_GE(audio.plays().size(), NullAudio::PLAYS_KEPT);
    EXPECT_TRUE(first.expired()) << "the first play's stream is still held";
}

TEST(NullAudio, records_requests_and_finishes_after_the_stream_at_its_pitch) {
    NullAudio audio;
    std::unique_ptr<AudioPlayer> p = audio.create_player();
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    const PcmStreamPtr s = tone(1.0);
    p->set_stream(s);
    p->set_pitch(2.0);  // one second of sound lasts half a second
    p->set_volume_db(-6.0);
    p->play();
    ASSERT_EQ(audio.play_count(), 1);
    EXPECT_EQ(audio.plays()[0].stream, s);
    EXPECT_NEAR(audio.plays()[0].mix.gain, db_to_linear(-6.0), 1e-12);
    EXPECT_TRUE(p->playing());
    audio.update(0.3);
    EXPECT_TRUE(p->playing());
    // 0.3 s at pitch 2 moves 0.6 s through the stream; the next 0.3 s would reach 1.2 s, past its
    // end.
    EXPECT_NEAR(p->playback_position(), 0.6, 1e-9);
    audio.update(0.3);
    EXPECT_FALSE(p->playing());
    EXPECT_EQ(finished, 1);
    audio.update(0.3);
    EXPECT_EQ(finished, 1);  // once
}

TEST(NullAudio, loops_never_finish_and_stop_emits_nothing) {
    NullAudio audio;
    std::unique_ptr<AudioPlayer> looped = audio.create_player();
    std::unique_ptr<AudioPlayer> stopped = audio.create_player();
    int finished = 0;
    looped->finished.connect([&] { ++finished; });
    stopped->finished.connect([&] { ++finished; });
    looped->set_stream(tone(0.5, LoopMode::FORWARD));
    stopped->set_stream(tone(0.5));
    looped->play(0.25);
    stopped->play();
    stopped->stop();
    for (int i = 0; i < 10; ++i) audio.update(0.2);
    EXPECT_TRUE(looped->playing());
    EXPECT_FALSE(stopped->playing());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(audio.stop_count(), 1);
    // Starting at 0.25 s, ten updates of 0.2 s reach 2.25 s: four whole loops and 0.25 s into the
    // fifth.
    EXPECT_NEAR(looped->playback_position(), std::fmod(0.25 + 2.0, 0.5), 1e-9);
}

TEST(NullAudio, play_offsets_are_clamped_into_the_stream) {
    NullAudio audio;
    std::unique_ptr<AudioPlayer> p = audio.create_player();
    p->set_stream(tone(1.0));
    for (double offset : {-3.0, 0.4, 9.0}) {
        p->play(offset);
        // -3 becomes 0, 0.4 stays and 9 becomes 1, the stream's length.
        EXPECT_NEAR(audio.plays().back().from_seconds, std::clamp(offset, 0.0, 1.0), 1e-12);
    }
    // Without a stream nothing is asked for.
    std::unique_ptr<AudioPlayer> empty = audio.create_player();
    empty->play();
    // The three plays are those of the loop; the player without a stream added none.
    EXPECT_EQ(audio.play_count(), 3);
    EXPECT_FALSE(empty->playing());
}

TEST(NullAudio, positional_gain_follows_listener_buses_and_range) {
    NullAudio audio;
    const int music = audio.buses().add("Music");
    std::unique_ptr<AudioPlayer> p = audio.create_positional_player();
    p->set_stream(tone(5.0));
    p->set_unit_size(9.0);
    p->set_max_distance(40.0);
    p->set_max_db(6.0);
    AudioListener ear;
    ear.position = {3000.0, 0.0, 0.0};  // on a planet's surface: up is +x
    ear.up = {1.0, 0.0, 0.0};
    ear.forward = {0.0, 0.0, -1.0};
    audio.set_listener(ear);
    p->set_position(ear.position + glm::dvec3(0.0, 18.0, 0.0));
    p->play();
    // 18 is twice the unit size of 9, which costs 6.02 dB.
    EXPECT_NEAR(linear_to_db(p->effective_gain()), -6.0206, 1e-3);
    // Right is forward × up = (0, -1, 0) here, so 18 along +y is a local x of -18.
    EXPECT_LT(audio.last_mix(audio.plays().back().voice)->local_position.x, -17.9);  // +y is on the left
    p->set_position(ear.position + glm::dvec3(0.0, 41.0, 0.0));
    audio.update(0.01);
    EXPECT_EQ(p->effective_gain(), 0.0);
    // At exactly the unit size distance costs nothing, so the -10 dB checked below comes from the
    // Music bus alone.
    p->set_position(ear.position + glm::dvec3(0.0, 9.0, 0.0));
    p->set_bus("Music");
    audio.buses().set_volume_db(music, -10.0);
    audio.update(0.01);
    EXPECT_NEAR(linear_to_db(p->effective_gain()), -10.0, 1e-9);
    audio.buses().set_mute(music, true);
    audio.update(0.01);
    EXPECT_EQ(p->effective_gain(), 0.0);
}

TEST(NullAudio, players_may_go_away_in_their_own_finished_slot_or_after_the_device) {
    auto audio = std::make_unique<NullAudio>();
    std::unique_ptr<AudioPlayer> a = audio->create_player();
    std::unique_ptr<AudioPlayer> b = audio->create_player();
    a->set_stream(tone(0.1));
    b->set_stream(tone(0.1));
    a->finished.connect([&] { b.reset(); });  // frees another finished player mid-emit
    b->finished.connect([&] { a.reset(); });
    a->play();
    b->play();
    // One step of 0.5 s ends both 0.1 s tones, so both players are due in the same update.
    // Whichever signals first frees the other, which update() must then not touch.
    audio->update(0.5);
    // Either order is accepted, but at least one player must be gone.
    EXPECT_TRUE(!a || !b);
    EXPECT_EQ(audio->player_count(), (a ? 1 : 0) + (b ? 1 : 0));
    std::unique_ptr<AudioPlayer> survivor = audio->create_player();
    // The device goes first here, so the player's later calls must not reach into it.
    audio.reset();
    survivor->set_stream(tone(0.1));
    survivor->play();  // a silent shell now
    EXPECT_FALSE(survivor->playing());
}

TEST(NullAudio, generators_drain_at_their_rate_and_never_finish) {
    NullAudio audio;
    auto gen = std::make_shared<GeneratorStream>(8000, 0.4);
    // 8000 frames a second for 0.4 s is 3200.
    EXPECT_EQ(gen->capacity_frames(), 3200);
    int pushed = 0;
    while (gen->push_frame(0.5f, 0.5f)) ++pushed;
    EXPECT_EQ(pushed, 3200);
    EXPECT_EQ(gen->frames_available(), 0);
    std::unique_ptr<AudioPlayer> p = audio.create_positional_player();
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->set_generator(gen);
    p->play();
    audio.update(0.1);
    // 0.1 s at 8000 Hz plays 800 frames, which makes room for as many new ones.
    EXPECT_EQ(gen->frames_available(), 800);
    // A full second would take 8000 frames, but only 2400 are left, so the buffer runs dry.
    audio.update(1.0);
    EXPECT_EQ(gen->frames_buffered(), 0);
    EXPECT_TRUE(p->playing());  // a dry buffer is a pause, not an end
    EXPECT_EQ(finished, 0);
}

TEST(AudioOutput, servers_get_the_null_backend_and_clients_always_get_one) {
    EXPECT_EQ(open_audio_output({.want_sound = false})->backend_name(), "null");
    // With or without a sound card the client starts.
    std::unique_ptr<AudioDevice> any = open_audio_output({.want_sound = true});
    ASSERT_NE(any, nullptr);
    EXPECT_GT(any->mix_rate(), 0);
}
