// Bots' speech: espeak's Russian voice in the voice codec, a voice of its own
// per nickname, and heard through the game's own voice playback.
#include "talk/espeak_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "audio/fake_voice_link.h"
#include "audio/voice.h"
#include "audio/voice_codec.h"
#include "engine/audio/null_audio.h"
#include "talk/resampler.h"
#include "talk/speech_text.h"

namespace {

constexpr const char* TEN_WORDS = "Сегодня я нарублю много дров и построю себе новый дом";

std::vector<float> decode(const std::vector<uint8_t>& bytes) {
    std::vector<float> out(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = VoiceCodec::decode(bytes[i]);
    return out;
}

double rms(const std::vector<float>& s, size_t from, size_t n) {
    double acc = 0.0;
    for (size_t i = from; i < from + n && i < s.size(); ++i) acc += double(s[i]) * s[i];
    return std::sqrt(acc / double(std::max<size_t>(n, 1)));
}

// The median fundamental of the voiced 40 ms frames, by autocorrelation over
// 70..400 Hz at 8000 samples a second.
double median_pitch_hz(const std::vector<float>& s) {
    const size_t frame = 320;
    double loudest = 0.0;
    for (size_t at = 0; at + frame <= s.size(); at += frame) loudest = std::max(loudest, rms(s, at, frame));
    std::vector<double> pitches;
    for (size_t at = 0; at + frame + 120 <= s.size(); at += frame / 2) {
        if (rms(s, at, frame) < 0.3 * loudest) continue;
        double best = 0.0;
        int best_lag = 0;
        double energy = 0.0;
        for (size_t i = 0; i < frame; ++i) energy += double(s[at + i]) * s[at + i];
        for (int lag = 20; lag <= 114; ++lag) {
            double c = 0.0;
            for (size_t i = 0; i < frame; ++i) c += double(s[at + i]) * s[at + i + size_t(lag)];
            if (c > best) {
                best = c;
                best_lag = lag;
            }
        }
        if (best_lag > 0 && best > 0.5 * energy) pitches.push_back(8000.0 / best_lag);
    }
    if (pitches.empty()) return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

class EspeakVoiceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { _voice = new EspeakVoice; }
    static void TearDownTestSuite() { delete _voice; }
    static inline EspeakVoice* _voice = nullptr;
};

}  // namespace

TEST_F(EspeakVoiceTest, a_line_lasts_as_long_as_its_words_at_eight_thousand_bytes_a_second) {
    ASSERT_TRUE(_voice->ready());
    const auto ten = _voice->speak(TEN_WORDS, VoiceTraits::of("Жора", false));
    const double seconds = double(ten.size()) / VoiceCodec::RATE;
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 5.0);
    // Every voice a nickname can get keeps a ten-word line in that span.
    for (const auto& traits : {VoiceTraits{VoiceTraits::PITCH_HI, 75, VoiceTraits::RATE_HI, "ru+f4"},
                              VoiceTraits{VoiceTraits::PITCH_LO, 35, VoiceTraits::RATE_LO, "ru+m1"}}) {
        const double s = double(_voice->speak(TEN_WORDS, traits).size()) / VoiceCodec::RATE;
        EXPECT_GE(s, 2.0) << traits.variant;
        EXPECT_LE(s, 5.0) << traits.variant;
    }
    const auto two = _voice->speak("Привет, друг", VoiceTraits::of("Жора", false));
    EXPECT_GT(two.size(), 0u);
    EXPECT_LT(two.size() * 2, ten.size());
    EXPECT_TRUE(_voice->speak("  ", VoiceTraits::of("Жора", false)).empty());
}

TEST_F(EspeakVoiceTest, two_nicknames_speak_at_measurably_different_pitch) {
    ASSERT_TRUE(_voice->ready());
    // Two men of one voice variant whose names drew pitches far apart: the
    // drawn pitch alone must be heard.
    const char* names[] = {"Жора", "Вася", "Петя", "Коля", "Миша", "Гена", "Робот 7", "Боб", "Стас", "Лёва",
                           "Федя", "Тимур", "Ян", "Гоша", "Дима", "Саня"};
    const char* low_name = nullptr;
    const char* high_name = nullptr;
    for (const char* a : names)
        for (const char* b : names) {
            const VoiceTraits ta = VoiceTraits::of(a, false), tb = VoiceTraits::of(b, false);
            if (!low_name && ta.variant == tb.variant && tb.pitch - ta.pitch >= 30) {
                low_name = a;
                high_name = b;
            }
        }
    ASSERT_TRUE(low_name && high_name) << "no pair of names with pitches far apart";
    const double f_low = median_pitch_hz(decode(_voice->speak(TEN_WORDS, VoiceTraits::of(low_name, false))));
    const double f_high = median_pitch_hz(decode(_voice->speak(TEN_WORDS, VoiceTraits::of(high_name, false))));
    ASSERT_GT(f_low, 60.0) << low_name;
    EXPECT_GT(f_high, f_low * 1.15) << low_name << " " << f_low << " Hz, " << high_name << " " << f_high << " Hz";
    // A woman's voice of the same drawn pitch is higher still.
    const double f_her = median_pitch_hz(decode(_voice->speak(TEN_WORDS, VoiceTraits::of(low_name, true))));
    EXPECT_GT(f_her, f_low * 1.3) << f_her << " Hz";
}

