#pragma once
// The dedicated server's scene: a banner at start, a roster line on every
// login and leave, and a heartbeat every 30 s, so an operator watching the
// console sees the server is alive. It also mounts the admin page.
#include "engine/scene/node.h"

class Net;

class ServerScene final : public engine::Node {
public:
    static constexpr double REPORT_PERIOD = 30.0;

    ServerScene() : engine::Node("ServerScene") {}

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    Net* _net = nullptr;
    double _report_left = REPORT_PERIOD;
};
