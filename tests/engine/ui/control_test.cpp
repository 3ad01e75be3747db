/*
 * Builds small UI scenes and checks where layout puts controls, which control the pointer reaches,
 * and how buttons and tooltips answer it. The layout tests set anchors, sizes or flags, run
 * layout(), then read back the resulting rectangles; controls added straight to the scene are
 * placed against a 1280 x 720 viewport. The pointer tests send presses, releases and moves at
 * viewport positions, and the bool that comes back tells whether the UI took the event or left it
 * for the game.
 */
#include "engine/ui/control.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_fixture.h"

using engine::Control;
using engine::MouseFilter;

TEST(ControlLayout, anchors_and_offsets_place_the_rectangle_against_the_parent) {
    struct Case {
        const char* what;
        // Both run left, top, right, bottom: anchors are fractions of the parent's size, offsets
        // are pixels added to the anchored edges.
        glm::vec4 anchors, offsets;
        glm::vec2 want_pos, want_size;
    };
    // In the centred case the left edge is 0.5 * 1280 - 50 = 590 and the top 0.5 * 720 - 25 = 335.
    // In the inset case the top is 0.2 * 720 = 144 and the width 1280 - 40 - 40 = 1200.
    const Case cases[] = {
        {"full rect", {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0}, {1280, 720}},
        {"centred 100 x 50", {0.5f, 0.5f, 0.5f, 0.5f}, {-50, -25, 50, 25}, {590, 335}, {100, 50}},
        {"bottom centre, 16 px up", {0.5f, 1, 0.5f, 1}, {-250, -68, 250, -16}, {390, 652}, {500, 52}},
        {"inset 40 px across", {0, 0.2f, 1, 0.2f}, {40, 0, -40, 120}, {40, 144}, {1200, 120}},
        {"inverted rectangle collapses to nothing", {0, 0, 0, 0}, {10, 10, 5, 5}, {10, 10}, {0, 0}},
    };
    // One scene serves all the cases. Controls from earlier cases stay in it, which does no harm
    // because each is placed against the viewport and not against its siblings.
    UiScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* k = s.add<Control>();
        k->set_anchors(c.anchors.x, c.anchors.y, c.anchors.z, c.anchors.w);
        k->set_offsets(c.offsets.x, c.offsets.y, c.offsets.z, c.offsets.w);
        s.layout();
        EXPECT_EQ(k->global_rect().position, c.want_pos);
        EXPECT_EQ(k->size(), c.want_size);
    }
}

TEST(ControlLayout, a_nested_control_follows_its_parent_and_its_min_size) {
    UiScene s;
    auto* parent = s.add<Control>();
    parent->set_rect({100, 200}, {300, 100});
    auto* child = parent->make_child<Control>();
    child->set_full_rect();
    // Measured from the parent's edges: the child starts at (100 + 10, 200 + 10) and loses 10 px
    // on each side, so 300 x 100 becomes 280 x 80.
    child->set_offsets(10, 10, -10, -10);
    auto* tiny = parent->make_child<Control>();
    tiny->set_rect({0, 0}, {5, 5});
    // The minimum wins over the smaller 5 x 5 rectangle set above.
    tiny->min_size = {40, 30};
    s.layout();
    EXPECT_EQ(child->global_rect().position, glm::vec2(110, 210));
    EXPECT_EQ(child->size(), glm::vec2(280, 80));
    EXPECT_EQ(tiny->size(), glm::vec2(40, 30));
    s.ui->viewport_size = {800, 600};  // a parent that keeps its own size keeps the child's too
    s.layout();
    EXPECT_EQ(child->size(), glm::vec2(280, 80));
}

TEST(ControlLayout, box_shares_the_room_left_among_the_children_that_expand) {
    UiScene s;
    auto* row = s.add<engine::BoxContainer>("Row", false);
    row->set_rect({0, 0}, {400, 40});
    row->separation = 10;
    auto* a = row->make_child<Control>();
    a->min_size = {50, 20};
    auto* b = row->make_child<Control>();
    b->min_size = {50, 20};
    b->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    auto* c = row->make_child<Control>();
    c->min_size = {50, 20};
    // Without this flag a child is stretched over the row's height, as a is to 40 px. Shrunk to
    // its minimum of 20 px and centred, c starts at (40 - 20) / 2 = 10.
    c->v_flags = engine::SIZE_SHRINK_CENTER;
    s.layout();
    EXPECT_EQ(a->global_rect().position.x, 0);
    EXPECT_EQ(b->global_rect().position.x, 60);
    // The room left is 400 - 3 * 50 - 2 * 10 = 230 px. Only b expands, so it gets all of that on
    // top of its own 50, 280 in total, which puts c at 60 + 280 + 10 = 350.
    EXPECT_EQ(b->size().x, 400 - 3 * 50 - 2 * 10 + 50);
    EXPECT_EQ(c->global_rect().position.x, 350);
    EXPECT_EQ(c->global_rect().position.y, 10);  // centred across
    EXPECT_EQ(c->size().y, 20);
    EXPECT_EQ(a->size().y, 40);  // filled across
    c->visible = false;          // hidden children take no room
    s.layout();
    // The separation beside the hidden child goes as well, so one gap of 10 px remains and b grows
    // to 340.
    EXPECT_EQ(b->size().x, 400 - 2 * 50 - 10 + 50);
}

