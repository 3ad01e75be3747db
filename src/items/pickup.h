#pragma once
// What every thing lying in the world shares: a Node3D child of the World
// with its planet position and upright frame kept in double precision, a
// picture child named "Sprite" drawn with the lit-sprite material, the
// "taken" flag, and the items part of the World it lives in (its pictures,
// the hero who can take it and the online layer), found when it enters.
#include <optional>
#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"
#include "engine/render/sprite_3d.h"
#include "engine/render/texture.h"
#include "planet/world_object.h"

class ItemsPart;
class PickupTaker;

class Pickup : public engine::Node3D, public WorldObject {
public:
    explicit Pickup(std::string name);

    glm::dvec3 place{0.0};
    glm::dmat3 axes{1.0};  // the upright frame (east, up, east x up)

    // Puts the node at a planet position (keeping its frame).
    void set_place(const glm::dvec3& p);
    // Turns it upright on the sphere where it stands.
    void align_to_surface();

    // WorldObject
    std::string_view object_kind() const override { return name_kind(); }
    glm::dvec3 object_position() const override { return place; }
    glm::dmat3 object_basis() const override { return axes; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override;
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }
    bool picked() const override { return _picked; }

    // The class name the World's lists use.
    virtual std::string_view name_kind() const = 0;
    // Where a ray from `from` along the unit `dir` first meets what the
    // hero's blow can hit of it, within `max` metres; nothing for pickups
    // that are taken by touch.
    virtual std::optional<double> reach_hit(const glm::dvec3& /*from*/, const glm::dvec3& /*dir*/,
                                            double /*max*/) const {
        return std::nullopt;
    }
    // |hash| of the position snapped to whole metres: a spot's own number.
    static int64_t spot_hash(const glm::dvec3& p);
    ItemsPart* host() const { return _host; }
    void set_host(ItemsPart* host) { _host = host; }
    engine::Sprite3D* sprite() const { return _sprite; }

protected:
    void _enter_tree() override;
    // After turning upright (mushrooms redraw, glowing mushrooms build).
    // Optional: other pickups have nothing to redo.
    virtual void _aligned() {}
    // Sets the sprite's picture, height in metres and lift above the origin,
    // with the lit-sprite material.
    void _show_picture(const std::shared_ptr<engine::Texture>& picture, double height_m, double lift_m);
    static std::optional<double> ray_sphere(const glm::dvec3& from, const glm::dvec3& dir, double max,
                                            const glm::dvec3& centre, double radius);
    // A box in the node's frame: half extents, centred `lift` above the origin.
    std::optional<double> ray_box(const glm::dvec3& from, const glm::dvec3& dir, double max,
                                  const glm::dvec3& half, double lift) const;
    // The first taker whose body touches a sphere around the origin.
    PickupTaker* _taker_touching(double radius, double lift = 0.0) const;

    bool _picked = false;
    engine::Sprite3D* _sprite = nullptr;
    ItemsPart* _host = nullptr;
};
