#include "bot/walkway_plan.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/ship_frame.h"

std::optional<HousePlan> WalkwayPlan::make(const CrewRules::Ramp& ramp, const Ground& g) {
    if (!CrewRules::needs_walkway(ramp)) return std::nullopt;
    const GridCell base = g.cell_at({0.0, -ShipFrame::FEET, 0.0});
    const int ty = base.y;
    HousePlan plan;
    std::set<std::tuple<int, int, int>> seen;
    std::set<GridCell> cut;
    const double x_of[] = {-0.6, 0.0, 0.6};
    const double last_z = ramp.end_z + 1.5;
    for (int k = 0;; ++k) {
        const double z = ShipFrame::R_OUT + 0.6 + STEP * k;
        if (z > last_z + 1e-9) break;
        for (const double x : x_of) {
            const GridCell col = g.cell_at({x, -ShipFrame::FEET, z});
            if (!seen.insert({col.face, col.i, col.j}).second) continue;
            auto at = [&col](int y) { return GridCell{col.face, col.i, col.j, y}; };
            for (int y = ty; y >= ty - FILL_DOWN; --y) {
                if (!Vox::is_solid(BlockId(g.block(at(y))))) continue;
                for (int f = y + 1; f <= ty; ++f)
                    if (g.block(at(f)) != Vox::WATER) plan.blocks.push_back({at(f), Vox::COBBLE});
                break;
            }
            for (int y = ty + 1; y <= ty + CUT_UP; ++y)
                if (Vox::is_solid(BlockId(g.block(at(y)))) && !g.home_has(at(y))) cut.insert(at(y));
        }
    }
    if (plan.blocks.empty() && cut.empty()) return std::nullopt;
    // Lowest first: each cobble rests on the one below it.
    std::stable_sort(plan.blocks.begin(), plan.blocks.end(),
                     [](const PlanBlock& a, const PlanBlock& b) { return a.cell.y < b.cell.y; });
    plan.dig.assign(cut.begin(), cut.end());
    // Only the face and the layer count: the placer looks for stand cells around that layer.
    plan.site = {base.face, 0, 0, ty - 2};
    return plan;
}

bool WalkwayPlan::pad_ramp_ok(const GridCell& pad, const std::function<double(const glm::dvec3&)>& ground_below) {
    const glm::dvec3 centre = Geom::block_center(pad.face, pad.i, pad.j, pad.y);
    const glm::dvec3 up = glm::normalize(centre);
    // A ship stands in the planet's upright frame, not along the house's grid
    // (on two faces of the six these differ): its ramp runs along that frame's z.
    const glm::dvec3 forward = ShipFrame::upright(up)[2];
    const double floor = Geom::layer_radius(pad.y);
    for (const double d : {2.5, 3.5, 4.5, 5.5, 6.5}) {
        const double r = ground_below(centre + forward * d + up * 6.0);
        if (r < 0.0 || r < floor - 1.2 || r > floor + 0.6) return false;
    }
    return true;
}
