/*
 * Builds a scene tree with a hero node and a HUD side by side under a Game node, and lets a test
 * step it frame by frame. The HUD calls FakeHero through the HudPlayer interface; the hero answers
 * from public fields that a test presets, and logs the request or applies it to its own small bag.
 * Control also runs the other way, as the hero opens and shuts HUD panels through its hud pointer.
 * HudScene sets both pointers, and its tree holds both nodes, so they are good for as long as the
 * HudScene lives.
 */
#pragma once
// A game scene with a HUD and a stand-in hero that records what the HUD asks
// of it; the settings live in a file of a temporary folder.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "items/items.h"
#include "ui/hud.h"
#include "items/hud_container.h"
#include "ui/hud_player.h"
#include "ui/hud_tutorial.h"

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp writes the unique name over the six X in place, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/lv_hud_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, which
        // matters inside a destructor.
        std::filesystem::remove_all(path, ec);
    }
};

// A tutorial that counts its commands.
class FakeTutorial final : public HudTutorial {
public:
    engine::Node* layer = nullptr;
    int zone = 3;
    int hints_repeated = 0;
    bool left = false;
    // A fixed text that does not follow zone, so a restart leaves the note as it was.
    std::string pause_note() const override { return "Зона 4 из 9"; }
    void run_command(std::string_view what) override {
        if (what == "repeat_hint") ++hints_repeated;
        else if (what == "restart_all") zone = 0;
    }
    void leave() override { left = true; }
    engine::Node* overlay() const override { return layer; }
};

class FakeHero final : public engine::Node, public HudPlayer {
public:
    FakeHero() : engine::Node("Player") {}
    // The panel toggles below go through this pointer without a check; HudScene sets it once both
    // nodes exist.
    HUD* hud = nullptr;
    std::vector<int> selected;
    int bag_presses = 0;
    int saves = 0;
    bool save_ok = true;
    std::vector<std::string> live_keys;
    HudTutorial* tutorial = nullptr;
    std::map<ItemId, int> wear;
    std::map<ItemId, int> ammo;
    // Read by toggle_pause_menu alone, to decide whether the tree is paused. It does not put the
    // HUD online; that takes a Net in the tree.
    bool online = false;
    bool free_pointer = true;
    // What the item panels read, and the recipes asked for.
    Stations stations;
    Inventory inventory;
    // The bag's display order, apart from the counts in inventory. give() appends an item the
    // first time it comes; taking items out leaves this list as it is.
    std::vector<ItemId> order;
    CraftState progress;
    std::vector<int> crafts;
    std::vector<ItemId> hotbar;
    int belt_slot = 0;
    Gear worn;
    std::vector<std::pair<int, ItemId>> pins;

