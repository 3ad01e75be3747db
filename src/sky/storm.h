#pragma once
// The pieces of a thunderstorm that are plain rules: the shape of one
// lightning flash, the storm level, where a bolt strikes, who a strike hurts,
// how far away its thunder sounds and how loud, the storm's fog and the
// crater a bolt digs. WeatherFx runs them every frame.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "sky/sky_blocks.h"

namespace storm {

constexpr double BOLT_MIN = 14.0, BOLT_MAX = 34.0;
constexpr double SKY_FLASH_MIN = 3.5, SKY_FLASH_MAX = 9.0;
constexpr double HIT_RADIUS = 3.0;
constexpr double HIT_DAMAGE = 16.0;
constexpr double CREATURE_DAMAGE = 6.0;
constexpr double BURN_TIME = 9.0;
constexpr double SOUND_SPEED = 340.0;
constexpr double CLOUD_TOP_RADIUS = 3000.0 + 300.0;  // where bolts start
constexpr double PROBE_RADIUS = 3062.5;             // inside the top layer

// Brightness of one flash over its age (seconds): 1 at once, flickering out
// by 0.55 s.
double flash_shape(double age);
bool is_crater_block(BlockId b);

// The current flash: a new one during an old one keeps at least half of it.
struct Flash {
    double age = 99.0;
    double amp = 0.0;
    void start(double a);
    // Ages the flash and returns its brightness now.
    double step(double delta);
};

// The storm level: toward 1 while it rains at night, 5 s end to end.
double step_heavy(double heavy, bool raining_at_night, double delta);

// Local surface frame at a point: east and north.
void surface_frame(const glm::dvec3& up, glm::dvec3& east, glm::dvec3& north);
glm::dvec3 pick_bolt_dir(const glm::dvec3& pos, engine::Rng& rng);

bool hits_player(double distance);
bool hits_creature(double distance);

struct Thunder {
    double t = 0.0;  // seconds until it sounds
    int kind = 0;    // 0 near crack, 1 roll, 2 far rumble
    double db = 0.0;
};
Thunder thunder_at(double distance);

// Fog of the storm: the calm distances are taken while calm and shortened
// by the storm level.
struct StormFog {
    double calm_start = -1.0, calm_end = -1.0;
    bool storming = false;
    // Writes the fog distances to use; returns false when they stay as they are.
    bool apply(double heavy, double& start, double& end);
};

// The cells one bolt digs at a top cell: always the same for one bolt id
// and cell. Nothing in the spawn area.
std::vector<SkyCell> crater_cells(int64_t bolt_id, const SkyCell& top, const SkyBlocks& blocks);
// Clears the cells that are not air, not in the spawn area and not claimed;
// returns the cleared ones (wrapped columns) for the report.
std::vector<SkyCell> clear_cells(const std::vector<SkyCell>& cells, SkyBlocks& blocks);

}  // namespace storm
