#pragma once
// DecorHost: turns decor objects into saved rows and back; the World
// implements it, tests give their own.
#include <optional>

#include "engine/scene/node.h"
#include "world/decor_row.h"

class DecorHost {
public:
    virtual ~DecorHost() = default;
    // The row of an object that should come back, or nothing when it was
    // picked, died or is already being freed.
    virtual std::optional<DecorRow> save_row(engine::Node& node) = 0;
    virtual void free_decor(engine::Node& node) = 0;
    // Makes the object of a row and adds it (it registers itself again).
    virtual void restore_row(const DecorRow& row) = 0;
};

