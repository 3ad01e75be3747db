#pragma once
// Writes RGBA frames as an Ogg/Theora video (no sound): the intro tool makes
// the game's intro with it, and tests make their small fixtures.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class TheoraWriter {
public:
    // width and height are rounded up to whole 16-pixel macroblocks inside
    // the stream; the picture keeps the given size.
    TheoraWriter(int width, int height, int fps, int quality = 48);
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    bool open(const std::filesystem::path& path);
    // One frame, RGBA8, top row first, width × height pixels.
    bool add_frame(const std::vector<uint8_t>& rgba);
    // Ends the stream; false when anything failed along the way.
    bool close();

private:
    bool _encode(const std::vector<uint8_t>& rgba, bool last);

    struct State;
    State* _s;
    int _w, _h, _fps, _quality;
};

}  // namespace engine
