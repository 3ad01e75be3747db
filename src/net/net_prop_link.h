#pragma once
// The Net node as the props' server link (PropNet): a separate small object,
// since the node's own field names (account) would hide the interface's.
#include "machines/machine_net.h"
#include "props/prop_net.h"

class Net;

class NetPropLink final : public PropNet, public MachineNet {
public:
    explicit NetPropLink(Net& net) : _net(net) {}

    bool networked() const override;
    bool may_use_of(int64_t account) const override;
    std::string nick_of(int64_t account) const override;
    int64_t account() const override;
    int64_t new_prop_id() override;
    void ask_prop(int planet, int64_t id, const NetPropRow& row) override;
    void ask_prop_gone(int planet, int64_t id) override;
    void ask_prop_state(int planet, int64_t id, std::string_view key, int64_t value) override;
    void ask_safe_touch(int planet, int64_t id) override;
    void ask_chest_take(int planet, int64_t id, int item, int count) override;
    void ask_lamp_put(int planet, int64_t id, const glm::dvec3& position) override;
    void ask_lamp_take(int planet, int64_t id) override;
    void set_home(const glm::dvec3& position) override;
    // MachineNet
    void ask_chest_put(int planet, int64_t id, int item, int count) override;
    void ask_pot_cook(int planet, int64_t id) override;
    void ask_pot_power(int planet, int64_t id, bool on) override;

private:
    Net& _net;
};
