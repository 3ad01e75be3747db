#pragma once
// What the server's houses and cats read of Net: the roster with the
// server's own record of where each peer stands, the chests' rows and
// contents, drops, the world-changed flag, the spawn guard and the clock.
#include "houses/house_net.h"

class Net;

class NetHouseLink final : public HouseNetHost {
public:
    explicit NetHouseLink(Net& net) : _net(net) {}

    engine::RemoteCalls& rpc() override;
    bool is_server() const override;
    bool is_online_client() const override;
    bool connected() const override;
    bool admit(bool counted) override;
    std::vector<Peer> peers() const override;
    std::optional<ChestRow> chest_row(int planet, int64_t id) const override;
    bool is_town_prop(int64_t id) const override;
    bool may_open_chest(int peer, int planet, int64_t id) const override;
    std::map<int64_t, int64_t>& bio_of(int planet, int64_t id) override;
    void chest_changed(int planet, int64_t id) override;
    void put_drop(int planet, int64_t id, int item, int count, const glm::dvec3& pos) override;
    void mark_dirty() override;
    bool in_spawn_guard(const glm::dvec3& pos) const override;
    double game_days() const override;
    double seconds() const override;

private:
    Net& _net;
};
