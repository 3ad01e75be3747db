#pragma once
// The figure of another player on a client: the colonist model standing on
// the player's feet, turned the way the player looks with the body following
// the head, animated by the player's action, dressed in its skin and armour
// paint, with the held item, lamp, hand light, flames and a name above it.
// Net makes one per shown peer and feeds it from the relayed state rows 15
// times a second; the figure smooths its own motion every frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/creature_tag.h"
#include "engine/core/rng.h"
#include "engine/render/node_3d.h"

namespace engine {
class AnimationPlayer;
class AudioDevice;
class AudioPlayer;
class PcmStream;
class Label3D;
class Sprite3D;
class Texture;
class OmniLight3D;
class SpotLight3D;
class PhysicsWorld;
class MeshInstance3D;
class Material;
}  // namespace engine
class AvatarLink;
class Footsteps;
class HeadLook;
class NetHitbox;
class SkinDresser;
class Sfx;

class NetAvatar final : public engine::Node3D, public CreatureTag {
public:
    static constexpr double BODY_HEIGHT = 1.8;
    static constexpr double MODEL_YAW_DEGREES = 90.0;
    // The relayed feet are the body's true feet: the model's lowest point
    // stands on them (a sink below them would bury the figure).
    static constexpr double MODEL_SINK = 0.0;
    static constexpr double SMOOTH = 0.12;
    static constexpr double BODY_FOLLOW = 0.9;
    static constexpr double MOVING_FROM = 0.08;
    static constexpr double GREET_NEAR = 7.0;
    static constexpr double GREET_FAR = 25.0;
    static constexpr double GREET_SCAN = 0.4;
    static constexpr double SOLID_CHECK = 0.5;
    static constexpr double BLEND = 0.15;
    static constexpr double NICK_HEIGHT = 2.15;
    static constexpr double STEP_EVERY = 2.1;
    static constexpr double STEP_MIN_SPEED = 0.6;
    static constexpr double STEP_RUN_SPEED = 5.5;
    static constexpr double STEP_PROBE = 0.4;  // the ground block this far below the feet
    static constexpr double HELD_SPRITE_HEIGHT = 0.35;
    static constexpr double SWING_SOUND_EVERY = 0.5;
    static constexpr glm::vec3 HAND_REST{0.34f, 1.116f, -0.22f};
    static constexpr glm::vec3 HAND_MOUTH{0.16f, 1.548f, -0.3f};
    static constexpr const char* MODEL_PATH = "models/Colonist/colonist.glb";

    // What every figure shares; each may be null (tests, a headless client).
    struct Services {
        AvatarLink* link = nullptr;
        SkinDresser* dresser = nullptr;
        engine::PhysicsWorld* physics = nullptr;
        bool load_models = true;  // false: no model files are read (benchmarks of the bare figure)
        // Presentation. Without the library or the device the figure is
        // silent; without a picture source a held item without a model shows
        // nothing.
        Sfx* sfx = nullptr;
        engine::AudioDevice* audio = nullptr;
        // The step sample picker shared with the local hero, asked when a step is due.
        std::function<Footsteps*()> footsteps;
        // The block at a point; air where nothing is loaded.
        std::function<int(const glm::dvec3&)> block_at;
        // The item's picture (its sprite), null for none.
        std::function<std::shared_ptr<engine::Texture>(int item)> item_picture;
    };

    explicit NetAvatar(int peer_id, Services services);
    ~NetAvatar() override;

