#pragma once
// The dedicated server (--server): Net boots the server under the tree's root
// and the loop runs headless at 60 frames a second until SIGINT or SIGTERM,
// which stop it cleanly (the world file is written when it changed).
// Returns the process exit code: 1 when the port could not be opened or the
// changed world could not be written at the stop.
#include "net/net.h"

int run_server(int argc, char** argv);
// The same with a ready configuration (tests give a transport of their own).
int run_server(Net::Config config);
