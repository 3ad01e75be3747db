#pragma once
// The server side of house life, a child of Net. Houses, mice and cats are not
// simulated yet: the node keeps its stored section exactly as loaded, so a
// world file written by a later build loses nothing here.
#include <cstdint>

#include "engine/files/json_file.h"
#include "engine/scene/node.h"

class Net;

class HouseNet final : public engine::Node {
public:
    HouseNet() : engine::Node("HouseNet") {}

    Net* net = nullptr;  // set before the node is added

    // The "house_net" section of the world file.
    engine::Json save_data() const;
    // A missing or non-object section gives an empty state.
    void load_data(const engine::Json& section);
    // Called every server tick with 1/15 s.
    void server_tick(double step_seconds);
    void peer_left(int peer_id);
    // Before a prop is removed on the server.
    void prop_gone(int planet, int64_t prop_id);

    int64_t ticks() const { return _ticks; }

private:
    engine::Json _data = engine::Json::object();
    int64_t _ticks = 0;
};