TEST(ControlLayout, grid_of_150_cells_and_a_flow_that_wraps) {
    UiScene s;
    auto* grid = s.add<engine::GridContainer>("Grid", 10);
    // The zero size is a starting point only: the grid grows to hold its cells, here 476 x 716 px.
    grid->set_rect({20, 30}, {0, 0});
    grid->h_separation = grid->v_separation = 4;
    for (int i = 0; i < 150; ++i) grid->make_child<Control>()->min_size = {44, 44};
    s.layout();
    EXPECT_EQ(grid->size(), glm::vec2(10 * 44 + 9 * 4, 15 * 44 + 14 * 4));
    auto* last = static_cast<Control*>(grid->child(149));
    // Child 149 is in column 9 of row 14, counted from zero, and each step is a 44 px cell plus a
    // 4 px gap.
    EXPECT_EQ(last->global_rect().position, glm::vec2(20 + 9 * 48, 30 + 14 * 48));

    auto* flow = s.add<engine::FlowContainer>();
    flow->set_rect({0, 0}, {100, 0});
    for (int i = 0; i < 5; ++i) flow->make_child<Control>()->min_size = {30, 20};
    s.layout();
    // Three fit on a line of 100 px (30 + 4 + 30 + 4 + 30), the other two wrap.
    EXPECT_EQ(static_cast<Control*>(flow->child(2))->global_rect().position, glm::vec2(68, 0));
    EXPECT_EQ(static_cast<Control*>(flow->child(3))->global_rect().position, glm::vec2(0, 24));
    // The height grows from zero to two lines and the gap between them: 20 + 4 + 20.
    EXPECT_EQ(flow->size().y, 44);
}

TEST(ControlHit, the_topmost_shown_control_that_takes_the_pointer_is_hit) {
    UiScene s;
    auto* back = s.add<engine::Panel>("Back");
    back->set_rect({0, 0}, {200, 200});
    auto* front = s.add<engine::Panel>("Front");
    front->set_rect({50, 50}, {100, 100});
    auto* veil = s.add<engine::ColorRect>("Veil");
    veil->set_full_rect();
    // The veil covers the whole viewport and lies above both panels, so without IGNORE it would be
    // hit at every point tested below.
    veil->mouse_filter = MouseFilter::IGNORE;
    auto* hidden = s.add<engine::Panel>("Hidden");
    hidden->set_rect({0, 0}, {400, 400});
    hidden->visible = false;
    s.layout();
    EXPECT_EQ(s.ui->control_at({60, 60}), front);
    EXPECT_EQ(s.ui->control_at({10, 10}), back);
    // Both the veil and the hidden panel cover this point, yet neither counts as a hit.
    EXPECT_EQ(s.ui->control_at({300, 300}), nullptr);
    // Later siblings lie on top, so moving the back panel to the end makes it win where the two
    // overlap.
    back->move_to_front();
    EXPECT_EQ(s.ui->control_at({60, 60}), back);
}

TEST(ControlHit, pass_lets_unused_events_climb_and_stop_ends_them) {
    UiScene s;
    auto* outer = s.add<engine::Panel>("Outer");
    outer->set_rect({0, 0}, {300, 300});
    auto* inner = outer->make_child<engine::Panel>("Inner");
    inner->set_rect({10, 10}, {100, 100});
    int outer_seen = 0, inner_seen = 0;
    outer->gui_input.connect([&](const engine::InputEvent&) { ++outer_seen; });
    inner->gui_input.connect([&](const engine::InputEvent&) { ++inner_seen; });

    inner->mouse_filter = MouseFilter::PASS;
    // With PASS the inner panel sees the press first, then its parent does. The outer panel still
    // has its default filter, which stops the event, so the UI reports it as taken.
    EXPECT_TRUE(s.press({20, 20}, true));  // the outer panel stops it
    EXPECT_EQ(inner_seen, 1);
    EXPECT_EQ(outer_seen, 1);
    inner->mouse_filter = MouseFilter::STOP;
    EXPECT_TRUE(s.press({20, 20}, true));
    EXPECT_EQ(inner_seen, 2);
    EXPECT_EQ(outer_seen, 1);
    outer->mouse_filter = MouseFilter::PASS;
    inner->mouse_filter = MouseFilter::PASS;
    EXPECT_FALSE(s.press({20, 20}, true));  // nobody stops or uses it: the game gets it
    EXPECT_EQ(outer_seen, 2);
}

