// sfx_render: writes one synthesised sound to a 16-bit mono WAV file.
//   sfx_render --list
//   sfx_render --name=step --kind=gravel --seed=2 --out=step.wav
//   sfx_render --footsteps=assets/sounds/footsteps   (the game's step samples)
// --kind is the generator's kind text, flag (0/1) or kind number; without it
// the generator's default kind is used. --seed defaults to 0.
#include <cstdio>
#include <fstream>
#include <string>

#include "audio/sfx_catalog.h"
#include "footstep_set.h"
#include "engine/core/command_line.h"

namespace {

// The low byte goes out first whatever the host's byte order, because RIFF numbers are
// little-endian: 16 is written as the bytes 10 00 00 00 in hex.
void put_u32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(b, 4);
}
void put_u16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.write(b, 2);
}

// Writes a 44-byte header and then the samples. False means the file could not be opened or a
// write failed; in the second case an incomplete file may remain on disk.
bool write_wav(const std::string& path, const engine::PcmStream& s) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t data_bytes = uint32_t(s.samples().size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make 36. 1000 samples give 2000 data bytes and a size of 2036.
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, uint16_t(s.channels()));
    put_u32(out, uint32_t(s.rate()));
    // Bytes per second are frames per second times bytes per frame, so mono at 44100 Hz gives
    // 88200.
    put_u32(out, uint32_t(s.rate() * s.channels() * 2));
    put_u16(out, uint16_t(s.channels() * 2));
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    for (int16_t v : s.samples()) put_u16(out, uint16_t(v));
    // A stream's failure state sticks, so one test here stands for a check after each write.
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(argc, argv, {"list", "name", "kind", "seed", "out", "footsteps"});
    cl.warn_unknown("[sfx_render]");
    // This option wins over the others. The count is reduced to 0 or 1 because many systems keep
    // only the low 8 bits of an exit code, where 256 failures would read as success.
    if (cl.has("footsteps")) return write_footstep_set(cl.value_or("footsteps", "footsteps")) == 0 ? 0 : 1;
    if (cl.has("list") || !cl.has("name")) {
        std::printf("generators (name, default kind):\n");
        for (const SfxGeneratorRow& row : SfxCatalog::rows())
            std::printf("  %-14s %s\n", std::string(row.name).c_str(), std::string(row.default_kind).c_str());
        // The list is also the usage message when no name is given; code 2 then marks the wrong
        // call.
        return cl.has("list") ? 0 : 2;
    }
    const std::string name = cl.value_or("name", "");
    const SfxGeneratorRow* row = SfxCatalog::find(name);
    if (!row) {
        std::fprintf(stderr, "unknown generator '%s' (see --list)\n", name.c_str());
        return 2;
    }
    const std::string kind = cl.value_or("kind", row->default_kind);
    const int64_t seed = cl.int_or("seed", 0);
    const std::string out = cl.value_or("out", name + ".wav");
    const engine::PcmStream s = row->build(seed, kind);
    if (!write_wav(out, s)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %s kind '%s' seed %lld, %.3f s\n", out.c_str(), name.c_str(), kind.c_str(), (long long)seed,
                s.length_seconds());
    return 0;
}
