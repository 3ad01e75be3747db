// lumivarden-talk: the local talk service the bots reach over HTTP on
// 127.0.0.1. Options: --port= (default 8765). Exit code 1 when the port is
// not a number from 1 to 65535 or cannot be bound.
#include <pthread.h>
#include <signal.h>

#include <thread>

#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "talk/talk_service.h"

int main(int argc, char** argv) {
    const auto cl = engine::CommandLine::parse(argc, argv, {"port"});
    cl.warn_unknown("[talk]");
    // A port given but not a number must not quietly fall back to the default.
    const int64_t port = cl.has("port") ? cl.int_or("port", -1) : TalkService::DEFAULT_PORT;
    if (port < 1 || port > 65535) {
        engine::log_error("[talk] --port= должен быть числом от 1 до 65535");
        return 1;
    }
    // Stop signals are taken by one thread of our own, not at a random
    // point of a worker: every thread made after this inherits the mask.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    // The program hears with the service's own Hearing.
    TalkService service({.port = int(port), .bot_records = engine::user_path("bots"), .recognise = {}});
    if (!service.bind()) return 1;
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stops, &sig);
        engine::log_info("[talk] остановлен");
        service.stop();
    });
    service.serve();
    // serve() also returns when the server fails: wake the waiter so it ends.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
