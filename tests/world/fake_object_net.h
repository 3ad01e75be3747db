#pragma once
// The tests' online layer for the World's objects: online as a client by
// default, fresh ids counting up, no spawn guard, every request to the server
// recorded in order, and the nearest player body as the test sets it (none
// unless set).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/object_net.h"

struct FakeObjectNet : ObjectNet {
    bool online = true;
    bool client = true;
    bool guard = false;
    int64_t next_id = 7000001;
    std::optional<PlayerBody> nearest;
    struct Ask {
        std::string name;
        engine::NetArray args;
    };
    std::vector<Ask> asks;

    bool objects_online() const override { return online; }
    bool objects_client() const override { return client; }
    int64_t new_prop_id() override { return next_id++; }
    bool spawn_guarded(const glm::dvec3&) const override { return guard; }
    void ask_server(std::string_view name, engine::NetArray args) override {
        asks.push_back({std::string(name), std::move(args)});
    }
    std::optional<PlayerBody> nearest_body(const glm::dvec3&) const override { return nearest; }

    std::vector<const Ask*> named(std::string_view name) const {
        std::vector<const Ask*> out;
        for (const Ask& a : asks)
            if (a.name == name) out.push_back(&a);
        return out;
    }
    int count(std::string_view name) const { return int(named(name).size()); }
};
