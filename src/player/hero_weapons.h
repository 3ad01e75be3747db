#pragma once
// The two energy guns in the hero's hand: cool-down, reload and the no-cell
// notice, the trigger (single shot per press or automatic), the fire ray with
// head shots, the beam and the noise, and the rifle's scope with its aimed
// shot. Everything outside these rules (the camera, the ray, the sounds, the
// HUD, the network) is asked of the host, so tests drive it with a fake.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "items/gear_rules.h"
#include "creatures/shot_target.h"

struct ShotEye {
    glm::dvec3 position{0.0};
    glm::dvec3 forward{0.0, 0.0, -1.0};
    glm::dvec3 right{1.0, 0.0, 0.0};
    glm::dvec3 up{0.0, 1.0, 0.0};
};

struct ShotRayHit {
    glm::dvec3 point{0.0};
    ShotTarget* target = nullptr;  // null: a wall or a body that takes nothing
};

enum class GunSound { ZAP_LIGHT, ZAP_HEAVY, RELOAD_CLICK };

class WeaponHost {
public:
    virtual ~WeaponHost() = default;
    virtual int count_of(int item) const = 0;
    virtual void consume(int item) = 0;
    virtual void give(int item, int count) = 0;
    virtual bool creative() const = 0;
    virtual bool has_hud() const = 0;
    virtual void notify(std::string_view text) = 0;
    virtual void refresh_belt() = 0;
    virtual bool has_camera() const = 0;
    virtual ShotEye eye() const = 0;
    virtual glm::dvec3 hero_position() const = 0;
    // The first body between the points: bodies only, the hero's own and the
    // lamps' and ragdolls' layer (bit 512) left out.
    virtual std::optional<ShotRayHit> shot_ray(const glm::dvec3& from, const glm::dvec3& to) = 0;
    // The held gun's muzzle, the zero vector without one.
    virtual glm::dvec3 muzzle_point() const = 0;
    virtual void draw_shot(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit) = 0;
    virtual void make_noise(double seconds) = 0;
    virtual void set_swing(double swing) = 0;
    virtual void note_hit(ShotTarget& target) = 0;
    virtual bool online() const = 0;
    virtual void send_shot(const glm::dvec3& from, const glm::dvec3& to, int gun, bool hit) = 0;
    virtual void gun_sound(GunSound sound, double pitch) = 0;
    // The scope's view: field of view tween, overlay, held model hidden.
    virtual void scope_view(bool on) = 0;
};

class HeroWeapons {
public:
    static constexpr double SCOPE_DELAY = 0.4;
    static constexpr double SCOPE_FOV = 24.0;
    static constexpr double SCOPE_SENS = 0.35;
    static constexpr int SCOPE_DAMAGE = 24;
    static constexpr double SCOPE_RANGE = 110.0;
    static constexpr double SCOPE_COOLDOWN = 0.5;
    static constexpr double SPREAD = 0.012;
    static constexpr double NOISE_SECONDS = 1.5;
    static constexpr double NO_CELL_COOLDOWN = 0.4;
    static constexpr double NO_CELL_NOTE_EVERY = 2.0;
    static constexpr const char* TEXT_NO_CELL = "Нет заряженных энергоячеек: зарядите пустые у розетки";
    static constexpr const char* TEXT_NEW_CELL = "Новая энергоячейка: %d выстрелов";
    static constexpr const char* TEXT_HEAD = "В голову!";

    HeroWeapons(WeaponHost& host, std::map<int, int>& ammo, int64_t seed) : _host(host), _ammo(ammo), _rng(seed) {}

    // Every frame the mine control is evaluated.
    void timers(double delta_seconds);
    // The control held this frame with gun `item` in hand (and in the bag).
    void hold(double delta_seconds, int item);
    // The control released (or the frame ended without the gun): the aimed
    // shot of a raised scope, then the scope down and the trigger reset.
    void release();
    // The scope down without a shot: another item, a panel, a ship's seat.
    void drop_scope();

    void step(int gun);
    bool reload(int gun);
    void fire(int gun, const WeaponRow& spec, std::optional<double> pitch = std::nullopt);
    void scope_set(bool on);
    void scope_shot();

    int ammo_of(int gun) const;
    bool scoped() const { return _scoped; }
    double shot_cd() const { return _shot_cd; }
    double reload_left() const { return _reload_left; }
    double scope_hold() const { return _scope_hold; }

private:
    WeaponHost& _host;
    std::map<int, int>& _ammo;
    engine::Rng _rng;
    double _shot_cd = 0.0;
    double _reload_left = 0.0;
    double _no_cell_note = 0.0;
    bool _trigger_was = false;
    bool _scoped = false;
    double _scope_hold = 0.0;
};
