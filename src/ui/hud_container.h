#pragma once
// What the container panel asks of the thing it shows: a chest, a safe, a
// pod, a grave. Props, the pod and graves implement it on their nodes; the
// panel finds it by a cast of the node it was opened on.
#include <cstdint>

#include "items/contents.h"
#include "items/item_ids.h"

class HudContainer {
public:
    virtual ~HudContainer() = default;
    // The contents (a grave's loot, read only).
    virtual Inventory& bio() = 0;
    // -1 for every plain container; the body prints left for the bioprinter pod.
    virtual int prints_left() const { return -1; }
    virtual int bio_total() const {
        int n = 0;
        for (const auto& [item, count] : const_cast<HudContainer*>(this)->bio()) n += count;
        return n;
    }
    // The prop's item id (its kind); -1 for the pod and graves.
    virtual ItemId container_item() const { return -1; }
    // Adds n offline; true when accepted.
    virtual bool load_bio(ItemId item, int n) {
        Contents::add(bio(), item, n);
        return true;
    }
    // True when the contents live on the server.
    virtual bool net_chest() const { return false; }
    // The planet and prop id every server request names (online only).
    virtual int net_planet() const { return 0; }
    virtual int64_t container_id() const { return -1; }
};
