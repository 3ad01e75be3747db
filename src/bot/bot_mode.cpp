/*
 * Asks the given command line for the flag, keeping no state.
 */
#include "bot/bot_mode.h"

bool BotMode::is_bot(const engine::CommandLine& command_line) { return command_line.has(FLAG); }
