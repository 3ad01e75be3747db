#pragma once
// WorldObject: what the World asks of the objects that live on the planet as
// its children (pickups, props, creatures, decor). An object answers its kind
// by name, where it stands in planet space, and whether it is shown; decor
// also answers the fields its saved row keeps. Optional answers have defaults,
// so a kind implements only what applies to it.
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class WorldObject {
public:
    // The group of objects whose land claims the World checks (safes).
    static constexpr const char* CLAIM_GROUP = "claim_safes";

    virtual ~WorldObject() = default;

    // The class name the World's lists use ("DropItem", "PlacedProp", ...).
    virtual std::string_view object_kind() const = 0;
    virtual glm::dvec3 object_position() const = 0;
    virtual glm::dmat3 object_basis() const { return glm::dmat3(1.0); }
    virtual void set_object_transform(const glm::dvec3& /*position*/, const glm::dmat3& /*basis*/) {}
    virtual bool object_shown() const = 0;
    virtual void set_object_shown(bool shown) = 0;

    // Decor: the `kind` field, whether it was picked or died, its redraw and
    // the local player it watches. Optional, as are the basis and the claim
    // owner: an object that is no decor (or no safe, or always upright) keeps
    // the answer that it has none.
    virtual std::optional<int> kind_field() const { return std::nullopt; }
    virtual void set_kind_field(int /*kind*/) {}
    virtual bool picked() const { return false; }
    virtual bool dead() const { return false; }
    virtual void apply_look() {}
    virtual void set_player_if_empty(engine::Node* /*player*/) {}

    // A claiming safe answers its owner's account (0: none) and east axis.
    virtual int64_t claim_owner() const { return 0; }
};
