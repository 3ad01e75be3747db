#pragma once
// What the World's objects need of the online layer beyond block edits: the
// mode, fresh prop ids for things this client makes (drops, plants,
// saplings), the spawn guard, and a request to the server by its catalogue
// name. The Net node implements it; offline nothing is set and every object
// stays local; tests give a recording fake.
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"

class ObjectNet {
public:
    virtual ~ObjectNet() = default;
    // The network is on (this program is a client or the server).
    virtual bool objects_online() const = 0;
    // This program is an online client.
    virtual bool objects_client() const = 0;
    // Peer id x 1000000 + a counter: unique among every client's objects.
    virtual int64_t new_prop_id() = 0;
    virtual bool spawn_guarded(const glm::dvec3& pos) const = 0;
    // One request to the server (an "ask_" name of the catalogue).
    virtual void ask_server(std::string_view name, engine::NetArray args) = 0;

    // The player body a creature simulated here should go for: the nearest
    // of the local hero (peer 0) and the other players' figures; none when
    // there is neither.
    struct PlayerBody {
        glm::dvec3 position{0.0};
        int peer = 0;
    };
    virtual std::optional<PlayerBody> nearest_body(const glm::dvec3& at) const = 0;
};
