#include "engine/audio/audio_decoder.h"

#include <mpg123.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/log.h"

namespace engine {

namespace {

std::string lower_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

}  // namespace

std::shared_ptr<PcmStream> AudioDecoder::load_file(const std::filesystem::path& path) {
    const std::string ext = lower_extension(path);
    if (ext == ".ogg") return load_ogg(path);
    if (ext == ".mp3") return load_mp3(path);
    return nullptr;
}

std::shared_ptr<PcmStream> AudioDecoder::load_ogg(const std::filesystem::path& path) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames <= 0 || !data || channels < 1 || channels > 2 || rate <= 0) {
        std::free(data);
        return nullptr;
    }
    std::vector<int16_t> samples(data, data + size_t(frames) * size_t(channels));
    std::free(data);
    return std::make_shared<PcmStream>(std::move(samples), rate, channels);
}

std::shared_ptr<PcmStream> AudioDecoder::load_mp3(const std::filesystem::path& path) {
    // mpg123_init is a no-op on recent versions but required on older ones.
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return nullptr;
    std::shared_ptr<PcmStream> out;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit output at the file's own rate and channel count.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (size_t i = 0; i < rate_count; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(mh, path.c_str()) == MPG123_OK && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK &&
        channels >= 1 && channels <= 2) {
        // No further format changes within the file.
        mpg123_format_none(mh);
        mpg123_format(mh, rate, channels, encoding);
        // Sized from the file's length when it is known: a track grown by
        // doubling kept up to twice its samples' memory for as long as it
        // was loaded, and tracks are the biggest thing in memory.
        std::vector<int16_t> samples;
        if (mpg123_scan(mh) == MPG123_OK)
            if (const off_t frames = mpg123_length(mh); frames > 0) samples.reserve(size_t(frames) * size_t(channels));
        std::vector<unsigned char> chunk(64 * 1024);
        for (;;) {
            size_t done = 0;
            const int rc = mpg123_read(mh, chunk.data(), chunk.size(), &done);
            const int16_t* pcm = reinterpret_cast<const int16_t*>(chunk.data());
            samples.insert(samples.end(), pcm, pcm + done / sizeof(int16_t));
            if (rc == MPG123_DONE) break;
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
                if (samples.empty()) break;
                log_warn(strf("[audio] %s: decoding stopped early", path.c_str()));
                break;
            }
        }
        samples.resize(samples.size() - samples.size() % size_t(channels));
        samples.shrink_to_fit();
        if (!samples.empty()) out = std::make_shared<PcmStream>(std::move(samples), int(rate), channels);
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return out;
}

}  // namespace engine
