#include "net/status_page.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/net.h"

void StatusPage::_enter_tree() {
    const Net* net = get_node_as<Net>("/root/Net");
    bool pass = false, site = false;
    if (net) {
        for (const std::string& a : net->program_args()) {
            pass = pass || (a.rfind("--admin-pass=", 0) == 0 && a.size() > 13);
            site = site || (a.rfind("--site-key=", 0) == 0 && a.size() > 11);
        }
    }
    if (!pass && !site) {
        engine::log_info("[admin] не поднята: нет ни --site-key, ни --admin-pass");
        return;
    }
    // Asked for, but this server has no page to serve yet: say so, rather
    // than leave the admin waiting for a port that never opens.
    engine::log_warn("[admin] страница администратора недоступна: в этой версии сервера её ещё нет");
}
