#pragma once
// What the hero's hands need of the planet: reading a cell, the player's own
// edit (which the World may refuse, showing its own notice), the reactions a
// dug cell sets off, and who occupies a cell. The World's hand (world_hand.h)
// answers every one.
#include <glm/vec3.hpp>

#include <functional>
#include <string>

#include "planet/block_cell.h"
#include "planet/block_write.h"

class HandWorld {
public:
    virtual ~HandWorld() = default;

    virtual int get_block(const BlockCell& cell) const = 0;
    // False: refused (tutorial lock, a foreign claim) and nothing changed.
    virtual bool player_set_block(const BlockCell& cell, int blk) = 0;
    // The same edit, telling a write from a request the server still answers.
    virtual BlockWrite player_write_block(const BlockCell& cell, int blk) = 0;
    // For a sent edit: `done(true)` when the server's broadcast of that cell
    // arrives, `done(false)` on its refusal or when no answer came in time.
    virtual void await_server_edit(const BlockCell& cell, int blk, std::function<void(bool)> done) = 0;

    virtual void water_disturb(const BlockCell& cell) = 0;
    virtual void grass_disturb(const BlockCell& cell, bool had_grass) = 0;
    // Logs felled above a cut trunk cell; 0 when nothing falls, -1 when the
    // column is no tree.
    virtual int fell_tree(const BlockCell& cell) = 0;
    virtual void queue_leaf_decay(const BlockCell& cell) = 0;
    // A stack dropped near the point, as a pickup.
    virtual void drop_at(const glm::dvec3& at, int item, int count) = 0;
    // Placed ladders and controllers hanging on the cell fall.
    virtual void collapse_supported_by(const BlockCell& cell) = 0;

    // A placed prop holds the cell (doors, fences and gates also the cell
    // above theirs; beds both their cells).
    virtual bool prop_occupies(const BlockCell& cell, bool ignore_wires) const = 0;
    // A static body other than chunks and props (pod, grave, ship, crashed
    // pod) overlaps the 0.8 m box at the centre.
    virtual bool body_in_cell(const glm::dvec3& centre) const = 0;
    // A placed copper wire in this very cell mounted within about 26 degrees
    // of `mount` (a wire without a mount counts with the up of its position).
    virtual bool wire_on_face(const BlockCell& cell, const glm::dvec3& mount) const = 0;
    // The local player may edit or use things here (claims, spawn guard).
    virtual bool may_touch(const glm::dvec3& pos) const = 0;
    // The notice for a spot may_touch refuses.
    virtual std::string touch_refusal(const glm::dvec3& pos) const = 0;
};
