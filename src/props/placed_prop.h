#pragma once
// A placed prop: one class for every kind, a child of the World. Until props
// are built this keeps what the hero's crafting and containers read of a
// prop (its kind, place, contents and station jobs) and runs the job queue, so
// that a started job finishes into the output box instead of vanishing.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"
#include "items/contents.h"

class PlacedProp : public engine::Node3D {
public:
    static constexpr int SMELT_QUEUE_MAX = 8;

    struct SmeltJob {
        ItemId out = 0;
        int count = 0;
        double left = 0.0;   // seconds
        double total = 0.0;  // seconds
    };

    PlacedProp() : engine::Node3D("PlacedProp") {}

    ItemId item = 0;
    int built_by = 0;
    int64_t net_id = -1;
    int planet = 0;
    bool powered = false;
    Inventory bio;
    std::vector<SmeltJob> smelt_jobs;

    // Planet-space position in double precision (the node's own is float).
    const glm::dvec3& position_d() const { return _position; }
    void set_position_d(const glm::dvec3& p) {
        _position = p;
        position = glm::vec3(p);
    }

    void setup(ItemId kind) {
        item = kind;
        add_to_group("placed_props");
    }
    int bio_total() const {
        int n = 0;
        for (const auto& [id, c] : bio) n += c;
        return n;
    }
    // Contents kept by the server: an online prop with a network id.
    bool net_chest() const { return _online && net_id >= 0; }
    int net_planet() const { return planet; }
    void set_online(bool on) { _online = on; }

    bool start_smelt(ItemId out, int count, double seconds) {
        if (int(smelt_jobs.size()) >= SMELT_QUEUE_MAX) return false;
        smelt_jobs.push_back({out, count, seconds, seconds});
        add_to_group("smelters");
        return true;
    }
    // Seconds until every queued job is done (jobs run one after another).
    double smelt_seconds_left() const {
        double s = 0.0;
        for (const SmeltJob& j : smelt_jobs) s += j.left;
        return s;
    }

protected:
    void _process(double delta_seconds) override {
        if (smelt_jobs.empty()) return;
        SmeltJob& j = smelt_jobs.front();
        j.left -= delta_seconds;
        if (j.left > 0.0) return;
        Contents::add(bio, j.out, j.count);
        smelt_jobs.erase(smelt_jobs.begin());
    }

private:
    glm::dvec3 _position{0.0};
    bool _online = false;
};
