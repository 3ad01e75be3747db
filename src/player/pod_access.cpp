/*
 * Finds pods among a world node's direct children and empties the bag's biomatter into one. Both
 * searches take the first match in child order, not the nearest, and pass over pods already queued
 * for deletion. Their null result can go straight into the loader, which answers with a notice
 * either way.
 */
#include "player/pod_access.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "player/inventory.h"
#include "props/bio_pod.h"

Pod* PodAccess::pod_in_reach(const engine::Node* world, const glm::dvec3& hero) {
    if (!world) return nullptr;
    for (engine::Node* n : world->children())
        if (auto* p = dynamic_cast<Pod*>(n); p && !p->is_queued_for_deletion() && glm::distance(p->position_d(), hero) < REACH)
            return p;
    return nullptr;
}

Pod* PodAccess::find_pod_anywhere(const engine::Node* world) {
    if (!world) return nullptr;
    for (engine::Node* n : world->children())
        if (auto* p = dynamic_cast<Pod*>(n); p && !p->is_queued_for_deletion()) return p;
    return nullptr;
}

std::string PodAccess::load_pod_bio(HeroInventory& inv, Pod* pod) {
    if (!pod) return "Капсула далеко";
    int moved = 0;
    // Walks a copy, because erasing the entry from the live bag would pull the current element
    // from under the loop.
    const Inventory all = inv.inventory;
    for (const auto& [item, count] : all) {
        // A stack the pod turns down stays in the bag; an accepted one leaves it whole, so `moved`
        // counts units, not stacks.
        if (Items::bio_value(item) <= 0 || !pod->load_bio(item, count)) continue;
        inv.inventory.erase(item);
        moved += count;
    }
    inv.refresh_hotbar();
    if (moved == 0)
        return engine::strf("Биопринтер: сырья на %d печатей. Неси еду — мясо, грибы, плоды", pod->prints_left());
    return engine::strf("Загружено: %d · печатей тела: %d", moved, pod->prints_left());
}
