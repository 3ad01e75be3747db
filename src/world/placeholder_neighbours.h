#pragma once
// The frame update's neighbours as far as they exist: the sky clock, storm
// effects, cloud layer and music the World made at start-up, the lamp budget,
// terrain's snow share, and the starter ruins. Steps of subsystems not built
// yet do nothing until their owners take their rows.
#include <memory>

#include "props/lamp_budget.h"
#include "world/frame_neighbours.h"

class Sfx;
class World;
namespace engine {
class WorkerPool;
}

class PlaceholderNeighbours final : public FrameNeighbours {
public:
    explicit PlaceholderNeighbours(World& world);
    ~PlaceholderNeighbours() override;

    // The sound library whose prewarm table the World hands out, if any.
    void set_sfx(Sfx* sfx) { _sfx = sfx; }
    const LampBudget& lamps() const { return _lamps; }

    void run(FrameStep step, const FrameContext& ctx) override;
    int64_t sky_day() const override;
    void sky_set_night(int64_t day, int64_t planet) override;
    bool sky_raining() const override;
    bool sky_weather_off() const override;
    double sky_cloud_amount() const override;
    double sky_cloud_white() const override;
    bool has_precipitation() const override { return false; }
    void update_rain_mask(const glm::dvec3& /*up*/, double /*delta*/) override {}
    double snow_share_at(const glm::dvec3& pos) override;
    double storm_heavy() const override;
    void set_precipitation(const PrecipitationState& /*state*/) override {}
    void music_rain(bool on, double heavy) override;
    bool has_cloud_layer() const override;
    void update_clouds(double delta, const glm::dvec3& viewer, const CloudState& state) override;
    int prewarm_rows() const override;
    void prewarm_row(int row) override;
    void place_crash_site() override;
    void place_starter_ruins(const glm::dvec3& centre, int64_t seed) override;

private:
    World& _world;
    LampBudget _lamps;
    Sfx* _sfx = nullptr;
    std::unique_ptr<engine::WorkerPool> _pool;
};
