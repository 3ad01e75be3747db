#pragma once
// The house cat. A wild cat begs from a hero holding food, flees one who
// comes close empty-handed, sleeps, sits and roams around its home; fed once
// with one of its foods it becomes the hero's: it sleeps on the house's bed
// by day, hunts the house's mice at night, ambushes their burrows, sings,
// plays with a firefly, digs, comes when called and purrs when petted. It
// walks on paths that house life computes and opens and closes the doors on
// its way (house_cat_walk.cpp). Online one client drives each cat and the
// others show a puppet that follows the driver's reports.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "houses/house_life.h"
#include "world/item_ids.h"
#include "items/hand_strikeable.h"

class HouseMouse;
class HouseCatLook;
class MobBody;
class PlacedProp;
namespace engine {
class Label3D;
class MeshInstance3D;
}  // namespace engine

class HouseCat final : public engine::Node3D, public HandStrikeable {
public:
    enum State : int {
        IDLE, WANDER, SIT, SLEEP, WALK, EAT, PURR, FLEE, BEG, HUNT, POUNCE, AMBUSH, LOOK, COME, SING, PLAY, POOP, DIG
    };
    static constexpr double WALK_SPEED = 1.1;
    static constexpr double TROT = 2.3;
    static constexpr double RUN = 4.8;
    static constexpr double WILD_R = 10.0;
    static constexpr double TAME_R = 14.0;
    static constexpr double SHY = 3.2;
    static constexpr double STEP_UP_IMPULSE = 6.5;
    static constexpr double SIZE = 1.12;
    static constexpr std::array<int, 7> FOODS = {
        ItemIds::RAW_CHICKEN, ItemIds::COOKED_CHICKEN, ItemIds::FISH_CARP,  ItemIds::FISH_PERCH,
        ItemIds::FISH_BREAM,  ItemIds::FISH_PIKE,      ItemIds::FRIED_FISH,
    };
    static constexpr bool eats(int item) {
        for (int f : FOODS)
            if (f == item) return true;
        return false;
    }
    static constexpr const char* TEXT_NOT_YOURS = "Это кот игрока %s - кормит его только хозяин";
    static constexpr const char* TEXT_WILD_PET = "Дикий кот не даётся в руки. Покорми его сырой курицей";

    HouseCat(HouseLife& life, int coat);
    ~HouseCat() override;

    HouseLife* life = nullptr;
    int coat = 0;
    bool tamed = false;
    std::string house;
    glm::dvec3 home{0.0};
    State state = IDLE;
    double gravity = 22.0;
    int64_t net_id = -1;
    bool puppet = false;
    int64_t owner_acc = 0;
    std::string owner_nick;

