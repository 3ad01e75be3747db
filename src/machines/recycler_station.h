#pragma once
// The recycler: an electric job station that takes crafted items apart.
// Each item fed to it is one job; a finished job rolls the parts that come
// back into its box of 64. Its rollers and fan turn and its body shakes while
// it works, crumbs fall, and a scrap pile grows with the box.
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "machines/job_station.h"
#include "machines/screen_parts.h"

namespace engine {
class CpuParticles3D;
class MeshInstance3D;
class Node3D;
}  // namespace engine

class RecyclerStation final : public JobStation {
public:
    using JobStation::JobStation;
    void setup(PlacedProp& prop) override;
    void step(PlacedProp& prop, double delta_seconds) override;

    // Queues up to n jobs of the item; how many it queued.
    int recycle_add(PlacedProp& prop, int item, int n);
    void recycler_anim(PlacedProp& prop, double delta_seconds);
    // The notice of one result: "Переработчик: <src> → <parts>...".
    static std::string result_notice(int src, const Inventory& out, int lost);
    // Pieces of the scrap pile shown for a box total.
    static int scrap_shown(int box_total, int pieces);
    double speed() const { return _speed; }
    const std::vector<engine::Node3D*>& scrap() const { return _scrap; }
    const ScreenParts& screen() const { return _screen; }
    void set_seed(int64_t seed) { _rng.set_seed(seed); }

protected:
    void _burning_changed(PlacedProp& prop, bool on) override;
    void _update_screen(PlacedProp& prop) override;
    void _recycle_done(PlacedProp& prop, int src) override;

private:
    std::vector<engine::Node3D*> _rollers;
    engine::Node3D* _fan = nullptr;
    std::array<engine::MeshInstance3D*, 3> _leds{nullptr, nullptr, nullptr};
    std::vector<engine::Node3D*> _scrap;
    engine::Node3D* _model = nullptr;
    glm::vec3 _home{0.0f};
    engine::CpuParticles3D* _dust = nullptr;
    double _speed = 0.0;
    double _t = 0.0;
    int _hud_tick = 0;
    ScreenParts _screen;
    engine::Rng _rng{0x7ec1};
};