TEST(ControlButton, a_click_presses_only_when_released_over_the_button) {
    UiScene s;
    auto* b = s.add<engine::Button>("B", "Продолжить");
    b->set_rect({100, 100}, {200, 40});
    int pressed = 0, downs = 0, ups = 0;
    b->pressed.connect([&] { ++pressed; });
    b->button_down.connect([&] { ++downs; });
    b->button_up.connect([&] { ++ups; });
    EXPECT_TRUE(s.click({150, 120}));
    EXPECT_EQ(pressed, 1);
    // Pressed on it, released elsewhere: it keeps the pointer, but does not press.
    s.press({150, 120}, true);
    // The release goes to the button that took the press, although the pointer is now far outside
    // it. That is why button_up counts this one too, while pressed stays at 1.
    EXPECT_TRUE(s.press({600, 600}, false));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    b->set_disabled(true);
    EXPECT_TRUE(s.click({150, 120}));  // taken, so nothing behind acts; no press
    EXPECT_EQ(pressed, 1);
    // A touch works as the left button.
    b->set_disabled(false);
    s.layout();
    // The same finger index, 0, goes down and up over the button, which makes one full press.
    s.ui->gui_event(engine::InputEvent::touch_event(0, true, {150, 120}));
    s.ui->gui_event(engine::InputEvent::touch_event(0, false, {150, 120}));
    EXPECT_EQ(pressed, 2);
}

TEST(ControlButton, a_freed_control_that_held_the_pointer_is_forgotten) {
    UiScene s;
    auto* b = s.add<engine::Button>("B", "x");
    b->set_rect({0, 0}, {50, 50});
    s.press({10, 10}, true);
    // The returned owner is dropped at once, so the button is destroyed between press and release.
    // The release must then find no holder and be reported as not taken.
    s.ui->remove_child(b);
    EXPECT_FALSE(s.press({10, 10}, false));
}

TEST(ControlLayout, a_wrapped_label_in_a_column_has_its_height_on_the_first_frame) {
    UiScene s;
    auto* col = s.add<engine::BoxContainer>("Column", true);
    col->set_rect({0, 0}, {376, 400});
    auto* note = col->make_child<engine::Label>("Note", "Мир: Долина");
    // A wrapped label's height depends on its width, which comes from the column during layout.
    // One layout pass must settle both, or the button below would start at the wrong height.
    note->autowrap = true;
    auto* below = col->make_child<engine::Button>("B", "Продолжить");
    below->min_size = {0, 40};
    s.layout();
    const float line = s.ui->font()->line_height(16);
    EXPECT_NEAR(note->size().y, line, 0.5f) << "one line at the column's width, not one per letter";
    EXPECT_NEAR(below->global_rect().position.y, line + col->separation, 0.5f);
}

TEST(ControlButton, a_tooltip_shows_after_a_still_hover_and_hides_when_the_pointer_leaves) {
    UiScene s;
    auto* b = s.add<engine::Button>("B", "?");
    b->tooltip = "Загрузить всю еду";
    b->set_rect({100, 600}, {40, 40});
    s.layout();
    s.move_to({110, 610});
    // The two frames add up to 0.7 s of still hover: after 0.3 s no tooltip exists yet, after the
    // second frame it must be shown.
    s.tree.frame(0.3);
    EXPECT_EQ(s.ui->tooltip_label(), nullptr);
    s.tree.frame(0.4);
    ASSERT_NE(s.ui->tooltip_label(), nullptr);
    EXPECT_TRUE(s.ui->tooltip_label()->visible);
    EXPECT_EQ(s.ui->tooltip_label()->text(), "Загрузить всю еду");
    // The button spans y 600 to 640, close to the bottom of the 720 px viewport, so the tooltip's
    // lower edge is what could run off the screen.
    const engine::Rect2 r = s.ui->tooltip_label()->global_rect();
    EXPECT_LE(r.position.y + r.size.y, 720) << "kept on screen: above a button at the bottom";
    EXPECT_EQ(s.ui->control_at({r.position.x + 2, r.position.y + 2}), nullptr) << "the tooltip takes no pointer";
    s.move_to({600, 100});
    // Leaving hides the label at once, with no frame run in between; the label itself still exists
    // and only its visible flag changes.
    EXPECT_FALSE(s.ui->tooltip_label()->visible);
}
