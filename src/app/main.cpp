// Lumivarden: one program for the single-player client, the online client, the
// dedicated server (--server) and the player bot (--bot).
#include "app/bot_run.h"
#include "app/client_app.h"
#include "bot/bot_mode.h"
#include "engine/core/log.h"
#include "engine/core/command_line.h"
#include "net/server_main.h"

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(argc, argv, engine::program_options());
    cl.warn_unknown("[app]");
    if (cl.has("server")) return run_server(argc, argv);
    if (BotMode::is_bot(cl)) return run_bot(std::vector<std::string>(argv + 1, argv + argc));
    return run_client(cl);
}
