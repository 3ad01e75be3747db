// Lumivarden: one program for the single-player client, the online client, the
// dedicated server (--server) and the player bot (--bot).
#include "app/client_app.h"
#include "bot/bot_mode.h"
#include "engine/core/log.h"
#include "engine/core/command_line.h"
#include "net/server_main.h"

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(argc, argv, engine::program_options());
    cl.warn_unknown("[app]");
    if (cl.has("server")) return run_server(argc, argv);
    if (BotMode::is_bot(cl)) {
        // Better a clear refusal than a window nobody asked for.
        engine::log_error("[app] the player bot is not part of this build yet");
        return 2;
    }
    return run_client(cl);
}
