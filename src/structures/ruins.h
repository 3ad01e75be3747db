#pragma once
// Ruins: a radioactive place with eight loot crates and one log note, drawn
// from a generator seeded by the world, so the same world gets the same
// crates, contents and note on every visit. A looted crate is recorded in the
// world (and its save) and stays open and empty.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "world/item_ids.h"

class LogNote;
class PickupTaker;
class World;

struct RuinLoot {
    ItemId item;
    int count;
};

// One crate: a box the hero touches to take what it holds.
class RuinCrate final : public engine::Node3D {
public:
    static constexpr glm::dvec3 HALF{0.8, 0.7, 0.8};  // the box volume, centred LIFT up
    static constexpr double LIFT = 0.6;
    RuinCrate() : engine::Node3D("RuinCrate") {}

    int index = 0;
    std::string kind;
    std::string title;
    std::vector<RuinLoot> contents;
    glm::dvec3 place{0.0};
    glm::dmat3 axes{1.0};  // east, up, south
    engine::Node3D* lid = nullptr;
    glm::mat3 lid_rest{1.0f};
    // Turns the lid about its own x axis by an angle in radians.
    void set_lid_angle(double a);
    double lid_t = -1.0;  // seconds into the lid's swing; < 0 not swinging
    bool open = false;

    bool touches(const PickupTaker& body) const;
    void set_lid_open();
};

class Ruins final : public engine::Node3D {
public:
    static constexpr double RAD_RADIUS = 75.0;
    static constexpr double RAD_DPS = 1.4;
    static constexpr double LID_OPEN = -1.9;
    static constexpr double LID_TIME = 0.55;
    static constexpr double SETTLE_EVERY = 0.5;
    static constexpr std::array<glm::dvec2, 8> CRATE_SPOTS{{
        {10, 0}, {-11, 0}, {0, -10}, {0, 11}, {10, -24}, {-11, 24}, {24, 11}, {-24, -10},
    }};
    struct Kind {
        std::string_view kind, model, title;
    };
    static constexpr std::array<Kind, 4> CRATE_KINDS{{
        {"supply", "models/Crates/crate_supply.glb", "Ящик снабжения"},
        {"tools", "models/Crates/crate_tools.glb", "Ящик с инструментами"},
        {"med", "models/Crates/crate_med.glb", "Медицинский кейс"},
        {"tech", "models/Crates/crate_tech.glb", "Технический контейнер"},
    }};

    Ruins() : engine::Node3D("Ruins") {}

    // Builds the crates and the note at the ground point `at`, drawing from
    // the generator. The world adds the node as its child first. Crates and
    // note keep planet coordinates (the node itself stays at the origin);
    // the note lies under the world like every pickup.
    void setup(World* world, const glm::dvec3& at, engine::Rng& generator);
    double radiation_at(const glm::dvec3& pos) const;

    // A body touched crate i: its contents, the notice, the lid, the record.
    void loot(RuinCrate& crate, PickupTaker& body);
    // The contents of a crate kind, drawn in the rows' order.
    static std::vector<RuinLoot> roll(std::string_view kind, engine::Rng& generator);
    std::string looted_key(int index) const;

    World* world = nullptr;
    glm::dvec3 centre{0.0};
    glm::dmat3 frame{1.0};  // east, up, south
    std::vector<RuinCrate*> crates;

protected:
    void _process(double delta_seconds) override;

private:
    // The hero may pick the note up (it frees itself) before the ground under
    // it has loaded, so the ruins hold it by a reference that sees that.
    engine::NodeRef _note;
    void _settle();
    std::vector<RuinCrate*> _waiting;
    bool _note_waiting = false;
    double _settle_t = 0.0;
};
