#pragma once
// A grave: everything a dead hero carried, lying at the place of death as a
// small tomb with a tall blue beam and a label naming the dead, the cause
// and how long ago it was. Opened into the container panel; items are taken
// one at a time or all at once, and an emptied grave crumbles away. Online
// the server keeps the contents and only the owner may open it for the
// first 30 minutes.
#include <functional>
#include <memory>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/files/json_file.h"
#include "engine/physics/physics_types.h"
#include "engine/render/animation_player.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "items/contents.h"
#include "planet/world_object.h"
#include "items/hud_container.h"

class GraveNet;
class GraveVisitor;

namespace engine {
class CpuParticles3D;
class Label3D;
class MeshInstance3D;
class OmniLight3D;
class PhysicsWorld;
class StandardMaterial;
}  // namespace engine

class Corpse final : public engine::Node3D, public WorldObject, public HudContainer {
public:
    static constexpr const char* MODEL = "models/Grave/grave.glb";
    static constexpr int HITS_TOTAL = 2;
    static constexpr glm::dvec3 SIZE{1.96, 0.72, 0.96};
    static constexpr double BEAM_H = 28.0;
    static constexpr glm::vec3 BEAM_COLOR{0.35f, 0.85f, 1.0f};
    static constexpr double LABEL_DIST = 9.0;
    static constexpr double LOCK_SEC = 1800.0;
    static constexpr double LABEL_EVERY = 0.4;
    static constexpr double CRUMBLE_TIME = 2.4;
    static constexpr int CRUMBLE_CUBES = 160;
    static constexpr double MAX_AGO = 10.0 * 365.0 * 86400.0;  // an owner time beyond this is clamped

    Corpse();
    ~Corpse() override;

    engine::Node* world = nullptr;  // where dropped items go; the parent when unset
    Inventory loot;
    const Inventory& bio = loot;
    bool risen = false;
    std::string owner_name;
    int64_t owner_acc = 0;
    double died_unix = 0.0;
    std::string cause;
    int64_t net_id = -1;

    // Links set by the maker: the collision world, the network layer
    // (online), the world's local hero, the wall clock. The crumble sound is
    // the items part's, found through the World every grave lies in.
    engine::PhysicsWorld* physics = nullptr;
    GraveNet* net = nullptr;
    std::function<GraveVisitor*()> local_hero;
    std::function<double()> clock_unix;
    // The block at a point: what settle() lays the grave on.
    std::function<int(const glm::dvec3&)> block_at;

    // Container protocol: the loot is read only through the panel.
    Inventory& container_bio() override { return loot; }
    int bio_total() const override;
    int prints_left() const override { return -1; }
    bool load_bio(ItemId, int) override { return false; }
    bool is_grave() const override { return true; }
    std::string grave_title() const override;
    void grave_take(ItemId item, int n, engine::Node* by) override;
    void grave_take_all(engine::Node* by) override;

    void use(GraveVisitor* by);
    void net_items(const engine::Json& new_loot);
    void grave_take(ItemId item, int n, GraveVisitor* by);
    void grave_take_all(GraveVisitor* by);
    bool hit(GraveVisitor* by);
    void set_owner_info(const std::string& nick, int64_t acc, double ago);
    void settle(const glm::dvec3& feet, const glm::dvec3& facing);
    void play_fall();
    void dissolve();
    // Crumbling away: no longer a solid box to stand on.
    bool dissolving() const { return _dissolving; }
    void align_to_surface();
    void raise_as_zombie() {}

    std::string ago_text() const;
    std::string cause_text() const { return cause; }
    std::string label_text() const;
    bool locked_for(int64_t account) const;
    int lock_minutes_left() const;
    double now_unix() const;
    bool label_shown() const;
    bool has_model() const { return _has_model; }
    // The model's lid clip and how far the lid stands open (0 shut, 1 open).
    static constexpr const char* LID_CLIP = "Open";
    bool has_lid_clip() const { return _lid_anim != nullptr; }
    double lid_opening() const;
    bool body_enabled() const { return _body != engine::NO_BODY; }
    glm::dvec3 position_d() const { return glm::dvec3(position); }
    glm::dvec3 beam_base() const;

    // The save's grave record: "pos", "basis", "loot" (text keys), "who",
    // "t" and "why". A restore takes what is there and keeps the defaults
    // of what is missing or of the wrong kind.
    engine::Json to_record() const;
    void from_record(const engine::Json& rec);

    // WorldObject.
    std::string_view object_kind() const override { return "Corpse"; }
    glm::dvec3 object_position() const override { return position_d(); }
    glm::dmat3 object_basis() const override { return glm::dmat3(basis); }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override;
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    int _hits = 0;
    bool _lid_open = false;
    bool _dissolving = false;
    double _tick = 0.0;

    glm::dvec3 _ground(const glm::dvec3& p) const;
    double _drop_at(const glm::dvec3& e, const glm::dvec3& g) const;
    bool _solid(const glm::dvec3& p) const;
    void _open_window(GraveVisitor* by);
    void _give_all(GraveVisitor* by);
    bool _online() const;
    void _build();
    void _place_beam();
    void _add_body();
    void _remove_body();
    void _update_label();
    engine::Node* _drop_parent() const { return world ? world : parent(); }

    void _move_lid(double delta);

    GraveVisitor* _open_for = nullptr;
    bool _has_model = false;
    // The lid's clip, played by the grave itself forwards to open and back to shut.
    std::unique_ptr<engine::AnimationPlayer> _lid_anim;
    double _lid_t = 0.0;
    engine::Node3D* _body_node = nullptr;
    engine::MeshInstance3D* _beam = nullptr;
    std::shared_ptr<engine::StandardMaterial> _beam_mat;
    engine::OmniLight3D* _light = nullptr;
    engine::Label3D* _label = nullptr;
    engine::CpuParticles3D* _crumbs = nullptr;
    engine::BodyId _body = engine::NO_BODY;
    double _fall_t = -1.0;
    double _fall_roll = 0.0;
    double _dissolve_t = 0.0;
    engine::Rng _rng;
};
