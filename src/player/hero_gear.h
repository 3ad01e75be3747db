#pragma once
// The hero's gear as one part the Player owns: the energy guns and the saber,
// the item shown in the hand, footsteps, the ore scanner, the flashlight, the
// kerosene lamp, the water ambience, the fishing rod and the ship seat. It
// hooks its steps into the Player's fixed rows and answers the rules' hosts
// from the Player's camera, World, HUD and sound output.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "player/fishing_rod.h"
#include "player/footsteps.h"
#include "player/held_view.h"
#include "player/hero_saber.h"
#include "player/hero_weapons.h"
#include "player/kerosene_lamp.h"
#include "player/ore_scanner.h"
#include "player/ship_seat.h"
#include "player/step_pacer.h"
#include "player/torch_beam.h"
#include "player/water_ambience.h"

class Player;
namespace engine {
class AudioPlayer;
class Node;
class MeshInstance3D;
class Node3D;
class OmniLight3D;
class SpotLight3D;
class Sprite3D;
class Texture;
class Tween;
}  // namespace engine

class HeroGear final : public WeaponHost, public SaberHost, public FishHost {
public:
    static constexpr uint32_t SELF_LAYER = 1u << 19;
    static constexpr double GUN_DB = -4.0;
    static constexpr const char* TEXT_TORCH_SLOT = "Сначала наденьте фонарик в его ячейку";
    static constexpr const char* TEXT_NO_ORE = "Сканер: руды рядом нет";
    static constexpr const char* TEXT_ORE = "Сканер: %s, %d м";
    static constexpr const char* ROD_CAST_TEX = "sprayts/fishing_rod_cast.png";

    // Built by the hero's start-up once it has its World, camera and hands.
    explicit HeroGear(Player& hero);
    ~HeroGear() override;
    // Hooks the gear's steps into the hero's rows.
    void install();

    // The hands row: guns and the saber take the mine control first; true
    // when mining still gets it.
    bool hands(double delta_seconds, bool mine_held);
    // After the tool view: which of the hand, mesh, sprite and model show.
    void after_tool_view(bool tool_model_shown);
    void drop_scope() { _weapons.drop_scope(); }

    bool saber_blocks(const glm::dvec3& from);
    bool take_saber_swing() { return _saber.take_swing(); }
    void toggle_torch();
    void update_torch();
    void toggle_lamp();
    void use_scanner();
    void use_rod() { _fishing.use(); }
    void refresh_held();
    void force_held_rebuild() { _held_item = -2; }
    void shake_eat(double k) { _bob.eat_shake = std::max(_bob.eat_shake, k); }
    void set_eat_shake(double k) { _bob.eat_shake = k; }
    // The world's live "shadows" setting.
    void set_lamp_shadows(bool on);

    // Ship seat.
    PilotSeat* ship_in_reach();
    void sit_in_ship(PilotSeat& ship);
    void enter_ship(PilotSeat& ship);
    void leave_ship();
    PilotSeat* seated_ship() const { return _seat.ship(); }
    ShipSeat& seat() { return _seat; }

    HeroWeapons& weapons() { return _weapons; }
    HeroSaber& saber() { return _saber; }
    FishingRod& fishing() { return _fishing; }
    OreScanner& scanner() { return _scanner; }
    KeroseneLamp& lamp() { return _lamp; }
    TorchBeam& torch_beam() { return _torch_beam; }
    Footsteps& footsteps() { return _footsteps; }
    int held_item_shown() const { return _held_item; }
    engine::MeshInstance3D* held_mesh() const { return _held_mesh; }
    engine::Sprite3D* held_sprite() const { return _sprite; }
    engine::Node3D* held_model() const { return _model; }
    engine::SpotLight3D* torch_light() const { return _torch; }
    engine::OmniLight3D* lamp_light() const { return _lamp_light; }
    engine::AudioPlayer* water_player() const { return _water_sfx.get(); }
    engine::AudioPlayer* step_player() const { return _step_sfx.get(); }

