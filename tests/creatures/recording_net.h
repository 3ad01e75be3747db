#pragma once
// The online layer of one client for animal tests: every request to the
// server recorded, and a nearest player body set by the test.
#include <optional>
#include <string>
#include <vector>

#include "world/object_net.h"

struct RecordingNet final : ObjectNet {
    struct Ask {
        std::string name;
        engine::NetArray args;
    };
    std::vector<Ask> asks;
    std::optional<PlayerBody> nearest;

    bool objects_online() const override { return true; }
    bool objects_client() const override { return true; }
    // Fresh ids count up from 1, as a client's would.
    int64_t next_id = 1;
    int64_t new_prop_id() override { return next_id++; }
    bool spawn_guarded(const glm::dvec3&) const override { return false; }
    void ask_server(std::string_view name, engine::NetArray args) override {
        asks.push_back({std::string(name), std::move(args)});
    }
    std::optional<PlayerBody> nearest_body(const glm::dvec3&) const override { return nearest; }
    int count(std::string_view name) const {
        int n = 0;
        for (const Ask& a : asks) n += a.name == name;
        return n;
    }
};
