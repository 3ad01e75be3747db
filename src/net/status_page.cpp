/*
 * Brings the admin page up when the node enters the tree and serves it once a frame. Entry reads
 * the secrets, takes the port and builds the page in that order; stopping at any of these leaves
 * no listener, and the frame step then returns at once. Each answer goes back by the id of its
 * request.
 */
#include "net/status_page.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/admin_secrets.h"
#include "net/net.h"

void StatusPage::_enter_tree() {
    if (_page) return;
    // Without a Net node the secrets are read with no program arguments and the port is
    // AdminPage::PORT.
    Net* net = get_node_as<Net>("/root/Net");
    const AdminSecrets::Found found =
        AdminSecrets::read(net ? net->program_args() : std::vector<std::string>{}, &AdminSecrets::process_env);
    if (!found.error.empty()) {
        engine::log_error(found.error);
        return;
    }
    for (const std::string& w : found.warnings) engine::log_info(w);
    const AdminPage::Secrets& secrets = found.secrets;
    // Either secret alone is enough to start the page.
    if (secrets.pass.empty() && secrets.site_key.empty()) {
        engine::log_info("[admin] не поднята: нет ни --site-key, ни --admin-pass");
        return;
    }
    const int port = net ? net->admin_port() : AdminPage::PORT;
    engine::HttpListener::Limits limits;
    limits.life = AdminPage::CLIENT_LIFE;
    _listener = engine::HttpListener::listen("127.0.0.1", port, limits);
    if (!_listener) {
        engine::log_error(engine::strf("[admin] не удалось занять порт %d", port));
        return;
    }
    // The page is given the port the listener reports, not the one asked for.
    _page = std::make_unique<AdminPage>(net, secrets, _listener->port(), AdminPage::Clocks{});
    engine::log_info(engine::strf("[admin] служебный вход на 127.0.0.1:%d", _listener->port()));
}

void StatusPage::_exit_tree() { _listener.reset(); }

void StatusPage::_process(double) {
    if (!_listener || !_page) return;
    // Real seconds: a connection's life does not stretch with slow frames.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    for (engine::HttpListener::Request& r : _listener->poll(now)) {
        const AdminPage::Answer a = _page->handle(engine::HttpHead::parse(r.head), r.body);
        _listener->answer(r.id, AdminPage::frame(a));
    }
}
