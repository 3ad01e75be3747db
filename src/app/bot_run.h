#pragma once
// The player bot's program: the game client with the null window, sound and
// GPU, the boot scene that shows nothing, and the Bot node at the root.
#include <string>
#include <vector>

// The process's exit code: 0 after the quit file, 2 when the server refused
// or never answered (or the options name no port), 3 for a taken nickname or
// a link lost while playing.
int run_bot(const std::vector<std::string>& args);