    glm::dvec3 position() const;
    glm::dvec3 facing() const { return _fwd; }
    bool on_floor() const;
    double ground_speed() const { return _speed_now; }
    double clock() const { return _clock; }
    int hearts_shown() const { return _hearts; }
    // Puts the cat at p with no velocity.
    void place_at(const glm::dvec3& p);
    void init_facing();
    void hear_voice();
    // The local hero feeds it (true: the food is eaten) or pets it.
    bool feed();
    void pet();
    // Anything that hurts: it hisses and flees; it has no health and never dies.
    void take_damage(double amount, const glm::dvec3& from) override;
    // Online.
    void net_target(const glm::dvec3& pos, const glm::dvec3& fwd, int st);
    void set_puppet(bool on, bool fresh = false);
    void net_fed();
    void petted_by(std::optional<glm::dvec3> by);
    void local_purr();
    // Turns at once to face a point (a caller, a petting hand).
    void face_toward(const glm::dvec3& at) { _face_now(at); }
    // Puts it in a state for t seconds (default: the state's own length).
    void enter(State s, double t = -1.0) { _enter(s, t); }
    // One physics step (the tree calls it as _physics_process).
    void physics_step(double delta);
    const PlacedProp* held_door() const;

protected:
    void _enter_tree() override;
    // The body goes with the tree: the World's physics is freed before its children.
    void _exit_tree() override;
    void _physics_process(double delta) override { physics_step(delta); }

private:
    void _enter(State s, double t = -1.0);
    struct Heading {
        glm::dvec3 dir{0.0};
        double speed = 0.0;
    };
    double _rand(double lo, double hi);
    glm::dvec3 _up() const;
    glm::dvec3 _flat_dir(const glm::dvec3& from, const glm::dvec3& to) const;
    double _flat_dist(const glm::dvec3& p) const;
    bool _at_home() const;
    std::optional<glm::dvec3> _player() const;
    bool _player_holds_food() const;
    glm::dvec3 _random_point(const glm::dvec3& c, double r0, double r1);
    void _face(const glm::dvec3& dir, double step);
    void _face_now(const glm::dvec3& at);
    void _next();
    void _after_miss();
    glm::dvec3 _ambush_point(const glm::dvec3& mouth) const;
    void _puppet_step(double delta);
    void _firefly(double delta, Heading& h);
    void _hearts_up(int n);
    // A floating text over the cat: rises to 0.95 m and fades over 1.4 s.
    void _float_text(const char* text, const glm::vec3& colour, double delay);
    void _float_step(double delta);
    void _toy_node(bool on);
    void _voice(int sound);  // a HouseSound, at the cat
    // Walking (house_cat_walk.cpp).
    void _walk_to(const glm::dvec3& p, double speed, State then, bool replan = false);
    std::vector<glm::dvec3> _path_via_door(const glm::dvec3& p);
    bool _best_door(const glm::dvec3& p, bool from_inside, DoorPass& out) const;
    Heading _follow(double step);
    void _arrive();
    void _doors(double step, const glm::dvec3& dir);
    bool _blocked_ahead(const glm::dvec3& dir) const;
    glm::dvec3 _avoid_water(const glm::dvec3& dir) const;
    void _move(double step, Heading h);

    std::unique_ptr<MobBody> _body;
    std::unique_ptr<HouseCatLook> _look;
    glm::dvec3 _fwd{0.0, 0.0, -1.0};
    glm::dvec3 _velocity{0.0};
    glm::dvec3 _left_at{0.0};
    double _timer = 2.0;
    double _clock = 0.0;
    double _speed_now = 0.0;
    double _hunt_left = 0.0;
    double _food_left = 0.5;
    double _meow_left = 8.0;
    double _yowl_left = 0.0;
    double _dig_left = 0.0;
    double _z_left = 0.0;
    int _hearts = 0;
    HouseMouse* _prey = nullptr;
    engine::NodeRef _prey_ref;
    engine::NodeRef _food;
    bool _caller = false;
    // Walking state.
    glm::dvec3 _goal{0.0};
    double _walk_speed = WALK_SPEED;
    State _then = IDLE;
    std::vector<glm::dvec3> _path;
    size_t _index = 0;
    double _stuck = 0.0, _best = 1e18, _progress = 0.0;
    int _replans = 0;
    double _no_path = 0.0;
    double _hop_left = 0.0;
    engine::NodeRef _door;
    bool _door_passed = false;
    double _door_held = 0.0;
    double _door_scan = 0.0;
    // Online puppet state.
    glm::dvec3 _net_pos{0.0};
    glm::dvec3 _net_fwd{0.0, 0.0, -1.0};
    int _net_st = SLEEP;
    double _local_purr = 0.0;
    double _send_left = 0.2;
    struct Floating {
        engine::Label3D* label = nullptr;
        double t = 0.0, delay = 0.0, x = 0.0;
    };
    std::vector<Floating> _floating;
    engine::MeshInstance3D* _toy_mesh = nullptr;
    // The firefly toy.
    bool _toy = false;
    glm::dvec3 _toy_centre{0.0}, _toy_pos{0.0};
    double _toy_angle = 0.0, _toy_pounce = 0.0;
};
