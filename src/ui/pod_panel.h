#pragma once
// The HUD's container panel: the bag's offer on the left, what the open
// container holds on the right, put one, take one, the bulk button and the
// cook button. One panel serves every kind of container (the bio-pod, chests,
// cookware, the trap, the dining table, the launch pad, the recycler, a
// grave); what differs by kind lives in pod_panel_kinds.cpp. It owns its
// controls; the HUD builds it and keeps the open flag and the open node.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/node_ref.h"
#include "items/contents.h"
#include "items/recipe_table.h"

namespace engine {
class Button;
class Control;
class Label;
class Node;
class Panel;
class ScrollContainer;
}  // namespace engine

class HUD;
class HudContainer;

class PodPanel {
public:
    static constexpr float POD_CELL = 52, POD_GAP = 5;
    static constexpr float SCROLL_TAP_PX = 6;
    static constexpr int NO_LIMIT = 1 << 30;
    static constexpr int SMELT_QUEUE_MAX = 8;
    // The kinds in the order the title picks them.
    enum class PodKind { RECYCLER, GRAVE, PAD, PAN, DINING, POT, TRAP, BOX, BIOPOD };

    explicit PodPanel(HUD& hud);
    PodPanel(const PodPanel&) = delete;
    PodPanel& operator=(const PodPanel&) = delete;

    // Builds the hidden panel under root.
    void build(engine::Control* root);
    // Shows the panel for the container node p, or hides it.
    void toggle(bool open, engine::Node* p);
    // Redraws both sides, the title, the status line and the buttons.
    void refresh();

    // The taps: a cell of the bag's offer (left), a cell of the contents
    // (right), the bulk button, the close button and the cook button.
    void send_food(int index);
    void take_back(int index);
    void load_all();
    void close();
    void cook();
    // A press began: the scroll positions it is judged against.
    void note_scroll();

    // What the left side offers and the right side holds, in cell order.
    std::vector<ItemStack> offer_stacks();
    std::vector<ItemStack> inside_stacks();
    // How many of item the open container still takes.
    int room(ItemId item);
    PodKind kind() const;
    // The lines the cookware and the recycler show.
    static std::string pan_hint();
    static std::string mushroom_soup_hint();
    static std::string soup_hint(std::span<const ItemCount> need);

    engine::Panel* panel() const { return _pod_panel; }
    engine::Label* title() const { return _pod_title; }
    engine::Label* status() const { return _pod_status; }
    engine::Label* left_caption() const { return _pod_left_caption; }
    engine::Label* right_caption() const { return _pod_right_caption; }
    engine::Button* cook_button() const { return _pod_cook_btn; }
    engine::Button* all_button() const { return _pod_all_btn; }
    const std::vector<engine::Panel*>& food_cells() const { return _pod_food_cells; }
    const std::vector<engine::Panel*>& cells() const { return _pod_cells; }
    engine::ScrollContainer* scroll_right() const { return _pod_scroll_r; }

private:
    std::vector<ItemId> _pod_offer();
    int _pod_cells_cap();
    bool _pod_scrolled();
    void _take_from_bag(ItemId item, int n);
    bool _pod_is_pot() const;
    bool _pod_is_pan() const;
    bool _pod_is_dining() const;
    bool _pod_is_trap() const;
    bool _pod_is_recycler() const;
    bool _pod_is_pad() const;
    bool _pod_is_grave() const;
    bool _pod_is_box() const;
    bool _pod_takes(ItemId item) const;
    std::array<std::string, 2> _recycler_text();
    void _dining_eat(ItemId it);
    void _dining_take_all();
    HudContainer* _pod_box() const;
    ItemId _pod_item() const;
    bool _pod_accepts(PodKind kind, ItemId item) const;
    std::string _pod_kind_title(PodKind kind);
    std::string _pod_status_line(HudContainer& c);
    bool _pod_put(HudContainer& c, ItemId item, int n);
    void _pod_take(HudContainer& c, ItemId item, int n);

    HUD& _hud;
    engine::NodeRef _pod_ref;
    engine::Panel* _pod_panel = nullptr;
    engine::Label* _pod_title = nullptr;
    engine::Label* _pod_status = nullptr;
    engine::Button* _pod_cook_btn = nullptr;
    engine::Label* _pod_left_caption = nullptr;   // "LeftCaption"
    engine::Label* _pod_right_caption = nullptr;  // "RightCaption"
    engine::Button* _pod_all_btn = nullptr;       // "LoadAllBtn"
    std::vector<engine::Panel*> _pod_food_cells;
    std::vector<engine::Panel*> _pod_cells;
    engine::ScrollContainer* _pod_scroll_l = nullptr;
    engine::ScrollContainer* _pod_scroll_r = nullptr;
    std::vector<float> _pod_press_sv;
};
