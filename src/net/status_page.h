#pragma once
// The admin page on 127.0.0.1:27080. The HTTP service itself is not built
// yet; the node already keeps the rule that it only comes up when an admin
// password or a site key is given, and it never prints either. Given one, it
// says in the log that the page is not available.
#include "engine/scene/node.h"

class StatusPage final : public engine::Node {
public:
    StatusPage() : engine::Node("StatusPage") {}

protected:
    void _enter_tree() override;
};
