/*
 * Writes small sound files into a temporary folder and loads them through AudioDecoder::load_file.
 * Vorbis tones come from the real encoder and MP3 silence is put together from raw frames, so
 * rate, channel count and length are known beforehand. Files that are missing, broken or of an
 * unknown type must give a null stream.
 */
#include "engine/audio/audio_decoder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scratch folder removed by the destructor, also when an ASSERT leaves the test early. The
// process id and test name keep parallel runs apart. Create it only inside a running test:
// current_test_info() is null elsewhere.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("lv_decoder_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A sine tone encoded with libvorbisenc, so no fixture file is needed.
bool write_ogg(const fs::path& file, int rate, int channels, double seconds, double hz) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number only tells apart streams that share a file, and here there is one.
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three header packets must come first and in this order. The flush after them closes
    // their last page, because Ogg Vorbis wants the audio to begin on a fresh one.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto write_page = [&] {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    };
    while (ogg_stream_flush(&os, &page)) write_page();
    const int frames = int(seconds * rate);
    float** buf = vorbis_analysis_buffer(&vd, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = float(0.5 * std::sin(2.0 * M_PI * hz * i / rate));
    vorbis_analysis_wrote(&vd, frames);
    // Writing zero frames marks the end of the input; without it the encoder would hold back the
    // last blocks and never mark the end of the stream.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    // Each block is analysed, passed through bitrate management and taken out as packets, which go
    // into pages; a page is written as soon as it is full.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) write_page();
        }
    }
    while (ogg_stream_flush(&os, &page)) write_page();
    ogg_stream_clear(&os);
    // The block and the DSP state go before vi, since the state still points to it.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(out);
    return true;
}

// MPEG-1 layer III frames (44.1 kHz, 128 kbit/s, mono) whose side
// information is all zero: valid frames that decode to silence.
void write_silent_mp3(const fs::path& file, int frame_count) {
    std::ofstream out(file, std::ios::binary);
    const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0xC0};
    // A frame at this rate is 144 * 128000 / 44100 = 417 bytes, rounded down, and the header takes
    // four of them.
    const std::string body(417 - 4, '\0');
    for (int i = 0; i < frame_count; ++i) {
        out.write(reinterpret_cast<const char*>(header), 4);
        out.write(body.data(), std::streamsize(body.size()));
    }
}

// The same seed gives the same bytes on each run, so a failure can be repeated; n = 0 leaves an
// empty file.
void write_bytes(const fs::path& file, size_t n, unsigned seed) {
    std::ofstream out(file, std::ios::binary);
    std::mt19937 gen(seed);  // any junk will do; it is not game randomness
    for (size_t i = 0; i < n; ++i) out.put(char(gen() & 0xFF));
}

}  // namespace

TEST(AudioDecoder, ogg_vorbis_decodes_with_its_rate_channels_and_length) {
    TempDir dir;
    struct Case {
        int rate, channels;
        double seconds;
    };
    const Case cases[] = {{22050, 1, 0.5}, {44100, 2, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch");
        // The capital extension checks that the type is found whatever the case of its letters.
        const fs::path file = dir.path / ("tone" + std::to_string(c.rate) + ".OGG");
        ASSERT_TRUE(write_ogg(file, c.rate, c.channels, c.seconds, 440.0));
        const std::shared_ptr<PcmStream> s = AudioDecoder::load_file(file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->rate(), c.rate);
        EXPECT_EQ(s->channels(), c.channels);
        EXPECT_NEAR(s->length_seconds(), c.seconds, 0.01);
        int16_t peak = 0;
        for (int16_t v : s->samples()) peak = std::max<int16_t>(peak, int16_t(std::abs(v)));
        // Half of full scale is about 16383; the lower bound leaves room for what lossy coding
        // changes.
        EXPECT_GT(peak, 12000);  // a 0.5 full-scale tone, not silence
    }
}

TEST(AudioDecoder, mp3_decodes_through_libmpg123) {
    TempDir dir;
    const fs::path file = dir.path / "silence.mp3";
    // Long enough to take several reads of the decoder.
    write_silent_mp3(file, 100);
    const std::shared_ptr<PcmStream> s = AudioDecoder::load_file(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rate(), 44100);
    EXPECT_EQ(s->channels(), 1);
    // A frame holds 1152 samples, so 100 frames give at most 115200. The lower bound allows the
    // decoder to drop two of them.
    EXPECT_GE(s->frame_count(), 98 * 1152);
    EXPECT_LE(s->frame_count(), 100 * 1152);
    // A track holds its samples and no room beyond them.
    EXPECT_EQ(s->samples().capacity(), s->samples().size());
}

TEST(AudioDecoder, missing_junk_and_unknown_files_give_nothing) {
    TempDir dir;
    write_bytes(dir.path / "junk.ogg", 5000, 1);
    write_bytes(dir.path / "junk.mp3", 64, 2);
    write_bytes(dir.path / "empty.mp3", 0, 3);
    // Valid Vorbis data under a .wav name, so the refusal must come from the extension. The ASSERT
    // matters: a file that was never written would also load as null and hide a mistake.
    ASSERT_TRUE(write_ogg(dir.path / "tone.wav", 22050, 1, 0.1, 440.0));
    for (const char* name : {"missing.ogg", "missing.mp3", "junk.ogg", "junk.mp3", "empty.mp3", "tone.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AudioDecoder::load_file(dir.path / name), nullptr);
    }
}
