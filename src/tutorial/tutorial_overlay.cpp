/*
 * Draws the course's hints over the HUD and keeps them out of each other's way. build() makes
 * every node except the graduation card once, and update() then moves, shows or hides them from
 * the current step, the hero's belt and the open panel. Within a frame the ring's target comes
 * first, the subtitle is placed clear of it, and the finger and the keycap are placed from the
 * subtitle's rectangle. An empty rectangle means "nothing there" throughout, so hidden or absent
 * controls need no cases of their own.
 */
#include "tutorial/tutorial_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/ui_canvas.h"
#include "frontend/menu.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "items/recipe_table.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_hero.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

namespace {

constexpr glm::vec4 GOLD{1.0f, 0.82f, 0.3f, 1.0f};
constexpr glm::vec4 DARK{0.05f, 0.05f, 0.08f, 1.0f};

// Labels ignore the mouse, so none of them takes a click meant for what lies under it.
engine::Label* add_label(engine::Node& parent, const char* name, const char* text, float size) {
    auto* l = parent.make_child<engine::Label>(name, text);
    l->font_size = size;
    l->mouse_filter = engine::MouseFilter::IGNORE;
    return l;
}

bool has_rect(const engine::Rect2& r) { return r.size.x > 0.0f && r.size.y > 0.0f; }

// A null or hidden control gives the empty rectangle, which has_rect() then reports as no target.
engine::Rect2 rect_of(const engine::Control* c) {
    return c && c->is_visible_in_tree() ? c->global_rect() : engine::Rect2{};
}

// The least rectangle holding both; an empty one adds nothing.
engine::Rect2 joined(const engine::Rect2& a, const engine::Rect2& b) {
    // Without these two tests an empty rectangle at the origin would stretch the union to the
    // screen's corner.
    if (!has_rect(a)) return b;
    if (!has_rect(b)) return a;
    const glm::vec2 lo = glm::min(a.position, b.position);
    const glm::vec2 hi = glm::max(a.position + a.size, b.position + b.size);
    // For 20 by 20 boxes at (10, 10) and (40, 10), lo is (10, 10) and hi is (60, 30), so the
    // result is 50 by 20 at (10, 10).
    return {lo, hi - lo};
}

// Takes any range of control pointers; null and hidden ones add nothing, as rect_of() makes them
// empty.
template <class Range>
engine::Rect2 union_of(const Range& items) {
    engine::Rect2 out{};
    for (const auto* t : items) out = joined(out, rect_of(t));
    return out;
}

// The comparisons are strict, so boxes that only share an edge do not overlap, and an empty box
// overlaps nothing.
bool overlaps(const engine::Rect2& a, const engine::Rect2& b) {
    if (!has_rect(a) || !has_rect(b)) return false;
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

// An empty rectangle stays empty; grown by 18 it would become a 36 px block around the origin that
// the subtitle would have to avoid.
engine::Rect2 grown(const engine::Rect2& r, float by) {
    return has_rect(r) ? engine::Rect2{r.position - glm::vec2(by), r.size + glm::vec2(2.0f * by)} : r;
}

// The subtitle's own place: centred near the top of the screen.
constexpr float SUB_W = 660.0f, SUB_H = 96.0f, SUB_TOP = 44.0f;
// Beside a panel the subtitle is a narrow column: the replay button above
// the text, which wraps at a smaller size.
constexpr float SIDE_MIN_W = 200.0f, SIDE_H = 300.0f, GAP = 10.0f;
// The ring pulses up to 14 px out from its target and draws its border beyond.
constexpr float RING_REACH = 18.0f;
// The keycap is its text's width plus the padding, but at least the minimum: a 100 px text gives
// 180 px, a 200 px text gives 236 px.
constexpr float KEYCAP_MIN_W = 180.0f, KEYCAP_PAD = 36.0f, KEYCAP_H = 50.0f, KEYCAP_LIFT = 200.0f;

}  // namespace

void TutorialOverlay::build() {
    // A second call does nothing; _layer also serves as the test for "built" elsewhere in the
    // class.
    if (_layer) return;
    _layer = _c.make_child<engine::UiCanvas>("TutorialLayer", LAYER);
    // The app hands the window's size to every canvas of this group.
    _layer->add_to_group(Menu::VIEWPORT_GROUP);
    auto* root = _layer->make_child<engine::Control>("Root");
    root->set_full_rect();
    root->mouse_filter = engine::MouseFilter::IGNORE;

    _badge = add_label(*root, "Badge", "", 18.0f);
    _badge->set_rect({16.0f, 12.0f}, {700.0f, 28.0f});
    _badge->color = GOLD;
    _badge->outline_px = 2.0f;
    _badge->outline_color = DARK;

    _sub_panel = root->make_child<engine::Panel>("Subtitle");
    _sub_panel->set_anchors(0.5f, 0.0f, 0.5f, 0.0f);
    // The same box as SUB_W, SUB_H and SUB_TOP give, 660 by 96 at 44 px from the top;
    // _place_subtitle() overwrites these offsets on each update().
    _sub_panel->set_offsets(-330.0f, 44.0f, 330.0f, 44.0f + 96.0f);
    _sub_panel->style = {{0.06f, 0.07f, 0.1f, 0.86f}, {1.0f, 0.55f, 0.15f, 1.0f}, 3.0f};
    _sub_panel->mouse_filter = engine::MouseFilter::IGNORE;
    _sub_panel->visible = false;
    _replay = _sub_panel->make_child<engine::Button>("Replay", "🔊");
    _replay->set_rect({12.0f, 20.0f}, {56.0f, 56.0f});
    _replay->focusable = false;
    // The handler reaches the course through this overlay, so the connection is tied to the
    // course's alive token.
    _replay->pressed.connect(_c.alive_token(), [this] { _c.repeat_hint(); });
    _sub_label = add_label(*_sub_panel, "Text", "", 24.0f);
    _sub_label->set_rect({80.0f, 8.0f}, {566.0f, 80.0f});
    _sub_label->autowrap = true;
    _sub_label->v_align = engine::VAlign::CENTER;

    _ring = root->make_child<engine::Panel>("Ring");
    _ring->style = {{1.0f, 0.95f, 0.3f, 0.08f}, {1.0f, 0.92f, 0.2f, 1.0f}, 8.0f};
    _ring->mouse_filter = engine::MouseFilter::IGNORE;
    _ring->visible = false;
    _finger = add_label(*root, "Finger", "👇", 44.0f);
    _finger->visible = false;
    _swipe = add_label(*root, "Swipe", "👆", 56.0f);
    _swipe->visible = false;

    _dots = add_label(*root, "Dots", "", 46.0f);
    _dots->set_anchors(0.5f, 0.0f, 0.5f, 0.0f);
    _dots->set_offsets(-200.0f, 150.0f, 200.0f, 210.0f);
    _dots->h_align = engine::HAlign::CENTER;
    _dots->color = GOLD;
    _dots->outline_px = 2.0f;
    _dots->outline_color = DARK;
    _dots->visible = false;

    _keycap = root->make_child<engine::Panel>("Keycap");
    _keycap->set_anchors(0.5f, 1.0f, 0.5f, 1.0f);
    _keycap->set_offsets(-90.0f, -200.0f, 90.0f, -150.0f);
    _keycap->style = {{0.93f, 0.93f, 0.9f, 1.0f}, {0.15f, 0.15f, 0.18f, 1.0f}, 3.0f};
    _keycap->mouse_filter = engine::MouseFilter::IGNORE;
    _keycap->visible = false;
    _keycap_label = add_label(*_keycap, "Key", "", 26.0f);
    _keycap_label->set_full_rect();
    _keycap_label->color = DARK;
    _keycap_label->h_align = engine::HAlign::CENTER;
    _keycap_label->v_align = engine::VAlign::CENTER;
}

engine::Node* TutorialOverlay::layer() const { return _layer; }

void TutorialOverlay::refresh_badge() {
    if (_badge) _badge->set_text(_c.pause_note());
}

// Sets the alpha in the field and on the panel: update() copies the field to the panel, so
// changing the panel alone would not last, and changing the field alone would show only at the
// next update. Before build() the call does nothing.
void TutorialOverlay::show_subtitle(std::string_view text) {
    if (!_sub_label) return;
    _sub_label->set_text(std::string(text));
    _sub_panel->visible = true;
    _sub_alpha = 1.0f;
    _sub_panel->modulate.a = 1.0f;
}

bool TutorialOverlay::_panel_open() const {
    const HUD* h = _c.hud();
    return h && (h->crafting_open || h->personal_open || h->pod_open);
}

// Leads the player through crafting in two stages: first the row whose recipe makes the step's
// item, then, once that recipe is selected, the craft button.
engine::Rect2 TutorialOverlay::_craft_target() const {
    HUD* h = _c.hud();
    const TutorialStep* s = _c.step();
    if (!h || !s) return {};
    int row = -1;
    // Stops at the first row that makes the item; a row without a recipe is passed over.
    for (size_t k = 0; k < h->crafting().row_recipe().size() && row < 0; ++k) {
        const int r = h->crafting().row_recipe()[k];
        const Recipe* rec = RecipeTable::recipe(r);
        if (rec && rec->out == s->item) row = int(k);
    }
    if (row < 0) {
        // The recipe is on another tab: show everything, ring it next frame.
        if (h->crafting().category() != 0) h->crafting().select_craft_cat(0);
        return {};
    }
    // The selection is compared by recipe index, not by row number, so it still matches when a tab
    // shows the recipes in other rows.
    if (h->crafting().selected_recipe() != h->crafting().row_recipe()[size_t(row)] && row < int(h->crafting().rows().size()))
        return rect_of(h->crafting().rows()[size_t(row)].cell);
    return rect_of(h->crafting().craft_button());
}

// Finds what to ring for this frame. hl and key are both input and output: a hint that depends on
// an open panel or the held item is rewritten here to the action the player must do first, and
// update() uses the rewritten values for the swipe hint and the keycap. An empty result means no
// ring.
engine::Rect2 TutorialOverlay::_ring_target(std::string& hl, std::string& key, int idx) const {
    HUD* h = _c.hud();
    const TutorialStep* s = _c.step();
    const bool touch = _c.touch_on();
    engine::Rect2 target{};
    if (hl == "use_item") {
        // With the item already in hand the hint is to place or use it; otherwise the belt slot is
        // ringed first and the key text is made from the slot number below.
        if (s && _c.held_item() == s->item) {
            hl = "build";
        } else {
            hl = "slot";
            key = "#slot";
        }
    } else if (hl == "craft") {
        if (h && h->crafting_open) {
            target = _craft_target();
            // Inside the open panel the player clicks, so the key is cleared and the keycap hides.
            key.clear();
        } else {
            // With the panel closed the player must first go and open it: the hint becomes "use",
            // and the key text names the oven in zone 5 and the workbench elsewhere.
            hl = "use";
            key = _c.zone == 5 ? "E у печи" : "E у верстака";
        }
    } else if (hl == "podload" || hl == "takeout") {
        // "podload" waits for the pod's panel and "takeout" for the crafting panel; each points at
        // its own button there.
        const bool open = h && (hl == "podload" ? h->pod_open : h->crafting_open);
        if (open) {
            target = rect_of(hl == "takeout" ? h->crafting().out_button() : h->pod_panel().all_button());
            key.clear();
        } else {
            key = hl == "podload" ? "E у капсулы" : "E у печи";
            hl = "use";
        }
    }
    // Belt positions count from 0 and the number keys from 1, so idx 2 names key 3. An item that
    // is not on the belt leaves the key empty, which hides the keycap.
    if (key == "#slot") key = idx >= 0 ? engine::strf("Колёсико мыши или %d", idx + 1) : std::string();
    // A target found inside an open panel wins over the HUD's landmarks below.
    if (has_rect(target)) return target;
    if (!h) return {};
    const HUD::Landmarks marks = h->landmarks();
    if (hl == "hearts") return union_of(marks.hearts);
    if (hl == "foods") return union_of(marks.foods);
    if (hl == "slot" && idx >= 0 && idx < int(marks.slots.size())) return rect_of(marks.slots[size_t(idx)]);
    if (hl == "bag") return rect_of(marks.bag_slot);
    const glm::vec2 screen = glm::vec2(_layer->viewport_size);
    // The touch "use" hint rings an 88 px square at the screen's centre; on 1280 by 720 it starts
    // at (596, 316).
    if (touch && hl == "use") return {screen * 0.5f - glm::vec2(44.0f), {88.0f, 88.0f}};
    // "look" is left out because update() shows it as a swipe; other names are passed to the touch
    // controls as button names. The Touch node is searched for under the world's parent, and a
    // missing one means no ring.
    if (touch && !hl.empty() && hl != "look") {
        engine::Node* scene = _c.world ? _c.world->parent() : nullptr;
        if (auto* t = scene ? dynamic_cast<Touch*>(scene->find_child("Touch")) : nullptr) return t->btn_rect(hl);
    }
    return {};
}

// The order matters: _ring_target() may rewrite hl and key, which the swipe and keycap steps read,
// and the subtitle must be placed before the finger and the keycap, which depend on where it
// stands.
void TutorialOverlay::update(double dt) {
    if (!_layer) return;
    const double t = _c.clock();
    const TutorialStep* s = _c.step();
    const TutorialHero* hero = _c.hero();
    const bool touch = _c.touch_on();
    std::string hl = s ? std::string(s->hl) : std::string();
    std::string key = s ? std::string(s->key) : std::string();
    // Stays -1 when the step has no item, the hero is absent or the item is not on the belt.
    int idx = -1;
    if (s && s->item >= 0 && hero) {
        const std::vector<int> belt = hero->belt();
        const auto it = std::find(belt.begin(), belt.end(), s->item);
        if (it != belt.end()) idx = int(it - belt.begin());
    }
    const bool panel = _panel_open();
    const engine::Rect2 r = _ring_target(hl, key, idx);
    // Swings between 0.6 and 1.0, about once a second, in step with the ring's growth below.
    const float pulse = float(0.8 + 0.2 * std::sin(6.0 * t));
    // Keeps the bare target, without the pulse, for ring_rect().
    _ring_at = r;
    const engine::Rect2 sub = _place_subtitle(r);
    if (has_rect(r)) {
        // Between 6 and 14 px on each side, so a 100 by 40 target gets a ring of at most 128 by
        // 68.
        const float grow = float(10.0 + 4.0 * std::sin(6.0 * t));
        _ring->set_rect(r.position - glm::vec2(grow), r.size + glm::vec2(2.0f * grow));
        _ring->modulate.a = pulse;
        _ring->visible = true;
        // The finger points down from above the ring, or up from below it
        // where the subtitle sits above.
        const float bob = float(8.0 * std::sin(5.0 * t));
        const float x = r.position.x + r.size.x * 0.5f - 26.0f;
        // Covers the finger's whole travel, not its place in this frame: its top moves 8 px either
        // way around 64 px above the target and it is 60 px tall, so it spans from 72 px above the
        // target's top to 4 px below it, 76 px in all. Testing the moving finger itself could flip
        // it between the two sides as it bobs.
        const engine::Rect2 above{{x, r.position.y - 64.0f - 8.0f}, {60.0f, 76.0f}};
        const bool below = overlaps(above, sub);
        _finger->set_rect({x, below ? r.position.y + r.size.y + 8.0f + bob : r.position.y - 64.0f + bob}, {60.0f, 60.0f});
        const char* hand = below ? "👆" : "👇";
        if (_finger->text() != hand) _finger->set_text(hand);
        _finger->visible = true;
    } else {
        _ring->visible = _finger->visible = false;
    }
    // The swipe stands in for a ring: for "look", and for any name starting with "dpad" when no
    // button rectangle was found for it.
    const bool swipe = touch && (hl == "look" || (hl.rfind("dpad", 0) == 0 && !has_rect(r)));
    _swipe->visible = swipe;
    if (swipe) {
        const glm::vec2 screen = glm::vec2(_layer->viewport_size);
        // The look hint sways on the right of the screen and the movement hint on the left, 90 px
        // either way; at 1280 px wide the first moves between 806 and 986.
        const float x = screen.x * (hl == "look" ? 0.70f : 0.22f) + float(90.0 * std::sin(2.2 * t));
        _swipe->set_rect({x, screen.y * 0.45f}, {80.0f, 80.0f});
    }
    // Key names are shown only when touch controls are off, and only when the step still has a key
    // after _ring_target().
    _keycap->visible = !touch && !key.empty();
    if (_keycap->visible) _place_keycap(key, sub);

    const int need = s ? s->n : 0;
    // A step that needs a single action gets no dots, and an open panel hides them.
    if (need > 1 && !panel) {
        int done = 0;
        switch (s->done) {
        case CompletionKind::DIG: done = _c.dug(); break;
        case CompletionKind::BUILD: done = _c.placed(); break;
        case CompletionKind::HAVE: done = _c.count_of(s->item); break;
        // MAKE counts only what was gained since the step began, while HAVE counts the whole
        // stock: with 3 at the start and 5 now, MAKE gives 2 and HAVE gives 5.
        case CompletionKind::MAKE: done = _c.count_of(s->item) - _c.have_at_start(); break;
        default: break;
        }
        // The stock can fall below its starting count or rise past the goal; clamping keeps the
        // row at exactly need dots. With need 4 and done 2 it reads "●●○○".
        done = std::clamp(done, 0, need);
        std::string text;
        for (int k = 0; k < need; ++k) text += k < done ? "●" : "○";
        if (_dots->text() != text) _dots->set_text(text);
        _dots->visible = true;
    } else {
        _dots->visible = false;
    }

    // The subtitle fades only after the whole course is done and the last line has been spoken,
    // from full to nothing in about 3.3 seconds; in any other state it returns to full.
    if (_c.speak_left() <= 0.0 && !s && _c.all_done())
        _sub_alpha = std::max(_sub_alpha - float(0.3 * dt), 0.0f);
    else
        _sub_alpha = 1.0f;
    _sub_panel->modulate.a = _sub_alpha;
}

// If several flags are set, the crafting panel is taken first, then the pod's, then the personal
// one.
engine::Rect2 TutorialOverlay::_open_panel_rect() const {
    const HUD* h = _c.hud();
    if (!h) return {};
    if (h->crafting_open) return rect_of(h->crafting().panel());
    if (h->pod_open) return rect_of(h->pod_panel().panel());
    if (h->personal_open) return rect_of(h->personal().panel());
    return {};
}

// One rectangle around the slots, the bag, the hearts and the food; gaps between them count as
// taken too.
engine::Rect2 TutorialOverlay::_belt_rect() const {
    const HUD* h = _c.hud();
    if (!h) return {};
    const HUD::Landmarks marks = h->landmarks();
    return joined(joined(union_of(marks.slots), rect_of(marks.bag_slot)), joined(union_of(marks.hearts), union_of(marks.foods)));
}

engine::Rect2 TutorialOverlay::_place_subtitle(const engine::Rect2& ring) {
    // The subtitle keeps clear of the open panel, of the belt with the
    // vitals over it, and of the ring, which would hide its last words: its
    // own place first, then just above the panel, then in the wider column
    // beside it.
    const glm::vec2 screen = glm::vec2(_layer->viewport_size);
    const engine::Rect2 panel = _open_panel_rect();
    const engine::Rect2 avoid[] = {panel, _belt_rect(), grown(ring, RING_REACH)};
    // With no panel open or no ring shown, that entry is empty and blocks nothing.
    const auto clear = [&avoid](const engine::Rect2& r) {
        for (const engine::Rect2& a : avoid)
            if (overlaps(r, a)) return false;
        return true;
    };
    const float cx = screen.x * 0.5f;
    engine::Rect2 at{{cx - SUB_W * 0.5f, SUB_TOP}, {SUB_W, SUB_H}};
    bool side = false;
    // Only an open panel makes the subtitle move. If just the ring or the belt is in the way it
    // keeps its own place, and update() puts the finger below the target when the two would meet.
    if (!clear(at) && has_rect(panel)) {
        const engine::Rect2 above{{at.position.x, panel.position.y - GAP - SUB_H}, at.size};
        // The free width on each side, less a gap at both edges. On a 1280 px screen with a panel
        // from 400 to 1000, the left has 380 and the right 260, so the column goes left at x 10.
        const float left_w = panel.position.x - 2.0f * GAP;
        const float right_w = screen.x - (panel.position.x + panel.size.x) - 2.0f * GAP;
        const bool go_left = left_w > right_w;
        const float w = go_left ? left_w : right_w;
        const engine::Rect2 beside{{go_left ? GAP : panel.position.x + panel.size.x + GAP, SUB_TOP},
                                   {w, SIDE_H}};
        // If neither place fits, at is left unchanged and the subtitle stays at the top over
        // whatever is there.
        if (above.position.y >= 0.0f && clear(above)) {
            at = above;
        } else if (w >= SIDE_MIN_W && clear(beside)) {
            at = beside;
            side = true;
        }
    }
    // The styling is redone only when the layout switches, and before the text is measured below,
    // since the height depends on the font size.
    if (side != _sub_side) {
        _sub_side = side;
        _replay->set_rect(side ? glm::vec2(12.0f, 10.0f) : glm::vec2(12.0f, 20.0f),
                          side ? glm::vec2(44.0f) : glm::vec2(56.0f));
        _sub_label->font_size = side ? 19.0f : 24.0f;
        _sub_label->v_align = side ? engine::VAlign::TOP : engine::VAlign::CENTER;
        _sub_label->restyle();
    }
    if (side) {
        // As tall as its wrapped lines under the replay button.
        _sub_label->set_rect({12.0f, 62.0f}, {at.size.x - 24.0f, SIDE_H});
        // The width has to be set first, as it decides how the text wraps. Wrapped text 60 px tall
        // gives 62 + 60 + 14 = 136. The column can only get shorter than the height tested above,
        // so it stays clear.
        at.size.y = std::min(SIDE_H, 62.0f + _sub_label->content_min_size().y + 14.0f);
    } else {
        _sub_label->set_rect({80.0f, 8.0f}, {566.0f, 80.0f});
    }
    // The panel is anchored to the top centre, so the x offsets count from cx: at its own place
    // they are -330 and 330.
    _sub_panel->set_offsets(at.position.x - cx, at.position.y, at.position.x + at.size.x - cx, at.position.y + at.size.y);
    return at;
}

void TutorialOverlay::_place_keycap(const std::string& key, const engine::Rect2& sub) {
    // The text goes in before the width is measured from it.
    if (_keycap_label->text() != key) _keycap_label->set_text(key);
    // The box is as wide as its key's name, so a long name stays inside. It
    // stands above the belt; over an open panel it goes under the subtitle.
    const glm::vec2 screen = glm::vec2(_layer->viewport_size);
    const float w = std::max(KEYCAP_MIN_W, _keycap_label->content_min_size().x + KEYCAP_PAD);
    engine::Rect2 at{{screen.x * 0.5f - w * 0.5f, screen.y - KEYCAP_LIFT}, {w, KEYCAP_H}};
    const engine::Rect2 panel = _open_panel_rect();
    if (overlaps(at, panel)) {
        const engine::Rect2 under{{sub.position.x + (sub.size.x - w) * 0.5f, sub.position.y + sub.size.y + GAP}, {w, KEYCAP_H}};
        // The place under the subtitle is used only if it is clear of the panel and wholly within
        // the screen's width; otherwise the keycap stays over the panel.
        if (!overlaps(under, panel) && under.position.x >= 0.0f && under.position.x + w <= screen.x) at = under;
    }
    // Anchored to the bottom centre, so both axes are shifted: on a 720 px high screen the top at
    // 520 becomes an offset of -200.
    _keycap->set_offsets(at.position.x - screen.x * 0.5f, at.position.y - screen.y, at.position.x + w - screen.x * 0.5f,
                         at.position.y + KEYCAP_H - screen.y);
}

// Needs build() first and makes the card once; further calls change nothing. The overlay does not
// take the card down again: its two buttons hand over to the course.
void TutorialOverlay::show_card() {
    if (!_layer || _card) return;
    auto* root = _layer->find_child("Root");
    _card = root->make_child<engine::ColorRect>("GraduationCard", glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    _card->set_full_rect();
    auto* box = _card->make_child<engine::Panel>("Card");
    box->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    box->set_offsets(-300.0f, -210.0f, 300.0f, 210.0f);
    box->style = {{0.1f, 0.11f, 0.16f, 0.97f}, {1.0f, 0.82f, 0.3f, 1.0f}, 3.0f};
    auto* medal = add_label(*box, "Medal", "🎖", 72.0f);
    medal->set_rect({0.0f, 16.0f}, {600.0f, 90.0f});
    medal->h_align = engine::HAlign::CENTER;
    auto* title = add_label(*box, "Title", "Ты выпускник!", 38.0f);
    title->set_rect({0.0f, 110.0f}, {600.0f, 50.0f});
    title->h_align = engine::HAlign::CENTER;
    title->color = GOLD;
    auto* text = add_label(*box, "Text", "Ты прошёл обучение. В первом мире тебя ждут фонарь и кровать!", 22.0f);
    text->set_rect({40.0f, 166.0f}, {520.0f, 70.0f});
    text->autowrap = true;
    text->h_align = engine::HAlign::CENTER;
    _card_start = box->make_child<engine::Button>("StartReal", "▶  Начать настоящую игру");
    _card_start->set_rect({90.0f, 250.0f}, {420.0f, 64.0f});
    _card_start->font_size = 26.0f;
    _card_start->set_tint({0.45f, 1.0f, 0.5f, 1.0f});
    _card_start->pressed.connect(_c.alive_token(), [this] { _c.start_real_game(); });
    _card_menu = box->make_child<engine::Button>("ToMenu", "В меню");
    _card_menu->set_rect({220.0f, 330.0f}, {160.0f, 48.0f});
    _card_menu->pressed.connect(_c.alive_token(), [this] { _c.leave(); });
}

// The getters below can be called before build(); they then give empty or zero values, or the
// initial full alpha.
std::string TutorialOverlay::badge_text() const { return _badge ? _badge->text() : std::string(); }
std::string TutorialOverlay::subtitle_text() const { return _sub_label ? _sub_label->text() : std::string(); }
// Still true after the final fade, which lowers the alpha and leaves the panel visible.
bool TutorialOverlay::subtitle_shown() const { return _sub_panel && _sub_panel->visible; }
float TutorialOverlay::subtitle_alpha() const { return _sub_alpha; }
// Equals the distance from the screen's top, because the panel is anchored to the top edge.
float TutorialOverlay::subtitle_top() const { return _sub_panel ? _sub_panel->offset_top : 0.0f; }
engine::Rect2 TutorialOverlay::subtitle_rect() const { return rect_of(_sub_panel); }
engine::Rect2 TutorialOverlay::keycap_rect() const { return rect_of(_keycap); }
float TutorialOverlay::keycap_text_width() const {
    return _keycap_label ? _keycap_label->content_min_size().x : 0.0f;
}
std::string TutorialOverlay::keycap_text() const {
    return _keycap && _keycap->visible ? _keycap_label->text() : std::string();
}
std::string TutorialOverlay::dots_text() const { return _dots && _dots->visible ? _dots->text() : std::string(); }
bool TutorialOverlay::ring_shown() const { return _ring && _ring->visible; }
bool TutorialOverlay::card_shown() const { return _card != nullptr; }
