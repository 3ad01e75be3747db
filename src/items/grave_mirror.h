#pragma once
// The World's mirrored graves (`net_corpses`, id -> grave): a grave the
// server announces is built once for its id on the active planet, takes
// its owner and its contents when the server sends them, and crumbles when
// the server says it is gone. What arrives is checked first: a point off
// the planet, a basis that cannot be normalised, a planet outside the
// system, a loot list with a key that is no known item's number or a count
// out of range is dropped whole with a "[net]" warning.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"
#include "engine/scene/node_ref.h"
#include "items/contents.h"

class Corpse;
class GraveNet;
class World;

class GraveMirror {
public:
    // One grave holds one hero's things: more kinds than any bag has is noise.
    static constexpr size_t LOOT_KINDS_MAX = 512;
    static constexpr size_t NICK_BYTES_MAX = 256;

    std::map<int64_t, engine::NodeRef> net_corpses;
    // The link the mirrored graves ask the server through (none offline).
    GraveNet* net = nullptr;

    Corpse* spawn_net_corpse(World& world, int64_t planet, int64_t id, const glm::dvec3& pos, const glm::dvec3& bx,
                             const glm::dvec3& by);
    void remove_net_corpse(World& world, int64_t id);
    void net_corpse_info(World& world, int64_t planet, int64_t id, const std::string& nick, int64_t acc, double ago);
    void net_corpse_items(World& world, int64_t id, const engine::NetValue& loot);
    // The live grave of the id: a mirror, or the hero's own grave once the
    // server knows it (found among the World's children).
    Corpse* find(World& world, int64_t id) const;
    void clear() { net_corpses.clear(); }

    // A loot list from the wire: item number -> count; none when any entry is bad.
    static std::optional<Inventory> read_loot(const engine::NetValue& loot);
};
