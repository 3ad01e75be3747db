#pragma once
// The container face of a placed prop: what the container panel and the
// station output box read of a chest, a safe, cookware, a fish trap, a
// recycler, a launch pad or a station's output. It reads the prop's contents,
// kind, grid state and machinery, and keeps none of its own: the prop owns
// one for its whole life and shows it to the panel as its container.
#include <cstdint>
#include <string>
#include <vector>

#include "items/hud_container.h"

class PlacedProp;

class PropBin final : public HudContainer {
public:
    explicit PropBin(PlacedProp& prop) : _prop(prop) {}
    // The prop whose contents these are (the station output box hands it back).
    PlacedProp& prop() const { return _prop; }

    Inventory& container_bio() override;
    int bio_total() const override;
    int prints_left() const override { return -1; }
    bool load_bio(ItemId item, int count) override;
    bool net_chest() const override;
    int net_planet() const override;
    int64_t container_id() const override;
    ItemId container_item() const override;

    // Cookware: the machinery cooks; the stove is the first within 1.2 m.
    bool offers_cooking() const override;
    bool start_cooking() override;
    PotRecipe pot_recipe() const override;
    double cook_left() const override;
    bool on_stove() const override { return _stove_near() != nullptr; }
    bool stove_powered() const override;
    bool stove_in_grid() const override;
    std::string stove_grid_why() const override;

    // The recycler's power and queue (the queueing comes with its machine).
    bool powered_now() const override;
    bool in_grid() const override;
    std::vector<QueuedJob> queued_jobs() const override;
    int recycle_add(ItemId item, int n) override;

private:
    const PlacedProp* _stove_near() const;

    PlacedProp& _prop;
};
