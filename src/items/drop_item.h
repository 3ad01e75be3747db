#pragma once
// A dropped item: a stack of one item lying in the world as a small picture
// that bobs above the ground, taken by the hero walking into it. It lives
// 900 s (an egg 4000 s) and blinks through its last 20 s. Offline it is
// purely local; online a drop this client made reports itself to the server
// once, and whoever touches it first gets it, as the server decides.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "world/item_ids.h"
#include "items/pickup.h"

// What a save keeps of a drop, and builds it again from.
struct DropRow {
    int item = -1;
    int count = 1;
    glm::dvec3 position{0.0};
    double life = 0.0;
    std::string texture_path;
};

class DropItem : public Pickup {
public:
    static constexpr double LIFETIME = 900.0;
    static constexpr double EGG_LIFETIME = 4000.0;
    static constexpr double BLINK_TIME = 20.0;
    static constexpr double PICTURE_HEIGHT = 0.45;
    static constexpr double SPRITE_LIFT = 0.25;
    static constexpr double BOB = 0.05;
    static constexpr double REACH = 0.7;
    static constexpr double FULL_NOTE_MS = 4000.0;
    static constexpr const char* TEXT_BAG_FULL = "Сумка полна: %s не помещается";

    DropItem();
    // Made, set up and placed upright at `where` in one go (the stack
    // dropping of the World and the hero).
    DropItem(ItemId item_id, int item_count, const glm::dvec3& where, std::string owner_text = {});

    int item = -1;
    int count = 1;
    std::string texture_path;
    int64_t net_id = -1;
    bool net_copy = false;
    std::string owner;

    void setup(ItemId item_id, int amount, std::string tex_path = {});
    double lifetime() const { return item == ItemIds::EGG ? EGG_LIFETIME : LIFETIME; }
    // Seconds since it was dropped (a saved row carries them on).
    double life() const { return _life; }
    void set_life(double seconds) { _life = seconds; }
    // 0.35 + 0.65 |sin 6t| in the last 20 s of the lifetime, else 1.
    double blink_alpha() const;
    double sprite_height() const;

    // One frame: the report, the lifetime, the bob and blink, and a touch.
    void frame(double delta_seconds);
    // A body walked into it (at the time given, in milliseconds).
    void touch(PickupTaker& body, double now_ms);

    DropRow row() const { return {item, count, place, _life, texture_path}; }
    // Builds the drop of a saved row as a child of `parent`.
    static DropItem* from_row(engine::Node& parent, const DropRow& row);

    std::string_view name_kind() const override { return "DropItem"; }

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override { frame(delta_seconds); }

private:
    double _life = 0.0;
    double _full_note = -100000.0;  // ms
    bool _told = false;

    void _apply_texture();
    void _tell_world();
};
