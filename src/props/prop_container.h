#pragma once
// The container protocol that props, the bioprinter pod and graves share:
// the container panel, the station output box and bots read and fill it.
#include <cstdint>

#include "items/contents.h"

class PropContainer {
public:
    virtual ~PropContainer() = default;
    virtual Inventory& container_bio() = 0;
    virtual int bio_total() const = 0;
    // -1 for a plain container; the pod answers its body prints.
    virtual int prints_left() const = 0;
    // Adds without a limit (the panel checked the room) and answers true.
    virtual bool load_bio(int item, int count) = 0;
    // The contents live on the server.
    virtual bool net_chest() const = 0;
    virtual int net_planet() const = 0;
    virtual int64_t container_id() const = 0;
};
