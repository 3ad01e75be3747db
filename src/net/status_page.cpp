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
    if (!pass && !site) engine::log_info("[admin] не поднята: нет ни --site-key, ни --admin-pass");
}
