#pragma once
// The ship: a two-deck rocket that players walk into, climb through and fly
// between the planets. The body is a kinematic capsule moved at the physics
// rate with slide and floor snap; its cabin ("Interior") is a set of static
// boxes people stand on, solid while it stands and touching nothing in
// flight, when the ship holds its passengers inside by its own rules.
//
// The pilot only starts, aborts or resumes a flight and picks the target: the
// autopilot climbs, cruises toward the target planet until that planet
// captures it, and descends onto a landing spot. Online one client drives a
// ship and reports it; every other client mirrors it from the server's rows.
//
// The seat interface for the hero: `seat_global()` (offer the seat within
// 1.6 m), `enter(rider)`, `exit_ship()`, `toggle_autopilot()`, `refuel()`,
// `status_text()`, and for a network ship `net_id` and
// `net_driver` (ask the server first when it has an id this client does not
// drive).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "sky/ship_autopilot.h"
#include "sky/ship_frame.h"
#include "sky/pilot_seat.h"
#include "sky/ship_hull.h"
#include "sky/solar_map.h"
#include "sky/solar_ship.h"
#include "world/followed_body.h"
#include "world/ship_marker.h"

class ShipRider;
class ShipsPart;
class SolarSystem;
class World;

namespace engine {
class CharacterBody;
class PhysicsWorld;
}  // namespace engine

