#include "net/server_main.h"

#include <csignal>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/test_clock.h"
#include "engine/scene/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"

namespace {

// Stops the tree when SIGINT or SIGTERM is pending. The signals are blocked
// and polled once a frame, so no handler runs in the middle of a save.
class StopOnSignal final : public engine::Node {
public:
    StopOnSignal() : engine::Node("StopOnSignal") {
        sigemptyset(&_set);
        sigaddset(&_set, SIGINT);
        sigaddset(&_set, SIGTERM);
        sigprocmask(SIG_BLOCK, &_set, nullptr);
    }

protected:
    void _process(double) override {
        const timespec zero{0, 0};
        siginfo_t info;
        if (sigtimedwait(&_set, &info, &zero) > 0 && tree()) {
            engine::log_info("[server] остановка по сигналу");
            tree()->quit(0);
        }
    }

private:
    sigset_t _set;
};

}  // namespace

int run_server(int argc, char** argv) {
    Net::Config config;
    for (int i = 1; i < argc; ++i) config.args.emplace_back(argv[i]);
    // A secret given on the command line is readable by every local user in
    // the process list: once copied, its bytes there are blanked, which
    // shortens that window to the start-up (a file or the environment
    // closes it; the admin page says so).
    for (int i = 1; i < argc; ++i)
        for (const char* secret : {"--admin-pass=", "--wipe-key=", "--site-key="}) {
            const size_t n = std::strlen(secret);
            if (std::strncmp(argv[i], secret, n) == 0)
                for (char* c = argv[i] + n; *c; ++c) *c = '*';
        }
    return run_server(std::move(config));
}

int run_server(Net::Config config) {
    // A write past the file-size limit would otherwise end the process with
    // no word and the session lost; ignored, the write fails with its error
    // and the save's own failure handling (retry, log, exit code) runs.
    std::signal(SIGXFSZ, SIG_IGN);
    const double clock_scale = engine::test_clock_scale();
    config.clock_scale = clock_scale;
    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<StopOnSignal>());
    Net* net = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(std::move(config))));
    if (net->boot_failed()) return 1;
    engine::MainLoop loop(tree, nullptr, engine::MainLoopConfig{60.0, 0.25, clock_scale});
    const int code = loop.run();
    // A session whose world could not be written ends with an error, so an
    // operator or a service manager sees it.
    if (!net->save().save_at_stop()) return code != 0 ? code : 1;
    return code;
}