TEST_F(EspeakVoiceTest, the_bytes_are_heard_through_the_games_voice_playback) {
    ASSERT_TRUE(_voice->ready());
    const auto bytes = _voice->speak(TEN_WORDS, VoiceTraits::of("Жора", false));
    ASSERT_FALSE(bytes.empty());

    // A player's client: the relayed packets of peer 2, standing 3 m away.
    FakeVoiceLink link;
    link.heads[2] = glm::dvec3(3.0, 0.0, 0.0);
    engine::NullAudio audio(44100);
    Voice::Links links;
    links.audio = &audio;
    Voice voice(std::move(links));
    voice.net = &link;
    voice.setup_mic();

    // As a bot sends them: 480 bytes every 0.06 s; the listener's stream
    // drains 0.06 s at its own rate between packets.
    std::vector<float> heard;
    int stream_rate = 0;
    std::vector<float> frames(44100 * 2);
    for (size_t at = 0; at < bytes.size(); at += 480) {
        const std::vector<uint8_t> packet(bytes.begin() + long(at),
                                          bytes.begin() + long(std::min(at + 480, bytes.size())));
        voice.hear(2, packet);
        auto& pb = *voice.speakers().at(2).pb;
        stream_rate = pb.mix_rate();
        const int n = pb.pop_frames(frames.data(), int(std::lround(0.06 * stream_rate)));
        for (int i = 0; i < n; ++i) heard.push_back(frames[size_t(2 * i)]);
    }
    ASSERT_GT(stream_rate, 0);
    // Nothing of the line is lost on the way.
    EXPECT_NEAR(double(heard.size()) / stream_rate, double(bytes.size()) / VoiceCodec::RATE, 0.07);
    // Speech, not silence nor noise: loud overall, and with the pitch it was sent with.
    double acc = 0.0;
    for (float s : heard) acc += double(s) * s;
    EXPECT_GT(std::sqrt(acc / double(heard.size())), 0.05);
    std::vector<int16_t> pcm(heard.size());
    for (size_t i = 0; i < heard.size(); ++i) pcm[i] = int16_t(std::clamp(heard[i], -1.0f, 1.0f) * 32767.0f);
    const std::vector<float> at_codec_rate = stream_rate == VoiceCodec::RATE
                                                 ? std::vector<float>(heard)
                                                 : Resampler(stream_rate, VoiceCodec::RATE).convert(pcm);
    const double f0 = median_pitch_hz(at_codec_rate);
    const double f_sent = median_pitch_hz(decode(bytes));
    EXPECT_GT(f0, 60.0);
    EXPECT_NEAR(f0, f_sent, 0.1 * f_sent);
}

TEST(Resampler, passes_the_voice_band_and_stops_what_would_fold_back) {
    const Resampler r(22050, 8000);
    auto level_after = [&](double hz) {
        std::vector<int16_t> pcm(22050);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(16000.0 * std::sin(2.0 * M_PI * hz * double(i) / 22050.0));
        const auto out = r.convert(pcm);
        EXPECT_EQ(out.size(), 8000u);
        return rms(out, 1000, 6000) / (16000.0 / 32768.0 / std::sqrt(2.0));
    };
    EXPECT_NEAR(level_after(300.0), 1.0, 0.02);
    EXPECT_NEAR(level_after(2500.0), 1.0, 0.05);
    // 6 kHz would fold to 2 kHz without the filter.
    EXPECT_LT(level_after(6000.0), 0.01);
}

TEST(SpeechText, reads_written_marks_as_a_person_says_them) {
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"Принеси 2 шт. «Картошка»", "Принеси 2 штуки Картошка"},
        {"отдаю тебе Бревно, 5 шт.", "отдаю тебе Бревно, 5 штук"},
        {"21 шт. и 11 шт.", "21 штука и 11 штук"},
        {"12шт. «Доски»", "12штук Доски"},
        {"Потом — ночь", "Потом , ночь"},
        {"шт. без числа", "штук без числа"},
        {"Бревно 3 и шт.", "Бревно 3 и штук"},  // the count belongs to the word right after it
    };
    for (const Case& c : cases) EXPECT_EQ(SpeechText::prepare(c.line), c.said) << c.line;
}
