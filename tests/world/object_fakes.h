/*
 * Answers the World's online queries from flags a test can change and keeps requests in the order
 * they were made, for the test to look up by name.
 */
#pragma once
// An online layer for the World's objects that records every request.
#include <string>
#include <vector>

#include "world/object_net.h"

struct FakeObjectNet final : ObjectNet {
    bool online = true;
    bool client = true;
    bool guard = false;
    int64_t next_id = 7000001;
    struct Ask {
        std::string name;
        engine::NetArgs args;
    };
    std::vector<Ask> sent;

    bool objects_online() const override { return online; }
    bool objects_client() const override { return client; }
    int64_t new_prop_id() override { return next_id++; }
    bool spawn_guarded(const glm::dvec3&) const override { return guard; }
    void ask_server(std::string_view name, engine::NetArgs args) override {
        sent.push_back({std::string(name), std::move(args)});
    }
    // The pointers lead into sent, so a later ask_server can leave them dangling; call this again
    // after new requests.
    std::vector<const Ask*> named(std::string_view name) const {
        std::vector<const Ask*> out;
        for (const Ask& a : sent)
            if (a.name == name) out.push_back(&a);
        return out;
    }
};
