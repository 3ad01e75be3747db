// Label, slider, text field, check box and scroll area.
#include <gtest/gtest.h>

#include "engine/render/utf8.h"
#include "engine/ui/check_box.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_wrap.h"
#include "engine/ui/ui_fixture.h"

using engine::Control;

TEST(TextWrap, lines_fit_the_width_and_long_words_are_cut_between_code_points) {
    UiScene s;
    const std::shared_ptr<engine::Font>& font = s.ui->font();
    ASSERT_TRUE(font && font->valid()) << "the shipped font must load from the resource folder";
    const std::string text = "Вещи, собранные за последние полминуты, могли не дойти до сервера.";
    for (float width : {120.0f, 250.0f, 600.0f}) {
        SCOPED_TRACE(width);
        // Wrapping drops the space at each break, so joining the lines with single spaces must
        // give the text back; a lost, doubled or reordered word would show.
        const std::vector<std::string> lines = engine::wrap_text(*font, text, 16, width);
        std::string joined;
        for (const std::string& l : lines) {
            EXPECT_LE(font->measure(l, 16).x, width);
            joined += (joined.empty() ? "" : " ") + l;
        }
        EXPECT_EQ(joined, text);
    }
    // Words without a space have to be cut inside. Nothing is dropped at such a cut, so these
    // pieces are joined with nothing between them. The Cyrillic letters take two bytes each, so a
    // cut at an odd byte would decode to U+FFFD.
    const std::string word(200, 'x');
    const std::string cyrillic = "Щ" + std::string("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    for (const std::string& w : {word, cyrillic}) {
        const std::vector<std::string> lines = engine::wrap_text(*font, w, 16, 100);
        EXPECT_GT(lines.size(), 1u);
        std::string joined;
        for (const std::string& l : lines) {
            EXPECT_EQ(engine::decode_utf8(l).find(U'\uFFFD'), std::u32string::npos) << "a code point was split";
            joined += l;
        }
        EXPECT_EQ(joined, w);
    }
    EXPECT_EQ(engine::cut_code_points("Привет", 3), "При");
    // The symbols the interface draws come from the shipped faces (the symbol face for most).
    for (char32_t cp : {U'●', U'○', U'✓', U'☠', U'☰', U'▲', U'◀', U'▶', U'▼', U'…', U'×', U'🎤'})
        EXPECT_TRUE(font->has_glyph(cp)) << "U+" << std::hex << uint32_t(cp);
    // ☠, the space, я and д are 4 code points, though they take 3 + 1 + 2 + 2 = 8 bytes.
    EXPECT_EQ(engine::count_code_points("☠ яд"), 4u);
}

TEST(LabelLayout, wrapped_text_grows_the_label_and_alignment_moves_it) {
    UiScene s;
    auto* l = s.add<engine::Label>("L", std::string(300, 'a') + " конец");
    l->autowrap = true;
    l->font_size = 20;
    l->set_rect({0, 0}, {200, 10});
    s.layout();
    EXPECT_GT(l->lines().size(), 3u);
    // The height of 10 given above is only a start: more than three lines at size 20 push it past
    // 60.
    EXPECT_GT(l->size().y, 3 * 20.0f);
    ASSERT_FALSE(l->commands().empty());
    auto* c = s.add<engine::Label>("C", "Пауза");
    c->h_align = engine::HAlign::CENTER;
    c->set_rect({0, 0}, {400, 40});
    s.layout();
    ASSERT_EQ(c->commands().size(), 1u);
    const float w = s.ui->font()->measure("Пауза", 16).x;
    // The room left over, 400 - w, is split evenly, so the text starts at half of it.
    EXPECT_NEAR(c->commands()[0].a.x, (400 - w) / 2, 1.0f);
}

TEST(HSliderInput, a_drag_reports_each_step_and_ends_once_and_keys_step_without_a_drag) {
    UiScene s;
    auto* sl = s.add<engine::HSlider>();
    sl->min_value = 2;
    sl->max_value = 14;
    sl->step = 1;
    sl->set_rect({100, 100}, {254, 24});  // a 240 px track between the grabber's halves
    sl->set_value(8);
    std::vector<double> seen;
    std::vector<bool> ended;
    sl->value_changed.connect([&](double v) { seen.push_back(v); });
    sl->drag_ended.connect([&](bool changed) { ended.push_back(changed); });
    // The track starts at x = 100 + 7. Its 12 steps share 240 px, 20 px each, so 120 px along is 2
    // + 6 = 8, the value it already has, and no signal is sent.
    s.press({100 + 7 + 120, 110}, true);  // the middle: 8, no change
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(sl->dragging());
    // 147 px is 7.35 steps, giving 9; the next three moves give 10, 11 and 12. The last, at 247
    // px, is past the end of the track and is held at 14.
    for (double x : {147.0, 167.0, 187.0, 207.0, 247.0}) s.move_to({100 + 7 + x, 110});
    // The release lands far from the slider, yet it must still end the drag.
    s.press({0, 0}, false);
    EXPECT_EQ(sl->value(), 14);
    EXPECT_EQ(seen.back(), 14);
    EXPECT_EQ(ended, std::vector<bool>{true});
    s.key(engine::Key::LEFT);  // it has the focus since the press
    EXPECT_EQ(sl->value(), 13);
    EXPECT_EQ(ended.size(), 1u);
    sl->set_value(99);
    EXPECT_EQ(sl->value(), 14);
    // NaN compares false with everything, so an ordinary clamp would let it through; the slider
    // falls back to its minimum instead.
    sl->set_value(std::nan(""));
    EXPECT_EQ(sl->value(), 2);
}

