#pragma once
// Which machine a prop kind gets: the table of kinds to their machinery.
// Kinds without machinery get none.
#include <memory>

struct MachineContext;
class PlacedProp;
class PropMachine;

struct MachineKinds {
    static std::unique_ptr<PropMachine> make(PlacedProp& prop, MachineContext& ctx);
};
