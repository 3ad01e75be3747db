#pragma once
#include "engine/core/command_line.h"

// Opens the window and runs the game scene until the window closes.
int run_client(const engine::CommandLine& cl);