    // What a ray's hit body with this owner pointer is, among the World's
    // children and theirs; none when it takes no shots.
    static ShotTarget* shot_target_of(const engine::Node& world, const void* user);
    // Also asked by name: where the hero's shots start.
    glm::dvec3 muzzle_point() const override;

private:
    // The answers to the guns, the saber and the rod, reached through
    // WeaponHost, SaberHost and FishHost.
    // WeaponHost
    int count_of(int item) const override;
    void consume(int item) override;
    void give(int item, int count) override;
    bool creative() const override;
    bool has_hud() const override;
    void notify(std::string_view text) override;
    void refresh_belt() override;
    bool has_camera() const override;
    ShotEye eye() const override;
    glm::dvec3 hero_position() const override;
    std::optional<ShotRayHit> shot_ray(const glm::dvec3& from, const glm::dvec3& to) override;
    void draw_shot(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit) override;
    void make_noise(double seconds) override;
    void set_swing(double swing) override;
    void note_hit(ShotTarget& target) override;
    bool online() const override;
    void send_shot(const glm::dvec3& from, const glm::dvec3& to, int gun, bool hit) override;
    void gun_sound(GunSound sound, double pitch) override;
    void scope_view(bool on) override;
    // SaberHost
    void light_blade(int item) override;
    void douse_blade() override;
    void saber_sound(SaberSound sound) override;
    // FishHost
    int selected_item() const override;
    bool in_ship() const override;
    glm::dvec3 camera_position() const override;
    glm::dvec3 camera_forward() const override;
    int block_at(const glm::dvec3& at) const override;
    glm::dvec3 rod_tip() const override;
    void splash(const glm::dvec3& at, bool big) override;
    void swing() override;
    void pickup_feedback() override;
    void rod_cast_look(bool on) override;

    void _bob_held(double delta_seconds);
    bool _show_held_model(int item);
    void _free_model();
    std::shared_ptr<engine::Texture> _item_sprite(int item);
    std::shared_ptr<engine::Texture> _texture(const std::string& relative);
    void _show_sprite(const std::shared_ptr<engine::Texture>& tex, float pixel_size, glm::vec2 shift);
    void _update_scanner(double delta_seconds);
    void _update_torch_mode(double delta_seconds);
    void _apply_torch_mode();
    void _update_lamp(double delta_seconds);
    void _mark_self_layer();
    void _update_water_sound(double delta_seconds);
    void _step_sounds(double delta_seconds);
    void _sync_fishing();
    void _play(engine::AudioPlayer* player, const engine::PcmStreamPtr& stream, double db, double pitch);
    engine::AudioPlayer* _flat(std::unique_ptr<engine::AudioPlayer>& slot, double db);

    Player& _hero;
    HeroWeapons _weapons;
    HeroSaber _saber;
    FishingRod _fishing;
    OreScanner _scanner;
    TorchBeam _torch_beam;
    KeroseneLamp _lamp;
    WaterAmbience _water;
    Footsteps _footsteps;
    StepPacer _pacer;
    ShipSeat _seat;
    HeldBob _bob;
    engine::Rng _rng;

    int _held_item = -1;
    int _mesh_item = -1;  // the item the held mesh was built for
    bool _sprite_wanted = false;
    bool _mesh_wanted = false;
    bool _cast_look = false;
    glm::vec2 _sprite_shift{0.0f};
    engine::MeshInstance3D* _held_mesh = nullptr;
    engine::Sprite3D* _sprite = nullptr;
    engine::Node3D* _model = nullptr;
    engine::Node3D* _blade = nullptr;
    engine::SpotLight3D* _torch = nullptr;
    engine::OmniLight3D* _lamp_light = nullptr;
    std::shared_ptr<engine::Tween> _zoom;
    double _fov0 = -1.0;
    std::map<std::string, std::shared_ptr<engine::Texture>> _textures;  // null: no such file

    engine::Sprite3D* _float_sprite = nullptr;
    engine::Sprite3D* _hook = nullptr;
    engine::MeshInstance3D* _line = nullptr;
    engine::Sprite3D* _fly = nullptr;
    int _fly_item = -1;

    std::unique_ptr<engine::AudioPlayer> _gun_sfx, _saber_hum, _saber_fx, _scan_sfx, _water_sfx, _step_sfx,
        _splash_sfx;
};
