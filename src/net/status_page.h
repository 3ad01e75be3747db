#pragma once
// The admin page's node on the dedicated server: a child of the server
// scene that listens on 127.0.0.1 only when an admin password or a site key
// is given, and answers each request between the Net node's ticks, polled
// once a frame on the main thread, so no request ever waits on a lock and
// no tick waits on a visitor.
#include <memory>

#include "engine/net/http_listener.h"
#include "engine/scene/node.h"
#include "net/admin_page.h"

class StatusPage final : public engine::Node {
public:
    StatusPage() : engine::Node("StatusPage") {}
    bool listening() const { return _listener != nullptr; }
    int port() const { return _listener ? _listener->port() : 0; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    std::unique_ptr<engine::HttpListener> _listener;
    std::unique_ptr<AdminPage> _page;
};
