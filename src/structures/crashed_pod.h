#pragma once
// A crashed pod: the burning wreck a falling pod leaves on the ground, nose
// down and tilted, its loose parts strewn around. Its fire burns four
// minutes, flares up before the tenth, burns down at 600 s (after which it
// gives nothing and takes no hits) and the embers are gone at 780 s. Ten
// blows of the hero take it apart: offline its cargo spills as drops around
// it; online the server is asked and every client takes it apart on the
// server's word, while the server drops the shared cargo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/physics/physics_types.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "planet/world_object.h"
#include "items/hand_prop.h"
#include "structures/crash_guard.h"
#include "structures/structure_sounds.h"
#include "world/crash_guards.h"
#include "world/crash_sites.h"

class LogNote;
class NoticeSink;
class ObjectNet;
class World;

namespace engine {
class CpuParticles3D;
class OmniLight3D;
class Texture;
class StandardMaterial;
}  // namespace engine

class CrashedPod final : public engine::Node3D,
                         public WorldObject,
                         public HandProp,
                         public NetCrashEnd,
                         public GuardedCrash {
public:
    static constexpr double FIRE_TIME = 240.0;
    static constexpr double SMOKE_TIME = 420.0;
    static constexpr double BURN_AT = 600.0;
    static constexpr double FLARE_BEFORE = 40.0;
    static constexpr double EMBERS_TIME = 180.0;
    static constexpr double EMBERS_STOP = 25.0;  // before the end the embers go dark
    static constexpr double HEAT_TIME = 60.0;
    static constexpr double FLASH_TIME = 0.8;
    static constexpr int HITS_TOTAL = 10;
    static constexpr double NOTICE_RANGE = 60.0;
    static constexpr double FIRE_REACH = 1.5;
    static constexpr double FIRE_NEAR = 8.0;   // farther from the wreck nothing of it burns
    static constexpr double FIRE_OUT = 770.0;  // the embers set nothing alight after this
    static constexpr int FLAME_PARTICLES = 26;
    static constexpr double FLARE_SCALE = 1.5;   // the flare-up's largest tongues, against the first fire's
    static constexpr double PART_FLAME_CHANCE = 0.4;
    static constexpr int EMBER_PARTICLES = 14;
    static constexpr double EMBER_SINK = 0.35;   // the ember flames rise from this far below the ground
    static constexpr int EMBER_SMOKE = 18;
    static constexpr int COMMUNICATOR_TEXTS = 6;  // crash notes the communicator may hold
    static constexpr glm::dvec3 COLLIDER{1.9, 1.4, 4.6};
    static constexpr double LIFT = 0.3;
    static constexpr double CARGO_NEAR = 1.0, CARGO_FAR = 2.2;
    static constexpr const char* NODE_NAME = "CrashedPod";
    static constexpr const char* LIGHT_GROUP = "world_fire_light";
    static constexpr const char* TEXT_OPENED = "Обломки разобраны: в грузовом отсеке были слитки";
    static constexpr const char* TEXT_NET_MINE = "Обломки разобраны - груз высыпался на землю!";
    static constexpr const char* TEXT_NET_OTHER = "Кто-то разобрал обломки - груз на земле, успей забрать!";

    struct CargoRow {
        int item = 0;
        int count = 0;
        bool operator==(const CargoRow&) const = default;
    };
    // The ingots every pod carries, after the drawn rows.
    static constexpr CargoRow CARGO[] = {{101, 12}, {102, 25}, {103, 10}};
    static constexpr double POTATO_CHANCE = 0.6;

    CrashedPod();
    ~CrashedPod() override;

    // Set by the maker before the wreck is added to the World.
    World* world = nullptr;
    std::string variant;       // "arida" or empty
    int64_t crash_id = -1;     // the online crash id; -1 when not shared
    bool late = false;         // made for a late joiner: no impact flash
    StructureSounds* sounds = nullptr;  // the impact and the fire (the game's); silent when none
    ObjectNet* net = nullptr;  // the online layer; offline when null

    // Seconds since landing; the maker sets it after start for a late wreck.
    double age() const { return _t; }
    void set_age(double seconds) { _t = seconds; }
    bool burned() const { return _burned; }

    // The cargo rows drawn from `rng`, in order: metal fragments 3..6, chips
    // 1..2, hull plates 1..3, the fixed ingots, and potatoes 1..3 when a
    // further draw falls below 0.6.
    static std::vector<CargoRow> cargo_list(engine::Rng& rng);

    // Lays the wreck at the ground point `spot`, nose along `travel`, without
    // the loose parts named in `lost`; seed 0 picks one.
    void start(const glm::dvec3& spot, const glm::dvec3& travel, const std::vector<std::string>& lost = {},
               int64_t seed_val = 0);
    // One blow of the hero (`by` hears the notice); true when this blow took
    // the wreck apart here and now.
    bool hit(NoticeSink* by);
    // The server took the wreck apart (by the local player when `mine`).
    void net_done(bool mine) override;
    // y = up, x = east, z = x cross y.
    void align_to_surface();

    int hits() const { return _hits; }
    bool asked_done() const { return _asked; }
    bool taken_apart() const { return _taken; }
    int64_t seed() const { return _seed; }
    bool has_collider() const { return _body != engine::NO_BODY; }
    bool fire_lit() const { return _fire != nullptr || _flare != nullptr; }
    bool flames_shown() const;
    // Whether the fire still burns: the first fire, the flare-up, the embers.
    bool fire_burning() const;
    // The impact's and the fire's players, null until made.
    const engine::AudioPlayer* impact_player() const { return _impact_sound.get(); }
    const engine::AudioPlayer* fire_player() const { return _fire_sound.get(); }
    int ember_count() const { return int(_embers.size()); }
    const engine::CpuParticles3D* smoke() const { return _smoke; }
    // The guard's communicator once the body has come to rest (null before,
    // and after it was picked up).
    const LogNote* communicator() const;
    // The flames on the hull, on loose parts (with when they go out) and on the embers.
    const std::vector<engine::CpuParticles3D*>& flame_emitters() const { return _flame_fx; }
    size_t part_flame_count() const { return _part_flames.size(); }
    const std::vector<engine::CpuParticles3D*>& ember_emitters() const { return _ember_fx; }
    glm::dvec3 position_d() const { return _pos; }
    void frame(double delta_seconds);

    // WorldObject: hidden until the ground under it is meshed.
    std::string_view object_kind() const override { return NODE_NAME; }
    glm::dvec3 object_position() const override { return _pos; }
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }

    // A flame (before the burn-down) or an ember (after) closer than
    // `radius` to the point, while the fire burns. The wreck answers the
    // hero's fire test through a child node in the group of fire sources.
    bool burning_near(const glm::dvec3& pos, double radius = FIRE_REACH) const;
    engine::Node* fire_source() const { return _fire_source; }
    // Where its flames, or after the burn-down its embers, are.
    std::vector<glm::dvec3> fire_points() const;

    // The guard the crash brought (its body, then the robots it raised).
    CrashGuard& guard() { return _guard; }
    std::optional<glm::dvec3> take_guard_away() override { return _guard.take_guard_away(); }
    glm::dvec3 guard_point() const override { return _pos; }
    void adopt_guard(uint64_t g) override { _guard.adopt(g); }

    // HandProp: the hero's blow.
    Kind prop_kind() const override { return Kind::CRASHED_POD; }
    void hit() override;

