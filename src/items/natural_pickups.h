#pragma once
// The small things that lie on the planets for the hero to collect: an apple
// and a beach stone, taken by walking into them, and a wild mushroom and a
// cluster of glowing mushrooms, gathered with a blow. None is mirrored
// online: every peer places its own.
#include <cstdint>
#include <vector>

#include "engine/render/light_3d.h"
#include "world/item_ids.h"
#include "items/pickup.h"
#include "items/hand_strikeable.h"

// Taken by touch, giving one item (no bag check: a full bag spills it).
class TouchPickup : public Pickup {
public:
    TouchPickup(std::string name, ItemId gives, double reach) : Pickup(std::move(name)), _gives(gives), _reach(reach) {}
    // A body walked into it: one item, once.
    void touch(PickupTaker& body);
    ItemId gives() const { return _gives; }

protected:
    void _process(double delta_seconds) override;
    double _touch_lift = 0.0;

private:
    ItemId _gives;
    double _reach;
};

class Apple final : public TouchPickup {
public:
    static constexpr double REACH = 0.2;
    static constexpr double PICTURE_HEIGHT = 0.42;
    Apple();
    std::string_view name_kind() const override { return "Apple"; }

protected:
    void _enter_tree() override;
};

class BeachStone final : public TouchPickup {
public:
    static constexpr double REACH = 0.55;
    static constexpr double PICTURE_HEIGHT = 0.55;
    static constexpr double LIFT = 0.28;
    BeachStone();
    std::string_view name_kind() const override { return "BeachStone"; }

protected:
    void _enter_tree() override;
};

class Mushroom final : public Pickup, public HandStrikeable {
public:
    static constexpr double REACH = 0.6;
    static constexpr double SOUND_PITCH_MIN = 1.35;
    static constexpr double SOUND_PITCH_MAX = 1.6;

    Mushroom() : Pickup("Mushroom") {}
    ItemId kind = ItemIds::MUSHROOM;

    static bool is_cluster(ItemId kind);
    // The picture's height at a spot: by kind, times 0.9 .. 1.098 by spot.
    static double height_at(ItemId kind, const glm::dvec3& pos);
    // How many a gathered mushroom gives at a spot.
    static int count_at(ItemId kind, const glm::dvec3& pos);

    void take_damage(double amount, const glm::dvec3& from) override;
    std::optional<double> reach_hit(const glm::dvec3& from, const glm::dvec3& dir, double max) const override;
    std::string_view name_kind() const override { return "Mushroom"; }
    std::optional<int> kind_field() const override { return kind; }
    void set_kind_field(int k) override { kind = k; }
    void apply_look() override { _apply_look(); }

protected:
    void _enter_tree() override;
    void _aligned() override { _apply_look(); }

private:
    void _apply_look();
};

class GlowMushroom final : public Pickup, public HandStrikeable {
public:
    static constexpr double REACH = 0.7;
    static constexpr double REACH_LIFT = 0.35;
    static constexpr const char* LIGHT_GROUP = "world_fire_light";

    GlowMushroom() : Pickup("GlowMushroom") {}

    int variant() const { return _variant; }
    engine::OmniLight3D* light() const { return _light; }
    const std::vector<engine::Sprite3D*>& pictures() const { return _pictures; }

    void take_damage(double amount, const glm::dvec3& from) override;
    std::optional<double> reach_hit(const glm::dvec3& from, const glm::dvec3& dir, double max) const override;
    std::string_view name_kind() const override { return "GlowMushroom"; }

protected:
    void _aligned() override { _build(); }

private:
    void _build();
    int _variant = 0;
    engine::OmniLight3D* _light = nullptr;
    std::vector<engine::Sprite3D*> _pictures;
};