class Ship final : public engine::Node3D,
                   public SolarShip,
                   public FollowedBody,
                   public ShipMarker,
                   public PilotSeat {
public:
    using F = ShipFrame;
    using AP = ShipAutopilot;
    static constexpr int PHASE_IDLE = AP::PHASE_IDLE;
    static constexpr int PHASE_ASCENT = AP::PHASE_ASCENT;
    static constexpr int PHASE_CRUISE = AP::PHASE_CRUISE;
    static constexpr int PHASE_DESCENT = AP::PHASE_DESCENT;
    static constexpr double SEAT_REACH = 1.6;
    static constexpr double SNAP_FAR = 80.0;
    static constexpr const char* TEXT_WAIT_GROUND = "жду прогрузки поверхности";

    explicit Ship(std::string name = "Ship");
    ~Ship() override;

    // Set by whoever makes the ship.
    World* world = nullptr;
    SolarSystem* system = nullptr;
    std::function<void(bool)> set_piloting;  // the HUD's piloting mode
    double thrust = 38.0;
    double turn_rate = 2.0;

    // Flight state.
    bool landed = true;
    int phase = PHASE_IDLE;
    std::string status_note;
    glm::dvec3 land_target{0.0};
    glm::dvec3 velocity{0.0};

    // Network state.
    int64_t net_id = 0;
    bool remote = false;
    bool net_driver = false;
    int64_t owner_acc = 0;
    std::map<int, glm::dvec3> spots;

    // Place. The origin is the centre of the base; the basis columns are the
    // ship's x, y (long axis) and z.
    glm::dvec3 pos() const { return _pos; }
    glm::dmat3 basis_d() const { return _basis; }
    glm::dmat4 transform() const;
    void set_transform(const glm::dvec3& p, const glm::dmat3& b);

    // Frame and forces.
    glm::dvec3 up_vector() const { return F::up_at(_pos); }
    double altitude() const;
    bool in_space() const { return altitude() > F::ATMO; }
    glm::dvec3 nose() const { return _basis[1]; }
    double gravity_at() const;
    void align_to_surface() override;
    bool flying() const { return phase != PHASE_IDLE || !landed; }

    // Hull and cabin.
    bool door_open() const { return _door_open; }
    bool local_inside() const override;
    // The rider is the node itself when it is one, or an adapter over it.
    void set_owner_player(engine::Node* p, ShipRider* as = nullptr);
    ShipRider* rider() const;
    glm::dvec3 seat_global() const override;
    const ShipHullParts& parts() const { return _parts; }

    // Seat and commands. The local player sits in this ship's pilot seat.
    bool piloted() const override { return _piloted; }
    int64_t seat_net_id() const override { return net_id; }
    bool driven_here() const override { return net_driver; }
    // The hero takes the seat (its rider adapter from the ships' part).
    void enter(engine::Node& hero) override;
    void pilot_command(std::string_view action) override;
    void enter(engine::Node* p, ShipRider* as = nullptr);
    void exit_ship();
    void launch();
    void toggle_autopilot() { launch(); }
    void begin_descent() override;
    bool refuel(const void* /*inventory*/) { return false; }
    std::string status_text() const;
    std::string panel_main() const;
    std::string panel_second() const;

    // One physics step (the tree calls it; tests may too).
    void physics_step(double dt);

    // Network.
    void net_update(const glm::dmat4& xf, int ph, int tgt, bool snap);
    void reset_carry() override;
    void become_driver();
    TargetInfo remote_target() const;
    int net_target() const { return _net_tgt; }

    // Landing spots.
    void remember_spot();
    glm::dvec3 pick_landing(int i) override;

    // SolarShip.
    glm::dvec3 ship_position() const override { return _pos; }
    void set_ship_position(const glm::dvec3& p) override;
    glm::dvec3 ship_velocity() const override { return velocity; }
    void set_ship_velocity(const glm::dvec3& v) override { velocity = v; }
    void set_land_target(const glm::dvec3& spot) override { land_target = spot; }
    bool piloted_here() const override { return _piloted; }
    glm::dmat4 ship_transform() const override { return transform(); }
    void set_ship_transform(const glm::dmat4& xf) override;

    // FollowedBody: chunks stream around the ship while it is flown.
    glm::dvec3 followed_position() const override { return _pos; }
    glm::dvec3 followed_eye() const override;

    // ShipMarker.
    int ship_phase() const override { return phase; }
    bool ship_flying() const override { return flying(); }
    glm::dvec3 marker_position() const override { return _pos; }
    glm::dvec3 marker_east() const override { return _basis[0]; }
    int64_t ship_owner() const override { return owner_acc; }

    double ramp_timer() const { return _ramp_timer; }
    engine::CharacterBody* body() const { return _body.get(); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double dt) override { physics_step(dt); }

private:
    void _fit_ramp(double low);
    void refit_ramp();
    void _set_door(bool open);
    bool _is_near(const glm::dmat4& xf, const glm::dvec3& p) const;
    bool _is_inside(const glm::dmat4& xf, const glm::dvec3& p) const;
    static bool _over_hatch(double x, double z) { return F::over_hatch(x, z); }
    void _net_release_if_idle();
    ShipsPart* _part() const;
    engine::PhysicsWorld* _physics() const;
    void _build();
    void _make_bodies();
    void _free_bodies();
    void _sync_node();
    void _sync_interior();
    void _flight_step(double dt);
    void _mirror_step(double dt);
    void _common_tail(double dt);
    void _ascent(double dt, const glm::dvec3& u, double g);
    void _cruise(double dt, const glm::dvec3& u, double g);
    void _descent(double dt, const glm::dvec3& u, double g);
    void _move(double dt, const glm::dvec3& u);
    void _ground_hold(const glm::dvec3& u);
    double _ground_h() const;
    double _ground_radius(const glm::dvec3& at) const;
    void _touch_down();
    void _update_door();
    void _carry_passenger();
    void _hold_inside(ShipRider& r);
    void _ladder_zone();
    void _update_panel();
    void _read_spots();
    bool _online() const;

    bool _piloted = false;
    glm::dvec3 _pos{0.0, 0.0, 0.0};
    glm::dmat3 _basis{1.0};
    ShipHullParts _parts;
    bool _built = false;
    std::unique_ptr<engine::CharacterBody> _body;
    engine::PhysicsWorld* _body_world = nullptr;
    bool _interior_solid = true;
    bool _interior_dirty = true;
    engine::NodeRef _rider_ref;
    ShipRider* _rider = nullptr;
    engine::NodeRef _ladder_ref;
    bool _ladder_told = false;
    double _land_check = 0.0;
    double _ramp_timer = 1.5;
    glm::dmat4 _prev_xf{1.0};
    bool _prev_set = false;
    bool _door_open = true;
    glm::dmat4 _net_xf{1.0};
    bool _net_xf_set = false;
    int _net_tgt = -1;
    bool _spots_read = false;
};
