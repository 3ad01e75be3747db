// online_client: the game client opening on the online play screen. Type a
// name, press "Играть" and it joins the server of the settings' address
// (server_ip / server_port; 127.0.0.1:27015 on a development build).
#include "app/client_app.h"
#include "engine/core/command_line.h"

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(argc, argv, engine::program_options());
    cl.warn_unknown("[client]");
    return run_client(cl, ClientStart::ONLINE_SCREEN);
}
