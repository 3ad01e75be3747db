#pragma once
// The course's own screen layer above the HUD: the zone badge, the subtitle
// panel with its replay button, a pulsing ring with a bobbing finger around
// a HUD element or touch control, a swipe hint, a keycap naming the key, a
// row of dots counting a step's progress, and the graduation card. It reads
// the current step and the HUD each frame and knows nothing else of the lesson.
#include <string>
#include <string_view>

#include "engine/render/canvas_item.h"

class Tutorial;
namespace engine {
class Button;
class UiCanvas;
class ColorRect;
class Control;
class Label;
class Node;
class Panel;
}

class TutorialOverlay {
public:
    static constexpr int LAYER = 3;

    explicit TutorialOverlay(Tutorial& course) : _c(course) {}

    void build();
    bool built() const { return _layer != nullptr; }
    engine::Node* layer() const;
    void refresh_badge();
    void show_subtitle(std::string_view text);
    // Every frame once the course has begun.
    void update(double dt);
    // The graduation card over a dimmed screen.
    void show_card();

    // What the screen shows now.
    std::string badge_text() const;
    std::string subtitle_text() const;
    bool subtitle_shown() const;
    float subtitle_alpha() const;
    float subtitle_top() const;
    engine::Rect2 subtitle_rect() const;  // on the screen; empty while hidden
    engine::Rect2 keycap_rect() const;
    float keycap_text_width() const;
    std::string keycap_text() const;  // empty while hidden
    std::string dots_text() const;    // empty while hidden
    bool ring_shown() const;
    engine::Rect2 ring_rect() const { return _ring_at; }
    bool card_shown() const;
    engine::Button* card_start_button() const { return _card_start; }
    engine::Button* card_menu_button() const { return _card_menu; }

private:
    bool _panel_open() const;
    engine::Rect2 _ring_target(std::string& hl, std::string& key, int idx) const;
    engine::Rect2 _craft_target() const;
    engine::Rect2 _open_panel_rect() const;
    engine::Rect2 _belt_rect() const;
    // Places the subtitle for this frame; its rectangle on the screen.
    engine::Rect2 _place_subtitle(const engine::Rect2& ring);
    void _place_keycap(const std::string& key, const engine::Rect2& sub);

    Tutorial& _c;
    engine::UiCanvas* _layer = nullptr;
    engine::Label* _badge = nullptr;
    engine::Panel* _sub_panel = nullptr;
    engine::Label* _sub_label = nullptr;
    engine::Button* _replay = nullptr;
    engine::Panel* _ring = nullptr;
    engine::Label* _finger = nullptr;
    engine::Label* _swipe = nullptr;
    engine::Label* _dots = nullptr;
    engine::Panel* _keycap = nullptr;
    engine::Label* _keycap_label = nullptr;
    engine::ColorRect* _card = nullptr;
    engine::Button* _card_start = nullptr;
    engine::Button* _card_menu = nullptr;
    engine::Rect2 _ring_at{};
    float _sub_alpha = 1.0f;
    bool _sub_side = false;  // the subtitle stands as a column beside a panel
};
