#pragma once
// The game's footstep samples, made from the sound library's steps: each a
// heel and a toe strike with a little room tone, four walking and two running
// takes per surface, written as Ogg Vorbis into <dir>/<surface>/.
#include <filesystem>

// Returns the number of files that could not be written.
int write_footstep_set(const std::filesystem::path& dir);
