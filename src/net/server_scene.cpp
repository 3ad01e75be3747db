/*
 * Finds Net on entering the tree, hooks its roster signal and mounts the status page, then counts
 * frame time down to a periodic log line; without Net it stays idle.
 */
#include "net/server_scene.h"

#include "engine/core/log.h"
#include "net/net.h"
#include "net/status_page.h"

void ServerScene::_enter_tree() {
    // Entering the tree again must not connect the signal or mount the page twice.
    if (_net) return;
    _net = get_node_as<Net>("/root/Net");
    if (!_net) {
        engine::log_error("[server] узел Net не найден");
        return;
    }
    engine::log_info(engine::strf("[server] Lumivarden, зерно мира %lld", (long long)_net->world_seed));
    _net->roster_changed.connect(alive_token(), [this] {
        engine::log_info(engine::strf("[server] игроков онлайн: %d", _net->connected_peers()));
    });
    add_child(std::make_unique<StatusPage>());
}

void ServerScene::_process(double delta) {
    if (!_net) return;
    _report_left -= delta;
    if (_report_left > 0.0) return;
    _report_left = REPORT_PERIOD;
    engine::log_info(engine::strf("[server] работает, игроков %d", _net->connected_peers()));
}
