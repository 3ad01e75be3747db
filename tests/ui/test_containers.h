#pragma once
// Test props that offer the container interface: a box of any kind (chest,
// safe, pot, pan, table, trap, launch pad, the bioprinter pod), cookware with
// its stove, a recycler with its queue, a grave. Each records what the panel
// asked of it.
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "items/items.h"
#include "items/recycler.h"
#include "items/hud_container.h"
#include "ui/fake_hud_net.h"

class TestBox : public engine::Node, public HudContainer {
public:
    explicit TestBox(ItemId kind, int prints = -1) : engine::Node("Box"), kind(kind), prints(prints) {}
    ItemId kind;
    int prints;
    Inventory contents;
    bool online = false;
    int planet = 2;
    int64_t id = 4000007;
    Inventory& container_bio() override { return contents; }
    int prints_left() const override { return prints; }
    ItemId container_item() const override { return kind; }
    bool net_chest() const override { return online; }
    int net_planet() const override { return planet; }
    int64_t container_id() const override { return id; }
};

// A pot or pan with the stove it stands on.
class TestCookware final : public TestBox {
public:
    using TestBox::TestBox;
    bool stove = true, powered = true, grid = false;
    std::string why = "солнца мало";
    double left = 0.0;
    int starts = 0;
    bool offers_cooking() const override { return true; }
    PotRecipe pot_recipe() const override {
        const auto r = Items::cook_recipe(kind, contents);
        return r ? PotRecipe{r->out, r->time} : PotRecipe{};
    }
    bool start_cooking() override {
        if (left > 0.0 || !stove || !powered || !Items::cook_recipe(kind, contents)) return false;
        ++starts;
        left = pot_recipe().time;
        return true;
    }
    double cook_left() const override { return left; }
    bool on_stove() const override { return stove; }
    bool stove_powered() const override { return powered; }
    bool stove_in_grid() const override { return grid; }
    std::string stove_grid_why() const override { return why; }
};

class TestRecycler final : public TestBox {
public:
    TestRecycler() : TestBox(Items::RECYCLER) {}
    bool power = false, grid = false;
    std::vector<QueuedJob> jobs;
    bool powered_now() const override { return power; }
    bool in_grid() const override { return grid; }
    std::vector<QueuedJob> queued_jobs() const override { return jobs; }
    int recycle_add(ItemId item, int n) override {
        int put = 0;
        while (put < n && int(jobs.size()) < 8 && Recycler::can_recycle(item)) {
            jobs.push_back({item, Recycler::secs_for(item)});
            ++put;
        }
        return put;
    }
};

class TestGrave final : public TestBox {
public:
    TestGrave() : TestBox(-1) {}
    std::vector<std::pair<ItemId, int>> takes;
    int take_alls = 0;
    bool is_grave() const override { return true; }
    std::string grave_title() const override { return "Могила: Ника · голод · 5 мин назад"; }
    bool load_bio(ItemId, int) override { return false; }
    void grave_take(ItemId item, int n, engine::Node*) override { takes.emplace_back(item, n); }
    void grave_take_all(engine::Node*) override { ++take_alls; }
};

// The online layer as the panel sees it: it records the container requests.