    void setup(const std::string& who, int peer_id = 0);
    void aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up);
    void show_state(int act, int item);
    void show_skin(int code);
    void show_lamp(bool on);
    void show_torch(bool on);
    void show_fire(bool on);
    void show_wear(int code);
    void greet();
    glm::dvec3 muzzle_point() const;
    // A robot's bolt from `from` asks whether a lit saber blocks it; `roll`
    // is a uniform draw in [0, 1).
    bool saber_blocks(const glm::dvec3& from, double roll) const;

    // One frame; the tree calls it, tests and benchmarks may too.
    void step(double dt_seconds);

    // Read by Net, bots and tests.
    NetHitbox* hit() const { return _hit; }
    engine::Node3D* model() const { return _model; }
    engine::AnimationPlayer* animation() const { return _anim; }
    HeadLook* head_look() const { return _head; }
    const std::string& clip_now() const { return _clip; }
    int act() const { return _act; }
    int item() const { return _item; }
    int skin() const { return _skin; }
    int wear() const { return _wear; }
    bool greeted() const { return _greeted; }
    glm::dvec3 body_facing() const { return _body_fwd; }
    glm::dvec3 wanted_position() const { return _want_pos; }
    glm::dvec3 figure_position() const { return glm::dvec3(position); }
    // CreatureTag: a hit from beside another player's figure names that player.
    std::string creature_label() const override { return "Другой игрок"; }
    bool creature_dead() const override { return false; }
    glm::dvec3 creature_position() const override { return figure_position(); }
    const std::string& nick() const { return _nick; }
    bool saber_lit() const { return _saber_lit; }
    // The flat picture of a held item without a model; null before the first one.
    engine::Sprite3D* held_sprite() const { return _held_sprite; }
    // The figure's sound players, null until first needed.
    engine::AudioPlayer* step_player() const { return _step_sfx.get(); }
    engine::AudioPlayer* fire_player() const { return _fire_sfx.get(); }
    engine::AudioPlayer* saber_player() const { return _saber_fx.get(); }
    engine::AudioPlayer* hum_player() const { return _hum_sfx.get(); }

    // Clip choice for an act: the skin's profession variant of the base,
    // the base, else the first clip whose name holds one of the act's words.
    static std::string clip_for(const std::vector<std::string>& clips, int act, int skin_code);
    // The wear table: part node name -> material name for a wear code.
    static std::vector<std::pair<std::string, std::string>> paint_of(int wear_code);
    static std::shared_ptr<engine::Material> wear_material(const std::string& name);

protected:
    void _process(double delta) override { step(delta); }

private:
    void build_model();
    void play_act();
    void show_item();
    void face(double k);
    void greet_check(double dt);
    void hand_step(double dt);
    void solid_check(double dt);
    void collect_parts();
    void show_model();
    void show_sprite();
    void play_at_hand(const std::shared_ptr<const engine::PcmStream>& stream);
    void sprite_step(double dt);
    void footsteps(double dt);
    void place_sounds();
    engine::AudioPlayer* sound(std::unique_ptr<engine::AudioPlayer>& slot, double unit, double max_distance);
    glm::dvec3 hand_point() const;

    int _peer;
    Services _services;
    NetHitbox* _hit = nullptr;
    engine::Node3D* _model = nullptr;
    engine::AnimationPlayer* _anim = nullptr;
    HeadLook* _head = nullptr;
    engine::Label3D* _label = nullptr;
    engine::OmniLight3D* _lamp = nullptr;
    engine::SpotLight3D* _torch = nullptr;
    engine::Node3D* _fire = nullptr;
    engine::Node3D* _held = nullptr;
    engine::Sprite3D* _held_sprite = nullptr;
    std::string _nick;
    std::unique_ptr<engine::AudioPlayer> _step_sfx, _fire_sfx, _saber_fx, _hum_sfx;
    engine::Rng _rng;

    glm::dvec3 _want_pos{0.0};
    glm::dvec3 _look{0.0, 0.0, -1.0};
    glm::dvec3 _up{0.0, 1.0, 0.0};
    glm::dvec3 _body_fwd{0.0};
    bool _aimed = false;
    bool _has_body_fwd = false;
    int _act = -1;
    int _item = -999;
    int _skin = -1;
    int _wear = 0;
    bool _lamp_on = false;
    bool _fire_on = false;
    bool _saber_lit = false;
    std::string _clip;
    bool _greeted = false;
    double _greet_left = 0.0;
    double _scan_left = 0.0;
    double _solid_left = 0.0;
    double _gesture = 0.0;
    bool _parts_done = false;
    double _step_dist = 0.0;
    glm::dvec3 _last_pos{0.0};
    bool _has_last_pos = false;
    std::map<std::string, std::vector<engine::MeshInstance3D*>> _parts;
};
