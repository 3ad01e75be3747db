#pragma once
// Placed props and machines as a part of the World: the frame update's lamp
// light budget over the whole scene (later the wire refresh too).
#include "props/lamp_budget.h"
#include "world/world_component.h"

class PropsPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "props"; }
    void start(World& world) override;

    const LampBudget& lamps() const { return _lamps; }

private:
    LampBudget _lamps;
};
