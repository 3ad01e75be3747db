/*
 * Runs the voice chat node against a fake microphone, a fake network link and a null audio device,
 * with time advanced by hand. On the sending side, a key press starts capture, and each processed
 * frame updates the level and, when online, may put packets into the link's sent list. On the
 * receiving side, hear takes a peer's packet, creates a speaker for it if the link knows that
 * peer's head, and fills a bounded playback buffer.
 */
#include "audio/voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "audio/fake_voice_link.h"
#include "audio/voice_codec.h"
#include "engine/audio/audio_math.h"
#include "engine/audio/fake_capture.h"
#include "engine/audio/null_audio.h"

namespace {

// Members are destroyed in reverse order, so voice goes first, while the audio device, link and
// settings it was given pointers to still exist. Keep voice declared last.
struct VoiceRig {
    engine::NullAudio audio{44100};
    engine::FakeCapture* capture = nullptr;
    FakeVoiceLink link;
    std::map<std::string, double> settings;
    std::unique_ptr<Voice> voice;

    explicit VoiceRig(bool with_capture = true) {
        Voice::Links links;
        links.audio = &audio;
        if (with_capture) {
            auto c = std::make_unique<engine::FakeCapture>(44100);
            // Taken before the move: the Voice gets ownership through its links, and this raw
            // pointer only lets a test steer the device.
            capture = c.get();
            links.capture = std::move(c);
        }
        // Looked up at each call, so a test can change a setting after the rig is built. A key
        // that was not set gives nullopt, which leaves the Voice on its own default.
        links.settings = [this](std::string_view key) -> std::optional<engine::KeyValue> {
            auto it = settings.find(std::string(key));
            if (it == settings.end()) return std::nullopt;
            return engine::KeyValue(it->second);
        };
        voice = std::make_unique<Voice>(std::move(links));
        voice->net = &link;
        voice->setup_mic();
    }
    void run(double seconds, double dt = 1.0 / 60.0) {
        // Rounded rather than truncated, so that 3.0 s at 1/60 s gives 180 frames even if the
        // division lands just below.
        const int frames = int(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            voice->run_process(dt);
            audio.update(dt);
        }
    }
};

}  // namespace

TEST(Voice, talking_online_sends_a_packet_every_fourth_frame_at_sixty_frames) {
    VoiceRig rig;
    ASSERT_TRUE(rig.voice->mic_ok);
    EXPECT_TRUE(rig.audio.buses().is_muted(rig.audio.buses().find("Mic")));
    ASSERT_TRUE(rig.voice->start_talk());
    EXPECT_TRUE(rig.voice->talking);
    rig.run(3.0);
    // 0.06 s stretched to whole frames of 1/60 s: every fourth frame.
    EXPECT_NEAR(double(rig.link.sent.size()), 45.0, 1.0);
    size_t bytes = 0;
    for (const auto& p : rig.link.sent) {
        EXPECT_GE(p.size(), 1u);
        EXPECT_LE(p.size(), VoiceCodec::MAX_PACKET);
        bytes += p.size();
    }
    // Sound captured since the last packet may still be waiting. Four frames hold about 533 bytes,
    // which the tolerance of 600 covers.
    EXPECT_NEAR(double(bytes), 3.0 * 8000.0, 600.0);
    // The default tone is half scale; the default gain is 3.
    EXPECT_NEAR(rig.voice->level, 1.5, 0.01);

    // Releasing the key stops sending at once.
    rig.voice->stop_talk();
    const size_t before = rig.link.sent.size();
    rig.run(1.0);
    EXPECT_EQ(rig.link.sent.size(), before);
    EXPECT_EQ(rig.voice->level, 0.0);
}

TEST(Voice, offline_only_the_level_follows_and_gain_comes_from_the_settings) {
    VoiceRig rig;
    rig.link.is_online = false;
    rig.settings["mic_gain"] = 2.0;
    ASSERT_TRUE(rig.voice->start_talk());
    rig.run(0.5);
    EXPECT_TRUE(rig.link.sent.empty());
    // Half scale times the gain of 2 from the settings, measured though nothing is sent.
    EXPECT_NEAR(rig.voice->level, 1.0, 0.01);
}

TEST(Voice, a_capture_stall_goes_out_in_packets_the_server_accepts) {
    VoiceRig rig;
    ASSERT_TRUE(rig.voice->start_talk());
    rig.run(0.2);
    rig.link.sent.clear();
    // One frame of 0.3 s: 2646 bytes at 8 kHz, more than one packet carries.
    rig.voice->run_process(0.3);
    ASSERT_EQ(rig.link.sent.size(), 2u);
    EXPECT_EQ(rig.link.sent[0].size(), VoiceCodec::MAX_PACKET);
    EXPECT_GT(rig.link.sent[1].size(), 0u);
    // The stalled 0.3 s and what waited since the last packet (under 0.06 s).
    const size_t total = rig.link.sent[0].size() + rig.link.sent[1].size();
    // 0.3 s at 8000 bytes a second is 2400 bytes; the 0.06 s that may have been waiting adds at
    // most 480.
    EXPECT_GE(total, 2400u);
    EXPECT_LE(total, 2400u + 480u);
}

