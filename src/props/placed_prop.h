#pragma once
// A placed prop, one class for every kind, a child of the World. Until props
// have models, jobs and power it keeps the fields others read (its kind,
// builder, network id, mount and cells, transform) and joins its groups; a
// safe with a builder claims land through the World's claim index. It runs
// its station job queue, so that a started job finishes into the output box
// instead of vanishing.
#include <cstdint>
#include <vector>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "items/contents.h"
#include "items/item_ids.h"
#include "planet/block_cell.h"
#include "planet/world_object.h"

class PlacedProp : public engine::Node, public WorldObject {
public:
    // The group of safes whose land claims the World checks.
    static constexpr const char* CLAIM_GROUP = WorldObject::CLAIM_GROUP;
    static constexpr int SMELT_QUEUE_MAX = 8;

    struct SmeltJob {
        ItemId out = 0;
        int count = 0;
        double left = 0.0;   // seconds
        double total = 0.0;  // seconds
    };

    PlacedProp() : engine::Node("PlacedProp") {}

    int item = 0;
    int64_t built_by = 0;  // builder's account, 0 for nobody
    int64_t net_id = -1;
    glm::dvec3 wire_mount{0.0};
    BlockCell cell{};
    BlockCell support{};
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;
    int planet = 0;
    bool powered = false;             // a stove or cutter has electric power
    bool open = false;                // door or gate open, chest lid open, power switch off
    double stored_charge = 0.0;       // watt-hours
    Inventory bio;                    // finished goods or contents
    std::vector<SmeltJob> smelt_jobs;

    // Sets the kind and joins "placed_props" (and the claim group for a safe);
    // called once the prop is in the scene with its position set.
    void setup(int kind);

    std::string_view object_kind() const override { return "PlacedProp"; }
    glm::dvec3 object_position() const override { return position; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override {
        position = p;
        basis = b;
    }
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }
    int64_t claim_owner() const override { return item == ItemIds::SAFE ? built_by : 0; }

    int bio_total() const;
    // Contents kept by the server: an online prop with a network id.
    bool net_chest() const { return _online && net_id >= 0; }
    int net_planet() const { return planet; }
    void set_online(bool on) { _online = on; }
    // Appends a job (false when SMELT_QUEUE_MAX are queued) and joins "smelters".
    bool start_smelt(ItemId out, int count, double seconds);
    // Seconds until every queued job is done (jobs run one after another).
    double smelt_seconds_left() const;
    // Furnaces, cutters and stoves take smelting jobs.
    bool offers_smelting() const;
    // The use action: a door or gate opens or shuts and a power switch flips;
    // without a user, a prop whose use needs one stays as it is.
    void use(engine::Node* by);

protected:
    void _process(double delta_seconds) override;

private:
    bool _online = false;
};
