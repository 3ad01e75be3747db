/*
 * Keeps local graves in step with what the server sends. Announcements, owner details and loot are
 * checked before they touch a grave: malformed data is refused with a warning, while a grave on
 * another planet or an id already standing is passed over silently. Later messages reach their
 * grave through `find`, which looks in `net_corpses` first and then among the World's children.
 */
#include "items/grave_mirror.h"

#include <cmath>
#include <memory>

#include "items/corpse.h"
#include "items/items.h"
#include "world/mirror_check.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetKind;

namespace {

// The active planet: the solar system's, 0 without one.
int64_t active_planet(World& world) { return world.blocks().planet_index ? world.blocks().planet_index() : 0; }

}  // namespace

// Graves queued for deletion are skipped, so an id whose old grave is on its way out can be
// spawned again.
Corpse* GraveMirror::find(World& world, int64_t id) const {
    if (auto it = net_corpses.find(id); it != net_corpses.end())
        if (auto* c = dynamic_cast<Corpse*>(it->second.get()); c && !c->is_queued_for_deletion()) return c;
    for (engine::Node* n : world.children())
        if (auto* c = dynamic_cast<Corpse*>(n); c && c->net_id == id && !c->is_queued_for_deletion()) return c;
    return nullptr;
}

Corpse* GraveMirror::spawn_net_corpse(World& world, int64_t planet, int64_t id, const glm::dvec3& pos,
                                      const glm::dvec3& bx, const glm::dvec3& by) {
    const std::optional<glm::dmat3> basis = MirrorCheck::basis(bx, by);
    if (!MirrorCheck::planet(planet) || !MirrorCheck::point(pos) || !basis) {
        world.warn_net_row("grave");
        return nullptr;
    }
    if (planet != active_planet(world) || find(world, id)) return nullptr;
    // Placed before it enters the World: its collision box is made on entering.
    auto grave = std::make_unique<Corpse>();
    grave->world = &world;
    grave->net = net;
    grave->physics = &world.physics();
    grave->block_at = [&world](const glm::dvec3& p) { return world.get_block_at(p); };
    grave->set_object_transform(pos, *basis);
    grave->net_id = id;
    auto* c = static_cast<Corpse*>(world.add_child(std::move(grave)));
    net_corpses[id] = c;
    return c;
}

void GraveMirror::remove_net_corpse(World& world, int64_t id) {
    // Looked up before the erase, which runs even when no live grave is found and so clears a
    // stale entry.
    Corpse* c = find(world, id);
    net_corpses.erase(id);
    if (c) c->dissolve();
}

void GraveMirror::net_corpse_info(World& world, int64_t planet, int64_t id, const std::string& nick, int64_t acc,
                                  double ago) {
    if (!MirrorCheck::planet(planet) || acc < 0 || !std::isfinite(ago) || nick.size() > NICK_BYTES_MAX)
        return world.warn_net_row("grave owner");
    if (planet != active_planet(world)) return;
    if (Corpse* c = find(world, id)) c->set_owner_info(nick, acc, ago);
}

void GraveMirror::net_corpse_items(World& world, int64_t id, const engine::NetValue& loot) {
    // The whole list is read before the grave is looked up, so a bad one leaves the contents shown
    // so far as they were.
    const std::optional<Inventory> inv = read_loot(loot);
    if (!inv) return world.warn_net_row("grave loot");
    if (Corpse* c = find(world, id)) c->net_items(Contents::to_json(*inv));
}

std::optional<Inventory> GraveMirror::read_loot(const engine::NetValue& loot) {
    const engine::NetDict* d = loot.dict();
    // 512 kinds pass and 513 do not. An empty dictionary is valid and gives an empty inventory,
    // not none.
    if (!d || d->size() > LOOT_KINDS_MAX) return std::nullopt;
    Inventory inv;
    for (size_t k = 0; k < d->size(); ++k) {
        if (!d->keys[k].is(NetKind::Int) || !d->values[k].is(NetKind::Int)) return std::nullopt;
        const int64_t item = d->keys[k].as_int(), n = d->values[k].as_int();
        // The range is tested in 64 bits before the number is cast, since a cast could cut a large
        // one down to some other item's id.
        if (item <= 0 || item > INT32_MAX || !Items::is_known(ItemId(item)) || !MirrorCheck::count(n)) return std::nullopt;
        inv[ItemId(item)] = int(n);
    }
    return inv;
}
