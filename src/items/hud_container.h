#pragma once
// What the container panel and the station output box ask of the thing they
// show: a chest, a safe, cookware, a dining table, a fish trap, a recycler, a
// launch pad, a grave, the bioprinter pod, a station's output. The pod and
// graves implement it on their nodes, a placed prop in a part it owns; the
// panel finds it from the node it was opened on (hud_container_of). The kind
// members have "not offered" defaults, so a kind implements only what it has.
#include <cstdint>
#include <string>
#include <vector>

#include "items/contents.h"
#include "world/item_ids.h"

namespace engine {
class Node;
}

class HudContainer {
public:
    virtual ~HudContainer() = default;
    // The contents (a grave's loot, read only).
    virtual Inventory& container_bio() = 0;
    // -1 for every plain container; the body prints left for the bioprinter pod.
    virtual int prints_left() const = 0;
    virtual int bio_total() const {
        int n = 0;
        for (const auto& [item, count] : const_cast<HudContainer*>(this)->container_bio()) n += count;
        return n;
    }
    // The prop's item id (its kind); -1 for the pod and graves.
    virtual ItemId container_item() const { return -1; }
    // Adds n offline; true when accepted.
    virtual bool load_bio(ItemId item, int n) {
        Contents::add(container_bio(), item, n);
        return true;
    }
    // True when the contents live on the server; then every change is a
    // request with the planet index and the prop's network id.
    virtual bool net_chest() const { return false; }
    virtual int net_planet() const { return 0; }
    virtual int64_t container_id() const { return -1; }

    // A grave: its heading, and takes into the bag of `by` (the hero's node).
    virtual bool is_grave() const { return false; }
    virtual std::string grave_title() const { return {}; }
    virtual void grave_take(ItemId /*item*/, int /*n*/, engine::Node* /*by*/) {}
    virtual void grave_take_all(engine::Node* /*by*/) {}

    // Cookware (pot and pan).
    struct PotRecipe {
        ItemId out = -1;  // -1: the contents make nothing now
        double time = 0.0;
    };
    virtual bool offers_cooking() const { return false; }
    virtual bool start_cooking() { return false; }
    virtual PotRecipe pot_recipe() const { return {}; }
    virtual double cook_left() const { return 0.0; }
    virtual bool on_stove() const { return false; }
    virtual bool stove_powered() const { return false; }
    // The stove under the cookware was reached by a grid pass recently, and why it lacks power.
    virtual bool stove_in_grid() const { return false; }
    virtual std::string stove_grid_why() const { return {}; }

    // The recycler: power, its job queue (first job first) and queuing.
    struct QueuedJob {
        ItemId out = -1;
        double left = 0.0;  // seconds
    };
    virtual bool powered_now() const { return false; }
    virtual bool in_grid() const { return false; }
    virtual std::vector<QueuedJob> queued_jobs() const { return {}; }
    // Queues up to n jobs for an item that can be taken apart; how many it queued.
    virtual int recycle_add(ItemId /*item*/, int /*n*/) { return 0; }
};

// A node whose container is a part it owns rather than the node itself (a
// placed prop and its bin): the panel asks it for that part.
class HudContainerOwner {
public:
    virtual ~HudContainerOwner() = default;
    virtual HudContainer& hud_container() = 0;
};

// The container a node shows, the node itself or its part; null for none.
HudContainer* hud_container_of(engine::Node* node);
