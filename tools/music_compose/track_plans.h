#pragma once
// The game's music, one row a file: where it goes, how it is made and from
// which seed. The paths are the ones the music player loads.
#include <cstdint>
#include <string_view>

enum class Style {
    PIXEL,    // day: a soft square lead over arpeggios, bass and a light beat
    AMBIENT,  // day: slow pads and bells in a wide room
    NIGHT,    // night: a drone, dark pads and a sparse high voice
    RAIN,     // the rain loop
    WATER,    // the loop heard in and beside water
    CHEW,     // one meal's chewing, as long as a meal takes
    DOOR,     // a wooden door's creak on its hinges and the knock of its stop
};

struct TrackPlan {
    std::string_view path;
    Style style;
    int64_t seed;
    int root;        // MIDI note of the key's tonic
    double bpm;
    double seconds;  // length; for a loop, the loop's length
};

inline constexpr TrackPlan TRACK_PLANS[] = {
    {"music/Pixel Memories.mp3", Style::PIXEL, 101, 60, 96.0, 168.0},
    {"music/Pixel Memories 2.mp3", Style::PIXEL, 102, 62, 104.0, 156.0},
    {"music/Pixel Memories 3.mp3", Style::PIXEL, 103, 57, 90.0, 176.0},
    {"music/Pixel Memories 4.mp3", Style::PIXEL, 104, 65, 100.0, 160.0},
    {"music/Ambient.mp3", Style::AMBIENT, 201, 57, 72.0, 180.0},
    {"music/Ambient2.mp3", Style::AMBIENT, 202, 62, 66.0, 186.0},
    {"music/Ambient3.mp3", Style::AMBIENT, 203, 55, 76.0, 172.0},
    {"music/Ambient4.mp3", Style::AMBIENT, 204, 60, 70.0, 190.0},
    {"music/Ambient5.mp3", Style::AMBIENT, 205, 64, 68.0, 176.0},
    {"music/Ambient6.mp3", Style::AMBIENT, 206, 59, 74.0, 184.0},
    {"music/Exploration Drone.mp3", Style::NIGHT, 301, 50, 60.0, 200.0},
    {"music/Vast Quiet.mp3", Style::NIGHT, 302, 45, 54.0, 210.0},
    {"music/Vast Unexplored.mp3", Style::NIGHT, 303, 52, 58.0, 196.0},
    {"music/rain.mp3", Style::RAIN, 401, 0, 0.0, 24.0},
    {"music/water.mp3", Style::WATER, 402, 0, 0.0, 16.0},
    {"music/kushat.mp3", Style::CHEW, 501, 0, 0.0, 2.0},
    {"music/wood-door-opening.mp3", Style::DOOR, 502, 0, 0.0, 1.2},
};
