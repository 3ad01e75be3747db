#pragma once
// Placed props and machines as a part of the World: the services every prop
// shares (the server link, props and lamps by network id, the sky the beds
// read, the model files), the frame update's light budget, and the World's
// operations on props that the network layer calls: a prop built from a
// row, a prop taken away, a state value received.
#include <cstdint>
#include <memory>
#include <string_view>

#include "props/lamp_budget.h"
#include "props/net_prop_row.h"
#include "props/prop_bag.h"
#include "props/prop_services.h"
#include "world/world_component.h"

class PlacedProp;

class PropsPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "props"; }
    void start(World& world) override;
    void leave_planet(World& world) override;

    PropServices& services() { return _services; }
    const LampBudget& lamps() const { return _lamps; }
    LampBudget& lamps() { return _lamps; }
    double clock_seconds() const { return _clock; }

    // A mirrored prop from a row of the server; null for another planet, an
    // id already held, or a row this build cannot make.
    PlacedProp* spawn_net_prop(World& world, int planet, int64_t id, const NetPropRow& row);
    // The server took the prop away (or refused to store it: a prop this
    // client placed and the server never stored gives its item back).
    void take_prop(int64_t id);
    // A state value for a prop; job keys go to the job cache whatever the planet.
    void apply_net_prop_state(World& world, int planet, int64_t id, std::string_view key, int64_t value);
    // The server stored a prop this client placed.
    void prop_stored(int64_t id) { _services.pending_props.erase(id); }

    // The local player's bag for the server's refusals, set by the props
    // link online.
    void set_bag(std::unique_ptr<PropBag> bag) { _bag = std::move(bag); }
    int planet = 0;  // the active planet's index

private:
    PropServices _services;
    std::unique_ptr<PropBag> _bag;
    LampBudget _lamps;
    double _clock = 0.0;
};
