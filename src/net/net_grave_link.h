#pragma once
// The Net node as the graves' server link (GraveNet), a small object of its
// own beside the node.
#include "items/grave_links.h"

class Net;

class NetGraveLink final : public GraveNet {
public:
    explicit NetGraveLink(Net& net) : _net(net) {}
    bool in_game() const override;
    int64_t own_account() const override;
    int planet() const override;
    void ask_corpse_open(int planet, int64_t id) override;
    void ask_corpse_take_item(int planet, int64_t id, ItemId item, int n) override;
    void ask_corpse_take(int planet, int64_t id) override;

private:
    Net& _net;
};
