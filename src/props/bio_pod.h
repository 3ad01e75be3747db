#pragma once
// The bioprinter pod: the capsule the hero lands in and the printer of a new
// body after each death offline. It stores food as biomass (12 points a
// body), shows its state on a small screen with four LEDs and breathing
// glow, opens its lid when the hero wakes in it, and packs up again after
// six tool hits, dropping the pod item and all the food inside. Without its
// model file it is a plain box tub with a lid and no screen.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/files/json_file.h"
#include "engine/physics/physics_types.h"
#include "engine/render/node_3d.h"
#include "items/contents.h"
#include "planet/world_object.h"
#include "items/hud_container.h"

namespace engine {
class Label3D;
class MeshInstance3D;
class StandardMaterial;
}  // namespace engine

class Pod final : public engine::Node3D, public WorldObject, public HudContainer {
public:
    static constexpr double LENGTH = 2.0;
    static constexpr double WIDTH = 1.0;
    static constexpr double HEIGHT = 1.0;
    static constexpr int HITS_TOTAL = 6;
    static constexpr int BIO_PER_PRINT = 12;
    static constexpr const char* MODEL = "models/Pod/pod.glb";
    // The model's lid, and its meshes that glow with the pod's state.
    static constexpr const char* LID_NODE = "Lid";
    static constexpr const char* GLOW_NODES[] = {"PodStrip", "LidLight"};
    static constexpr double LID_OPEN_DEG = 62.0;
    static constexpr double LID_TIME = 1.2;
    static constexpr double SCREEN_EVERY = 0.5;
    static constexpr glm::vec3 SCREEN_AT{0.42f, 0.47f, 0.527f};
    static constexpr float SCREEN_W = 0.4f;
    static constexpr float LED_AT_X = 0.7f;
    static constexpr std::array<float, 4> LED_AT_Y{0.555f, 0.5f, 0.445f, 0.39f};
    static constexpr float LED_AT_Z = 0.528f;
    static constexpr glm::vec3 TEXT_OK{0.45f, 0.95f, 1.0f};
    static constexpr glm::vec3 TEXT_WARN{1.0f, 0.7f, 0.25f};
    static constexpr glm::vec3 LED_OFF{0.1f, 0.12f, 0.14f};
    static constexpr glm::vec3 LED_ON{0.3f, 0.95f, 1.0f};
    static constexpr glm::vec3 LED_RED{1.0f, 0.22f, 0.15f};

    Pod();
    ~Pod() override;

    engine::Node* world = nullptr;  // where packed-up drops go; the parent when unset
    Inventory bio;
    bool fresh = true;  // a new pod with nothing stored gets 2 rations on entering
    int hits() const { return _hits; }
    bool lid_open() const { return _open; }
    // Seconds the pod has stood; its lights blink and its screen turns by it.
    double light_time() const { return _t; }
    void set_light_time(double seconds) { _t = seconds; }

    // Container protocol.
    Inventory& container_bio() override { return bio; }
    int bio_total() const override;
    int prints_left() const override { return bio_total() / BIO_PER_PRINT; }
    bool load_bio(ItemId item, int count) override;

    // Takes one body's biomass, cheapest food first; a unit that crosses the
    // need is used whole. False, changing nothing, without a print left.
    bool spend_print();
    void open_lid();
    bool lid_opening() const { return _open && _lid_t < LID_TIME; }
    double lid_angle() const;
    // One tool hit; the sixth drops the pod item and the food, tells the
    // hitter (when it can be told) and frees the pod.
    bool hit(engine::Node* by, const std::function<void(std::string_view)>& tell = {});
    void align_to_surface();
    void align_to_grid(const glm::dvec3& east, const glm::dvec3& up);
    glm::dvec3 position_d() const { return glm::dvec3(position); }
    glm::dvec3 up_d() const;

    // What the screen shows now: four lines, and whether they are a warning.
    std::vector<std::string> screen_lines() const;
    bool screen_warns() const { return prints_left() <= 0; }
    glm::vec3 led_color(int k) const;
    glm::vec3 glow_color() const;
    double glow_energy() const;
    bool has_model() const { return _has_model; }
    bool has_screen() const { return _screen != nullptr; }
    const std::string& screen_text() const { return _screen_text; }
    engine::Node3D* lid() const { return _lid; }

    // The planet store's pod record ("pos", "basis", "bio" with text keys).
    engine::Json to_record() const;
    // A record's prints, cleaning what it reads: bio keys that are not whole
    // numbers and counts that are not positive are skipped.
    static int record_prints(const engine::Json& record);
    static Inventory clean_bio(const engine::Json& bio);

    // WorldObject.
    std::string_view object_kind() const override { return "Pod"; }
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
    bool _open = false;
    double _t = 0.0;
    double _screen_left = 0.0;
    void _build_model();
    void _build_box();
    void _build_screen();
    void _refresh_screen();
    void _place_body();
    engine::Node* _drop_parent() const;

    bool _has_model = false;
    engine::Node3D* _lid = nullptr;
    glm::mat3 _lid_rest{1.0f};
    double _lid_t = 0.0;
    engine::Label3D* _screen = nullptr;
    engine::MeshInstance3D* _scan = nullptr;
    std::array<engine::MeshInstance3D*, 4> _leds{};
    std::vector<std::shared_ptr<engine::StandardMaterial>> _glow_mats;
    std::string _screen_text;
    engine::BodyId _body = engine::NO_BODY;
    engine::Rng _rng;
};