    void select_slot(int i) override { selected.push_back(i); }
    void bag_pressed() override { ++bag_presses; }
    int pager_toggles = 0;
    void toggle_pager() override {
        ++pager_toggles;
        // The new state is derived from the HUD's own flag, so the hero keeps no second copy that
        // could drift from it.
        hud->toggle_pager(!hud->pager_open);
    }
    bool save_game() override {
        ++saves;
        return save_ok;
    }
    // As the player character does: the menu, the pointer, and the tree paused offline.
    void toggle_pause_menu(bool on) override {
        hud->toggle_pause(on);
        free_pointer = on;
        // A hero outside a tree has nothing to pause, hence the tree() check.
        if (!online && tree()) tree()->set_paused(on);
    }
    HudTutorial* running_tutorial() const override { return tutorial; }
    void apply_live_setting(std::string_view key) override { live_keys.emplace_back(key); }
    int tool_left_of(ItemId item) const override {
        auto it = wear.find(item);
        return it == wear.end() ? 0 : it->second;
    }
    const std::map<ItemId, int>* gun_shots() const override { return &ammo; }
    bool pointer_free() const override { return free_pointer; }
    void capture_pointer(bool on) override { free_pointer = !on; }
    bool try_craft(int index) override {
        // Logs the recipe index and refuses, so a test sees what was asked while the bag stays
        // unchanged.
        crafts.push_back(index);
        return false;
    }
    Stations stations_near() override { return stations; }
    std::vector<ItemId> ordered_items() override { return order; }
    Inventory bag_contents() const override { return inventory; }
    const Inventory* carried() const override { return &inventory; }
    const CraftState* craft_progress() const override { return &progress; }
    // As the hero's bag: its stacks in order, one stack of each belt item left out.
    std::vector<ItemStack> unpinned_stacks() override {
        std::vector<ItemStack> all = Items::stacks_of(order, inventory), out;
        std::set<ItemId> on_belt(hotbar.begin(), hotbar.end());
        for (const ItemStack& st : all) {
            // erase returns 1 the first time an item is met and 0 after that. With A on the belt
            // and two stacks of A in the bag, the first is skipped and the second is kept. A belt
            // that lists A twice still hides one stack, because the set merges duplicates.
            if (on_belt.erase(st.item)) continue;
            out.push_back(st);
        }
        return out;
    }
    std::vector<ItemId> belt() const override { return hotbar; }
    int belt_selected() const override { return belt_slot; }
    Gear gear() const override { return worn; }
    void swap_slots(int a, int b) override {
        // Both indices count cells of the unpinned grid, not entries of order. The grid is copied
        // before order changes, so the comparisons below keep using the old layout.
        const std::vector<ItemStack> grid = unpinned_stacks();
        if (a < 0 || b < 0 || a >= int(grid.size()) || b >= int(grid.size())) return;
        for (ItemId& i : order) {
            // The else keeps an entry from being swapped back at once. With single stacks, an
            // empty belt and order A, B, C, swapping 0 and 2 gives C, B, A.
            if (i == grid[size_t(a)].item) i = grid[size_t(b)].item;
            else if (i == grid[size_t(b)].item) i = grid[size_t(a)].item;
        }
    }
    void drop_item(ItemId item, bool all) override { Contents::take(inventory, item, all ? inventory[item] : 1); }
    bool equip(std::string_view slot, ItemId item) override {
        if (slot != "light" || item != Items::FLASHLIGHT) return false;
        worn.light = item;
        return true;
    }
    void unequip(std::string_view slot) override {
        if (slot == "light") worn.light = -1;
    }
    void toggle_torch() override { worn.torch_on = !worn.torch_on; }
    void pin_to_slot(int slot, ItemId item) override { pins.emplace_back(slot, item); }
    void give(ItemId item, int count) override {
        Contents::add(inventory, item, count);
        if (std::find(order.begin(), order.end(), item) == order.end()) order.push_back(item);
    }
    int bag_room(ItemId item) const override { return Items::room_for(inventory, item, Items::BAG_CELLS); }
    void take_from_bag(ItemId item, int n) override { Contents::take(inventory, item, n); }
    // The container panel's and station box's side, as the hero does it.
    PodStatus status;
    std::string name;
    // Item ids from 0 up are real here and -1 means none, which is what eating_now() tests.
    // eat_item() sets eating and nothing in this class clears it, so a test resets it by hand.
    ItemId eating = -1, eat_after_give = -1;
    int pod_loads = 0;
    std::vector<HudContainer*> station_takes;
    std::map<std::string, HudContainer*> stations_by_kind;
    void toggle_pod_panel(engine::Node* p) override {
        // An open panel shuts whatever node is passed; a shut one opens only for a non-null node.
        if (hud->pod_open) hud->toggle_pod(false, nullptr);
        else if (p) hud->toggle_pod(true, p);
    }
    PodStatus pod_status() const override { return status; }
    std::string display_name() override { return name; }
    bool eating_now() const override { return eating >= 0; }
    void eat_item(ItemId item) override {
        Contents::take(inventory, item, 1);
        eating = item;
    }
    void set_eat_after_give(ItemId item) override { eat_after_give = item; }
    void load_pod_bio() override { ++pod_loads; }
    HudContainer* station_container(std::string_view kind) override {
        auto it = stations_by_kind.find(std::string(kind));
        return it == stations_by_kind.end() ? nullptr : it->second;
    }
    // As the hero does: every item that fits, offline straight into the bag.
    void take_station_output(HudContainer* st) override {
        // Logged before the null check, so a request without a station is recorded too.
        station_takes.push_back(st);
        if (!st) return;
        // A copy, because the loop takes items out of the container's own contents while walking
        // this list.
        const Inventory out = st->container_bio();
        for (const auto& [item, held] : out) {
            // Room is asked anew for each item, after the earlier ones went into the bag. With 5
            // held and room for 3, 3 move and 2 stay; a negative room counts as 0.
            const int n = std::min(held, std::max(bag_room(item), 0));
            if (n == 0) continue;
            Contents::take(st->container_bio(), item, n);
            give(item, n);
        }
    }
};

// Member order matters: dir comes first because settings builds its path from it, and destruction
// runs in reverse, so the tree goes before the settings and save its HUD points to, and the folder
// goes last.
struct HudScene {
    TempFolder dir;
    Settings settings{dir.path / "settings.cfg", false};
    Save save;
    engine::SceneTree tree;
    engine::Node* game = nullptr;
    FakeHero* hero = nullptr;
    HUD* hud = nullptr;
    int menus_opened = 0;

    // `before` adds what the game finds already there (the Net under the root);
    // `links` sets what the client hands the HUD before it enters.
    explicit HudScene(const std::function<void(engine::SceneTree&)>& before = {},
                      const std::function<void(HUD&)>& links = {}) {
        settings.load_all();
        save.current_name = "Долина";
        if (before) before(tree);
        game = tree.root()->add_child(std::make_unique<engine::Node>("Game"));
        hero = game->make_child<FakeHero>();
        auto h = std::make_unique<HUD>();
        h->settings = &settings;
        h->save = &save;
        // The callback captures this, so a HudScene must stay at one address; OnlineHud keeps its
        // own behind a unique_ptr.
        h->open_main_menu = [this] { ++menus_opened; };
        h->viewport_size = {1280.0, 720.0};
        if (links) links(*h);
        hud = static_cast<HUD*>(game->add_child(std::move(h)));
        hud->player = hero;
        hero->hud = hud;
        // Lays the HUD out now, so a test can read positions before the first frame.
        hud->update_layout();
    }
    void frame(double dt = 1.0 / 60.0) { tree.frame(dt); }
    void run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame: run(0.1) gives 6.5, so 6 frames,
        // and a product that lands just under a whole number loses none.
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) frame();
    }
};
