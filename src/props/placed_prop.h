#pragma once
// A placed prop, one class for every kind, a child of the World. Its kind is
// its item; the kind table (prop_kinds.h) gives its shape and model. `setup`
// builds its parts: the body (size, collision boxes, trigger zone), the look
// (the model, or the plain box when the model file is missing) and the
// machinery of the kind; the bin is its container face and the fence arms a
// fence post's fit. `use` and `hit` are what a player does to it; prop state
// ("door", "sw", "burn", "chg") is what every peer must see alike. The
// simulation part runs headless: the look is presentation hung under the prop.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "items/contents.h"
#include "world/item_ids.h"
#include "planet/block_cell.h"
#include "planet/world_object.h"
#include "props/launch_pad.h"
#include "props/net_prop_row.h"
#include "props/fence_arms.h"
#include "props/prop_bin.h"
#include "props/prop_body.h"
#include "props/prop_look.h"
#include "props/prop_machine.h"
#include "items/hud_container.h"
#include "props/smelter_leave.h"

class BedSleeper;
class PropMachine;
class PropServices;
class PropUser;
class World;

namespace engine {
class PhysicsWorld;
}  // namespace engine

class PlacedProp : public engine::Node,
                   public WorldObject,
                   public HudContainerOwner,
                   public SmelterLeave {
public:
    // The group of safes whose land claims the World checks.
    static constexpr const char* CLAIM_GROUP = WorldObject::CLAIM_GROUP;
    static constexpr const char* PROPS_GROUP = "placed_props";
    static constexpr int SMELT_QUEUE_MAX = 8;
    static constexpr int STRIKES_TO_DISMANTLE = 3;
    static constexpr double HUB_SCAN_RANGE = 48.0;
    static constexpr double GRID_GRACE_MS = 3500.0;
    static constexpr double DROP_RING_MIN = 0.6;
    static constexpr double DROP_RING_MAX = 1.4;
    static constexpr double ZOMBIE_NEAR = 18.0;
    static constexpr double SLEEP_SUN_MAX = 0.12;
    static constexpr double SLEEP_SECONDS = 3.0;
    static constexpr double SLEEP_MORNING = 0.06;

    static constexpr const char* TEXT_FOREIGN_LAND = "Здесь чужой участок";
    static constexpr const char* TEXT_FOREIGN_PROP = "Это имущество игрока %s";
    static constexpr const char* TEXT_NOBODY = "кто-то";
    static constexpr const char* TEXT_DISMANTLED = "%s разобран";

    struct SmeltJob {
        ItemId out = 0;
        int count = 0;
        double left = 0.0;   // seconds
        double total = 0.0;  // seconds
        int jid = 0;         // 1..999999 for a job started or parked online, else 0
    };

    PlacedProp() : engine::Node("PlacedProp") {}
    ~PlacedProp() override;

    // Shared fields.
    int item = -1;
    Inventory bio;
    bool open = false;      // door or gate open; power switch thrown (off)
    BlockCell support{-1, 0, 0, 0};
    glm::dvec3 wire_mount{0.0};
    int64_t net_id = -1;
    int64_t built_by = 0;   // builder's account, 0 for nobody
    BlockCell cell{-1, 0, 0, 0};
    bool powered = false;
    double grid_seen_ms = -100000.0;
    std::string grid_why;
    double stored_charge = 0.0;
    int panels_linked = 0, turbines_linked = 0, battery_linked = 0;
    double power_gen = 0.0, wind_gen = 0.0, power_draw = 0.0;
    int64_t last_sent_charge = 0;
    bool ghost = false;
    // Built from the network: its wire network waits for the World's batched
    // refresh instead of refreshing at once (a join brings thousands).
    bool wire_batch = false;
    std::vector<SmeltJob> smelt_jobs;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;
    int planet = 0;
    // Where the services come from when the prop is not under a World with a
    // props part (tests, tools).
    PropServices* services = nullptr;

    // Builds the prop as kind `it`; once, after it is attached and placed.
    void setup(int it);
    // Upright on the planet; mounted kinds take their axes from the mount.
    void align_to_surface();
    // Assigning the cell refits a fence's or gate's shape after this frame.
    void set_cell(const BlockCell& c);
    bool has_cell() const { return cell.face >= 0; }
    bool has_support() const { return support.face >= 0; }
    // Moves the prop; its bodies follow.
    void set_transform(const glm::dvec3& p, const glm::dmat3& b);

    // Use and ownership.
    void use(PropUser* by);
    bool hit(PropUser* by);
    bool mine() const;
    void collapse();
    void net_remove();
    void drop(int drop_item, int count);
    int strikes() const { return _strikes; }
    int sound_plays() const { return _sound_plays; }

    // The contents: the container panel reads and fills them through the bin.
    HudContainer& hud_container() override { return _bin; }
    int bio_total() const;
    // The contents and state live on the server.
    bool net_chest() const;
    void set_online(bool on) { _online = on; }

    // Station jobs.
    bool start_smelt(ItemId out, int count, double seconds);
    bool is_burning() const;
    // SmelterLeave: hands the running jobs to the server before leaving.
    void flush_smelt_before_leave() override;
    // The machinery of this kind (none without a maker in the services).
    PropMachine* machine() const { return _machine.get(); }
    template <class T>
    T* machine_as() const {
        return dynamic_cast<T*>(_machine.get());
    }
    double smelt_seconds_left() const;

    // Prop state.
    void apply_net_state(std::string_view key, int64_t value);
    void push_net_state(std::string_view key, int64_t value);
    double burn_left() const { return _burn_left; }
    void set_burn_left(double seconds) { _burn_left = seconds; }

    // Doors, gates, switches, electric lamps.
    void toggle_door(PropUser* by);
    void set_door(bool want, bool sound = true);
    bool stove_in_grid(double now_ms) const { return now_ms - grid_seen_ms < GRID_GRACE_MS; }
    double grid_timer = 0.0;  // a controller's seconds to its next grid pass

    // Fences, gates, conduits.
    void fit_fence(bool neighbors = true);
    struct FenceNeighbour {
        PlacedProp* prop;
        int di, dj;
    };
    std::vector<FenceNeighbour> fence_near() const;
    // A fence post's cell and arms.
    const FenceArms& fence() const { return _fence; }

    // Beds and traps.
    void trap_tick(double delta_seconds);
    double trap_timer() const { return _trap_timer; }

    // The launch pad: its rocket and label, a ship standing on it, the launch.
    LaunchPad* pad() const { return _pad.get(); }

    // The prop's neighbours: every member of "placed_props" in the scene.
    std::vector<PlacedProp*> all_props() const;

    // What setup built: its size, collision boxes and trigger zone, and its look.
    const PropBody& body() const { return _body; }
    // The model, the hinge, the switch's lever and the lamp's light.
    PropLook& look() { return _look; }
    const PropLook& look() const { return _look; }

    // WorldObject.
    std::string_view object_kind() const override { return "PlacedProp"; }
    glm::dvec3 object_position() const override { return position; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override { set_transform(p, b); }
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override;
    int64_t claim_owner() const override { return item == ItemIds::SAFE ? built_by : 0; }

    // A furnace or oven with its fire lit within the radius of a point.
    bool burning_near(const glm::dvec3& at, double radius) const;

    // The prop's row as it travels and is stored.
    NetPropRow row() const;

    PropServices* prop_services() const;
    World* world() const;
    // Milliseconds of the game clock (0 without services).
    double now_ms() const;

protected:
    void _process(double delta_seconds) override;
    void _exit_tree() override;

private:
    // Ladders: whether a climber at this point stands in the zone.
    bool zone_contains(const glm::dvec3& p) const;
    void _toggle_switch(PropUser* by);
    void _poke_controllers();
    std::vector<PlacedProp*> _fence_neighbors() const;
    // A conduit drawn as the exact warped box of its cell.
    void _fit_cell_mesh();
    void _sleep(PropUser* by, BedSleeper* sleeper);
    bool _pad_has_ship() const;
    void _pad_finish(PropUser* by);
    void _plants_changed();
    void _build_model();
    void _sync_bodies();
    void _free_bodies();
    void _sync_visual();
    void _place_door_box();
    void _fit_fence_cell();
    void _fence_arms();
    void _take_apart(PropUser* by);
    void _notify(PropUser* by, const std::string& text) const;
    std::string _owner_name() const;
    bool _online_game() const;
    double _rand01();
    engine::PhysicsWorld* _physics() const;

    bool _online = false;
    int _strikes = 0;
    int _sound_plays = 0;
    PropBody _body;
    PropLook _look;
    double _burn_left = 0.0;
    FenceArms _fence;
    double _trap_timer = -1.0;
    engine::Rng _rng;
    double _sleep_left = -1.0;
    BedSleeper* _sleeper = nullptr;
    PropUser* _sleep_user = nullptr;
    std::vector<engine::NodeRef> _climbers_inside;
    std::unique_ptr<PropMachine> _machine;
    std::unique_ptr<LaunchPad> _pad;
    PropBin _bin{*this};
};