protected:
    void _exit_tree() override;
    void _process(double delta_seconds) override { frame(delta_seconds); }

private:
    double _t = 0.0;
    bool _burned = false;
    void _strew_loose_parts();
    void _make_flames();
    // Flames of a size (0 hides them), flickering.
    void _show_flames(double size);
    void _add_body();
    void _remove_body();
    void _take_apart(bool with_cargo, NoticeSink* by);
    void _spill_cargo();
    void _burn_down();
    void _drop_communicator(const glm::dvec3& torso);
    void _forget_entry();
    engine::OmniLight3D* _make_light(const char* name, glm::vec3 colour, float energy, float range, glm::vec3 at);
    void _drop_light(engine::OmniLight3D*& light);
    glm::dvec3 _ground_at(const glm::dvec3& near) const;
    NoticeSink* _notices() const;

    int64_t _seed = 0;
    engine::Rng _rng;
    glm::dvec3 _pos{0.0};
    glm::dmat3 _pose{1.0};  // the model's rotation in the wreck's frame
    int _hits = 0;
    bool _asked = false;
    bool _taken = false;
    bool _flared = false;
    bool _heat_off = false;
    std::unique_ptr<engine::AudioPlayer> _impact_sound, _fire_sound;
    void _start_sounds();
    void _tend_fire_sound();
    engine::Node3D* _model = nullptr;
    std::vector<std::shared_ptr<engine::StandardMaterial>> _heat;
    std::vector<std::shared_ptr<engine::StandardMaterial>> _ember_glow;
    std::vector<engine::Node3D*> _embers;
    std::vector<engine::Node3D*> _flames;
    std::shared_ptr<engine::Texture> _puff;
    std::vector<engine::CpuParticles3D*> _flame_fx, _ember_fx;
    std::vector<std::pair<engine::CpuParticles3D*, double>> _part_flames;  // and when each goes out
    engine::CpuParticles3D* _smoke = nullptr;
    bool _note_dropped = false;
    engine::NodeRef _note;
    engine::BodyId _body = engine::NO_BODY;
    engine::OmniLight3D* _flash = nullptr;
    engine::OmniLight3D* _fire = nullptr;
    engine::OmniLight3D* _flare = nullptr;
    engine::OmniLight3D* _ember = nullptr;
    engine::Node* _fire_source = nullptr;
    CrashGuard _guard;
};