TEST(LineEditInput, length_is_counted_in_code_points_and_enter_submits) {
    UiScene s;
    auto* e = s.add<engine::LineEdit>();
    e->set_rect({0, 0}, {300, 30});
    e->max_length = 5;
    e->placeholder = "Ник";
    std::vector<std::string> submitted;
    e->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
    s.type("a");
    EXPECT_EQ(e->text(), "");  // no focus yet
    s.click({10, 10});
    EXPECT_TRUE(e->has_focus());
    s.type("Ёжи");
    s.type("к\r");  // control characters are not text
    s.type("a");
    s.type("b");  // the sixth code point does not fit
    // Ё, ж, и, к and a make five code points but nine bytes, so a limit counted in bytes would
    // have cut the text sooner.
    EXPECT_EQ(e->text(), "Ёжикa");
    // Each backspace takes a whole code point: first the one-byte a, then the two-byte к.
    s.key(engine::Key::BACKSPACE);
    s.key(engine::Key::BACKSPACE);
    EXPECT_EQ(e->text(), "Ёжи");
    s.key(engine::Key::ENTER);
    EXPECT_EQ(submitted, std::vector<std::string>{"Ёжи"});
    // Text set from code is held to max_length too: five letters stay.
    e->set_text("слишком длинно");
    EXPECT_EQ(e->text(), "слишк");
    s.click({600, 600});  // a click elsewhere takes the focus away
    EXPECT_FALSE(e->has_focus());
}

TEST(CheckBoxInput, each_click_flips_it_and_setting_from_code_is_silent) {
    UiScene s;
    auto* c = s.add<engine::CheckBox>("C", "Тени");
    c->set_rect({0, 0}, {200, 30});
    std::vector<bool> seen;
    c->toggled.connect([&](bool on) { seen.push_back(on); });
    c->set_checked(true);
    EXPECT_TRUE(seen.empty());
    s.click({10, 10});
    s.click({10, 10});
    // It was checked from code beforehand, so the first click turns it off and the second on
    // again.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(ScrollArea, content_is_clipped_and_the_wheel_passes_its_cells) {
    UiScene s;
    auto* area = s.add<engine::ScrollContainer>();
    area->set_rect({0, 0}, {200, 100});
    auto* content = area->make_child<engine::Panel>("Content");
    content->mouse_filter = engine::MouseFilter::PASS;
    // 400 px of content in a 100 px window leaves 400 - 100 = 300 px to scroll.
    content->min_size = {0, 400};
    auto* cell = content->make_child<engine::Panel>("Cell");
    cell->set_rect({0, 150}, {50, 50});  // below the visible window
    s.layout();
    EXPECT_EQ(area->max_scroll(), 300);
    // The point lies in the cell's own rect (y from 150 to 200) but below the area's 100 px, so
    // clipping has to apply to hit tests as well as to drawing.
    EXPECT_EQ(s.ui->control_at({10, 160}), nullptr) << "outside the area nothing is hit";
    EXPECT_TRUE(s.wheel({10, 50}, true));
    EXPECT_TRUE(s.wheel({10, 50}, true));
    EXPECT_TRUE(s.wheel({10, 50}, true));
    // wheel() lays out before it sends its event, so the last turn needs one more pass to move the
    // content.
    s.layout();
    EXPECT_EQ(area->scroll(), 3 * engine::ScrollContainer::WHEEL_STEP);
    // The cell covers y = 20 only while the scroll is between 130 and 180 px, so a change of
    // WHEEL_STEP can break this check.
    EXPECT_EQ(s.ui->control_at({10, 20}), cell);  // scrolled into view
    EXPECT_TRUE(s.wheel({10, 20}, true)) << "the wheel over a stopping cell still scrolls";
    // Far more turns than the content has room for: the scroll must stop at 300.
    for (int i = 0; i < 20; ++i) s.wheel({10, 20}, true);
    s.layout();
    EXPECT_EQ(area->scroll(), 300);
}
