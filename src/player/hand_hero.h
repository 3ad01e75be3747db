#pragma once
// What the hero's hands need of the hero: the belt and bag, the shared tool
// wear record, the view target and the aim, panels, notices and statistics.
// The Player implements it; tests give a small fake.
#include <map>
#include <string_view>

#include <glm/vec3.hpp>

#include "player/target_record.h"

class HandStrikeable;

// Uses left of each tool item; a missing entry is a fresh tool.
using ToolWearMap = std::map<int, int>;

class HandHero {
public:
    virtual ~HandHero() = default;

    // The selected belt item; -1 with an empty belt, a selection past its end
    // or an empty slot.
    virtual int held_item() const = 0;
    virtual int count_of(int item) const = 0;
    // The count in the bag proper: worn units left out.
    virtual int bag_count(int item) const = 0;
    virtual void give(int item, int count) = 0;
    virtual void consume(int item) = 0;
    virtual void refresh_belt() = 0;
    // The belt slot that holds the item, -1 when none; selecting a slot.
    virtual int belt_slot_of(int item) const = 0;
    virtual void select_slot(int slot) = 0;

    virtual ToolWearMap& tool_wear() = 0;

    virtual const ViewTarget& target() const = 0;
    virtual glm::dvec3 position() const = 0;
    virtual glm::dvec3 up() const = 0;
    // The aim direction: a one-shot tap direction, else the camera's forward.
    virtual glm::dvec3 aim_forward() const = 0;
    virtual bool in_ship() const = 0;
    // Where the hero looks from (the camera) and which way its body faces in
    // the tangent plane.
    virtual glm::dvec3 eye_position() const = 0;
    virtual glm::dvec3 facing() const = 0;
    // The camera's own forward, without a tap's direction.
    virtual glm::dvec3 camera_forward() const = 0;

    virtual void notify(std::string_view text) = 0;
    // The statistics of the death screen ("mined", "placed").
    virtual void note_stat(std::string_view stat) = 0;
    // A blow landed, for the kill statistics.
    virtual void note_hit(const HandStrikeable& target) = 0;

    virtual bool crafting_open() const = 0;
    virtual bool personal_open() const = 0;
    // A workbench or cutter block struck: remember the station as touched by
    // a hit and toggle the crafting panel.
    virtual void touch_station_by_hit(std::string_view station) = 0;

    // The saber tick marks a swing every 0.38 s; taking it clears the mark.
    virtual bool take_saber_swing() = 0;
};