TEST(Voice, refusals_give_their_reason_once_per_press_and_the_next_press_tries_again) {
    VoiceRig rig;
    rig.capture->set_refuse(true);
    EXPECT_FALSE(rig.voice->start_talk());
    EXPECT_EQ(rig.voice->mic_problem, Voice::NO_MICROPHONE);
    EXPECT_FALSE(rig.voice->talking);
    rig.run(0.5);
    EXPECT_TRUE(rig.link.sent.empty());
    rig.capture->set_refuse(false);
    EXPECT_TRUE(rig.voice->start_talk());
    // A successful start clears the reason left by the refused press.
    EXPECT_TRUE(rig.voice->mic_problem.empty());

    // With no capture device at all the reason is a different one from a device that refuses to
    // start.
    VoiceRig off(false);
    EXPECT_FALSE(off.voice->mic_ok);
    EXPECT_FALSE(off.voice->start_talk());
    EXPECT_EQ(off.voice->mic_problem, VoiceNode::OFF_IN_BUILD);
}

TEST(Voice, bytes_left_from_before_a_press_are_not_sent) {
    VoiceRig rig;
    ASSERT_TRUE(rig.voice->start_talk());
    rig.run(0.1);
    rig.voice->stop_talk();
    // The capture keeps nothing while stopped, but a real device may: fill it.
    rig.capture->start();
    // 0.4 s would come to about 3200 bytes if the next press sent it.
    rig.capture->advance(0.4);
    ASSERT_GT(rig.capture->frames_waiting(), 0);
    rig.link.sent.clear();
    ASSERT_TRUE(rig.voice->start_talk());
    rig.voice->run_process(1.0 / 60.0);
    ASSERT_EQ(rig.link.sent.size(), 1u);
    // Only this frame's capture, about 133 bytes, not the 0.4 s that waited.
    EXPECT_LT(rig.link.sent[0].size(), 200u);
}

// The heads lie on different axes, so the expected gains follow from distance alone: full at 9 m,
// half (-6.02 dB) at 18 m, and exactly zero at 41 m.
TEST(Voice, speakers_play_at_their_heads_fading_six_db_per_doubling_and_silent_past_range) {
    VoiceRig rig;
    rig.link.heads[2] = {9.0, 0.0, 0.0};
    rig.link.heads[3] = {0.0, 0.0, 18.0};
    rig.link.heads[4] = {41.0, 0.0, 0.0};
    const std::vector<uint8_t> packet(480, 111);
    for (int peer : {2, 3, 4}) rig.voice->hear(peer, packet);
    rig.voice->hear(5, packet);  // no figure shown: dropped
    ASSERT_EQ(rig.voice->speakers().size(), 3u);
    EXPECT_FALSE(rig.voice->speakers().count(5));
    rig.audio.update(0.0);
    const double at9 = rig.voice->speakers().at(2).player->effective_gain();
    const double at18 = rig.voice->speakers().at(3).player->effective_gain();
    EXPECT_NEAR(at9, 1.0, 1e-9);
    EXPECT_NEAR(engine::linear_to_db(at18 / at9), -6.02, 0.01);
    EXPECT_EQ(rig.voice->speakers().at(4).player->effective_gain(), 0.0);

    // A figure that goes away takes its voice with it; its next packet makes a new one.
    rig.link.heads.erase(3);
    // One processed frame is enough for the Voice to notice the missing head and remove the
    // speaker.
    rig.run(1.0 / 60.0);
    EXPECT_FALSE(rig.voice->speakers().count(3));
}

TEST(Voice, the_playback_buffer_holds_four_tenths_and_drops_the_tail) {
    VoiceRig rig;
    rig.link.heads[2] = {1.0, 0.0, 0.0};
    std::vector<uint8_t> first(2000, 111), second(2000, 239);
    rig.voice->hear(2, first);
    rig.voice->hear(2, second);
    const engine::GeneratorStream& pb = *rig.voice->speakers().at(2).pb;
    // 3200 frames are 0.4 s at 8 kHz. The two packets bring 4000, so the last 800 of the second
    // find no room.
    EXPECT_EQ(pb.capacity_frames(), 3200);
    EXPECT_EQ(pb.frames_buffered(), 3200);
    // As it drains, the next packet fills it again.
    rig.audio.update(0.1);
    // The 0.1 s update played 800 frames, leaving 2400; of these 2000 new ones 800 fit and the
    // rest are dropped.
    rig.voice->hear(2, first);
    EXPECT_EQ(pb.frames_buffered(), 3200);
    // Bad sizes never reach the buffer.
    rig.link.heads[6] = {1.0, 0.0, 0.0};
    // Peer 6 has a head, so only the size can be the reason for dropping these: empty is refused,
    // and so is 2001, one more than the 2000 accepted above.
    rig.voice->hear(6, {});
    rig.voice->hear(6, std::vector<uint8_t>(2001, 1));
    EXPECT_FALSE(rig.voice->speakers().count(6));
}

TEST(Voice, volume_zero_is_minus_forty_db_not_silence) {
    VoiceRig rig;
    rig.link.heads[2] = {9.0, 0.0, 0.0};
    rig.voice->hear(2, std::vector<uint8_t>(100, 1));
    // With no setting stored the volume is 1.0, which is 0 dB. The fade over distance is not part
    // of volume_db.
    EXPECT_NEAR(rig.voice->speakers().at(2).player->volume_db(), 0.0, 1e-9);
    rig.settings["voice_volume"] = 0.0;
    rig.voice->apply_volume();
    // Zero has no finite value in decibels, so the volume stops at a floor: -40 dB is a factor of
    // 0.01. apply_volume reaches speakers that already exist, with no new packet needed.
    EXPECT_NEAR(rig.voice->speakers().at(2).player->volume_db(), -40.0, 1e-9);
    rig.settings["voice_volume"] = 2.0;
    rig.voice->apply_volume();
    EXPECT_NEAR(rig.voice->speakers().at(2).player->volume_db(), 6.02, 0.01);
}
