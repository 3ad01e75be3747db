#pragma once
#include "engine/core/command_line.h"

// Where the client starts: the game scene offline (until the main menu is
// the first screen), or the online play screen (the online test client).
enum class ClientStart { OFFLINE_GAME, ONLINE_SCREEN };

// Opens the window and runs the client until the window closes.
int run_client(const engine::CommandLine& cl, ClientStart start = ClientStart::OFFLINE_GAME);
