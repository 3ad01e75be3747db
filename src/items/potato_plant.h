#pragma once
// Two growing things that stand on the ground as pictures: the potato plant,
// planted on farmland or found wild, ripe in five minutes and dug up with a
// blow; and the sapling marker, the visible sign of a planted sapling whose
// growth into a tree the World runs. Online, potato plants are server
// objects shared through the Net node.
#include <cstdint>
#include <optional>

#include "world/item_ids.h"
#include "items/pickup.h"
#include "planet/block_cell.h"
#include "items/hand_prop.h"

class World;

// Who digs a plant up: what the yield and the notice need of the hero.
class PlantDigger {
public:
    virtual ~PlantDigger() = default;
    // The item in the selected belt slot; -1 for an empty hand.
    virtual int selected_item() const = 0;
    virtual bool digger_has_hud() const = 0;
    virtual void digger_notice(std::string_view text) = 0;
};

class PotatoPlant final : public Pickup, public HandProp {
public:
    static constexpr double GROW_TIME = 300.0;
    static constexpr double HEIGHT_GROWING = 0.55;
    static constexpr double HEIGHT_RIPE = 0.85;
    static constexpr double SPRITE_LIFT = 0.42;
    static constexpr glm::dvec3 HALF_BOX{0.35, 0.4, 0.35};
    static constexpr double BOX_LIFT = 0.4;
    static constexpr const char* TEXT_DUG = "Выкопано картошки: %d";
    static constexpr const char* TEXT_UNRIPE = "Куст ещё не созрел - вернулась одна картошка";

    PotatoPlant() : Pickup("Potato") {}

    World* world = nullptr;
    std::optional<BlockCell> support;
    std::optional<BlockCell> cell;
    int64_t net_id = -1;
    bool wild = false;
    // The hero that hits it (the hand's prop rule), set by whoever asks.
    PlantDigger* digger = nullptr;

    double grow_left() const { return _grow_left; }
    // Never below 0; a change between growing and ripe sets the picture anew.
    void set_grow_left(double seconds);
    bool ripe() const { return _grow_left <= 0.0; }

    // The potatoes a dig gives.
    static int yield(bool ripe, int selected_item);
    // The blow that digs it up; true.
    bool dig(PlantDigger* by);

    void frame(double delta_seconds);

    // HandProp: the hero's blow.
    Kind prop_kind() const override { return Kind::POTATO_PLANT; }
    void hit() override { dig(digger); }
    std::optional<double> reach_hit(const glm::dvec3& from, const glm::dvec3& dir, double max) const override;
    std::string_view name_kind() const override { return "PotatoPlant"; }

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override { frame(delta_seconds); }

private:
    void _apply_picture();
    double _grow_left = GROW_TIME;
};

class Sapling final : public Pickup {
public:
    static constexpr double PICTURE_HEIGHT = 0.7;
    static constexpr double SPRITE_LIFT = 0.35;

    Sapling() : Pickup("Sapling") {}
    World* world = nullptr;
    BlockCell cell{};
    std::string_view name_kind() const override { return "Sapling"; }

protected:
    void _enter_tree() override;
};
