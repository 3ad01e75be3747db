#pragma once
// What props send to and ask of the server. Offline there is none: every
// prop then acts on its own copy. The network node implements it when it
// carries props; tests record the calls.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "props/net_prop_row.h"

class PropNet {
public:
    virtual ~PropNet() = default;

    // Networked: a connection is up and props report to the server.
    virtual bool networked() const = 0;
    // The local player may use props of this account (its own, or an owner
    // whose safe it cracked).
    virtual bool may_use_of(int64_t account) const = 0;
    virtual std::string nick_of(int64_t account) const = 0;
    virtual int64_t account() const = 0;
    virtual int64_t new_prop_id() = 0;

    virtual void ask_prop(int planet, int64_t id, const NetPropRow& row) = 0;
    virtual void ask_prop_gone(int planet, int64_t id) = 0;
    virtual void ask_prop_state(int planet, int64_t id, std::string_view key, int64_t value) = 0;
    virtual void ask_safe_touch(int planet, int64_t id) = 0;
    virtual void ask_chest_take(int planet, int64_t id, int item, int count) = 0;
    virtual void ask_lamp_put(int planet, int64_t id, const glm::dvec3& position) = 0;
    virtual void ask_lamp_take(int planet, int64_t id) = 0;
    virtual void set_home(const glm::dvec3& position) = 0;
};
