/*
 * Picks the machinery for a prop by its item number and builds it on the shared context, which the
 * machine keeps by reference, so the context must outlive it. The caller owns the result.
 */
#include "machines/machine_kinds.h"

#include "world/item_ids.h"
#include "machines/charging_socket.h"
#include "machines/cookware_machine.h"
#include "machines/cutter_station.h"
#include "machines/dining_table.h"
#include "machines/furnace_station.h"
#include "machines/grid_controller.h"
#include "machines/machine.h"
#include "machines/wire_net.h"
#include "machines/oven_station.h"
#include "machines/recycler_station.h"
#include "machines/wind_turbine.h"
#include "planet/vox.h"
#include "props/placed_prop.h"

std::unique_ptr<PropMachine> MachineKinds::make(PlacedProp& prop, MachineContext& ctx) {
    switch (prop.item) {
        case Vox::FURNACE: return std::make_unique<FurnaceStation>(ctx);
        case ItemIds::STOVE: return std::make_unique<OvenStation>(ctx);
        case Vox::CUTTER: return std::make_unique<CutterStation>(ctx);
        case ItemIds::RECYCLER: return std::make_unique<RecyclerStation>(ctx);
        case ItemIds::CONTROLLER: return std::make_unique<GridController>(ctx);
        case ItemIds::SOCKET: return std::make_unique<ChargingSocket>(ctx);
        // Pots and pans share one class, so it has to tell them apart by the prop's item.
        case ItemIds::POT:
        case ItemIds::PAN: return std::make_unique<CookwareMachine>(ctx);
        case ItemIds::DINING_TABLE: return std::make_unique<DiningTable>(ctx);
        case ItemIds::WIND_TURBINE: return std::make_unique<WindTurbine>(ctx);
        // Kinds with a case of their own never get here, even if they are grid devices too.
        default:
            // Wires and the plain grid devices keep only their wiring look.
            if (prop.item == ItemIds::COPPER_WIRE || WireNet::is_device(prop.item)) return std::make_unique<Machine>(ctx);
            // An ordinary prop has no machine, so callers must expect null.
            return nullptr;
    }
}
