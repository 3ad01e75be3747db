/*
 * Writes a finished stereo mix to disk, either as a variable-bitrate MP3 through LAME or as a
 * 16-bit PCM WAV whose header is built by hand. The MP3 path feeds the mix to the encoder in
 * chunks, flushes what it still holds, then writes the tag and closes. The WAV path knows its
 * length beforehand, so it writes the sizes first and the samples after.
 */
#include "sound_files.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 goes out as 34 12 00
// 00.
void put_u32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(b, 4);
}
void put_u16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.write(b, 2);
}

}  // namespace

bool write_mp3(const std::filesystem::path& path, const StereoBuffer& mix, int vbr_quality) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed: a half-written file never
    // stands at the path the game loads.
    const std::filesystem::path tmp = path.string() + ".part";
    // Read and write: LAME goes back to the start to put its tag there.
    FILE* f = std::fopen(tmp.c_str(), "w+b");
    if (!f) return false;
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, mix.rate());
    lame_set_out_samplerate(lame, mix.rate());
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_q(lame, vbr_quality);
    lame_set_quality(lame, 5);
    lame_set_write_id3tag_automatic(lame, 0);
    bool ok = lame_init_params(lame) >= 0;
    const int chunk = 8192;
    // LAME's stated worst case for one call, 1.25 bytes per sample plus 7200: 17440 bytes here.
    std::vector<unsigned char> buf(size_t(chunk) * 5 / 4 + 7200);
    for (size_t at = 0; ok && at < mix.frames(); at += chunk) {
        const int n = int(std::min<size_t>(chunk, mix.frames() - at));
        const int got = lame_encode_buffer_ieee_float(lame, mix.left().data() + at, mix.right().data() + at, n,
                                                      buf.data(), int(buf.size()));
        // Zero bytes is normal, since LAME holds samples back; a negative count is an error and
        // must be caught before the cast to size_t.
        ok = got >= 0 && std::fwrite(buf.data(), 1, size_t(got), f) == size_t(got);
    }
    if (ok) {
        const int got = lame_encode_flush(lame, buf.data(), int(buf.size()));
        ok = got >= 0 && std::fwrite(buf.data(), 1, size_t(got), f) == size_t(got);
    }
    // The tag describes the whole stream, so it comes after the flush, while the encoder handle is
    // still open.
    if (ok) lame_mp3_tags_fid(lame, f);
    lame_close(lame);
    // fclose stands first so that it runs even after a failure; buffered write errors can surface
    // here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) std::filesystem::remove(tmp, ec);
    return ok && !ec;
}

bool write_wav(const std::filesystem::path& path, const StereoBuffer& mix, double seconds) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const size_t frames = seconds > 0.0 ? std::min(mix.frames(), size_t(seconds * mix.rate())) : mix.frames();
    const uint32_t data_bytes = uint32_t(frames * 4);
    out.write("RIFF", 4);
    // 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the
    // data chunk's head.
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 2);
    put_u32(out, uint32_t(mix.rate()));
    put_u32(out, uint32_t(mix.rate() * 4));
    put_u16(out, 4);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    // Left then right in each frame. Clamping makes overshoots saturate instead of wrapping in
    // int16_t: 1.2 becomes 32767.
    for (size_t i = 0; i < frames; ++i)
        for (float v : {mix.left()[i], mix.right()[i]})
            put_u16(out, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return bool(out);
}
