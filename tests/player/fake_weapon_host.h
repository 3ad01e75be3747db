#pragma once
// The tests' hero as its weapons see it: a bag, a HUD whose notices are kept,
// an eye at the origin unless set, offline unless told, and every shot drawn,
// sent, sound, swing, noise and scope view recorded. The shot ray answers
// `ray_answer` (nothing hit by default).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/hero_weapons.h"

struct FakeWeaponHost : WeaponHost {
    std::map<int, int> bag;
    bool creative_mode = false;
    std::vector<std::string> notices;
    struct Shot {
        glm::dvec3 from, to;
        bool hit;
    };
    std::vector<Shot> shots;
    std::vector<std::pair<GunSound, double>> sounds;
    std::vector<bool> scope_views;
    std::optional<ShotRayHit> ray_answer;
    glm::dvec3 ray_to{0.0};
    double swing = 0.0;
    double noise = 0.0;
    int belt_refreshes = 0;
    bool is_online = false;
    int sent = 0;
    bool hud = true;
    ShotEye eye_at;
    glm::dvec3 hero_at{0.0, -0.7, 0.0};  // below the eye

    int count_of(int item) const override {
        auto it = bag.find(item);
        return it == bag.end() ? 0 : it->second;
    }
    void consume(int item) override { --bag[item]; }
    void give(int item, int n) override { bag[item] += n; }
    bool creative() const override { return creative_mode; }
    bool has_hud() const override { return hud; }
    void notify(std::string_view t) override { notices.emplace_back(t); }
    void refresh_belt() override { ++belt_refreshes; }
    bool has_camera() const override { return true; }
    ShotEye eye() const override { return eye_at; }
    glm::dvec3 hero_position() const override { return hero_at; }
    std::optional<ShotRayHit> shot_ray(const glm::dvec3&, const glm::dvec3& to) override {
        ray_to = to;
        return ray_answer;
    }
    glm::dvec3 muzzle_point() const override { return glm::dvec3(0.0); }
    void draw_shot(const glm::dvec3& f, const glm::dvec3& t, const glm::vec3&, bool hit) override {
        shots.push_back({f, t, hit});
    }
    void make_noise(double s) override { noise = s; }
    void set_swing(double s) override { swing = s; }
    bool online() const override { return is_online; }
    void send_shot(const glm::dvec3&, const glm::dvec3&, int, bool) override { ++sent; }
    void gun_sound(GunSound s, double pitch) override { sounds.push_back({s, pitch}); }
    void scope_view(bool on) override { scope_views.push_back(on); }
    // Hit marks are the HUD's; the rules do not read them back.
    void note_hit(ShotTarget& /*target*/) override {}
};
