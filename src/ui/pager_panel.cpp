// The pager panel: the tabs, the contact column and the thread of the
// chosen contact, and the input row both tabs share. The messages live on
// the server; the panel asks for them through the Net and redraws whenever
// the Net says they changed. Nothing sent is shown before the server has it.
#include "ui/pager_panel.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_canvas.h"
#include "frontend/settings.h"
#include "ui/hud.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"

using engine::Control;

namespace {

constexpr float LEFT_W = 240, TAB_W = 130, TAB_H = 34;
constexpr glm::vec4 FULL{1.0f};
constexpr glm::vec4 DIM{0.55f, 0.55f, 0.6f, 1.0f};
constexpr glm::vec4 ONLINE_GREEN{0.55f, 1.0f, 0.6f, 1.0f};
constexpr glm::vec4 OFFLINE_GREY{0.62f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 PICKED_YELLOW{1.0f, 0.9f, 0.35f, 1.0f};
constexpr glm::vec4 MINE_GREEN{0.6f, 1.0f, 0.6f, 1.0f};
constexpr glm::vec4 NEAR_WHITE{0.93f, 0.94f, 0.96f, 1.0f};
const engine::PanelStyle PAGER_STYLE{{0.06f, 0.07f, 0.10f, 0.95f}, {0.36f, 0.46f, 0.56f, 1.0f}, 2.0f};

void clear_children(Control* box) {
    while (box->child_count() > 0) box->remove_child(box->child(box->child_count() - 1));
}

// Only the ends are trimmed; blanks and line breaks inside the text stay. A text of nothing but
// blanks becomes "", which send() refuses.
std::string trim_blanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// The time of day in UTC, with seconds dropped: 3725.9 gives "01:02".
std::string hh_mm(double unix_t) {
    const std::time_t t = std::time_t(unix_t);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return engine::strf("%02d:%02d", utc.tm_hour, utc.tm_min);
}

}  // namespace

// ---------------------------------------------------------------- building

PagerPanel::PagerPanel(HUD& hud) : _hud(hud) {}
// Defined here, where web_requests.h is included, so that _forum_web is destroyed with its full
// type.
PagerPanel::~PagerPanel() = default;

// Creates the hidden panel once and keeps pointers to the parts that later redraws fill. The
// columns keep their containers; only the children of the contact list and the thread are
// replaced.
void PagerPanel::build(engine::Control* root) {
    _pager_panel = root->make_child<engine::Panel>("Pager");
    _pager_panel->style = PAGER_STYLE;
    // Both corners are offsets from the middle of the parent; the -5 on each moves the panel by 5
    // px without changing its height.
    _pager_panel->set_around({0.5f, 0.5f}, {-PAGER_W / 2, -PAGER_H / 2 - 5}, {PAGER_W / 2, PAGER_H / 2 - 5});
    _pager_panel->visible = false;

    auto* tabs = _pager_panel->make_child<engine::BoxContainer>("Tabs", false);
    tabs->set_rect({12, 8}, {2 * TAB_W + 8, TAB_H});
    // The mode word is both the key in _pager_tabs and the value set_mode() compares with, so the
    // two must stay the same.
    for (const auto& [mode, text] : {std::pair{"mail", "Сообщения"}, std::pair{"forum", "Форум"}}) {
        auto* b = tabs->make_child<engine::Button>(std::string("Tab_") + mode, text);
        b->font_size = 16;
        b->min_size = {TAB_W, TAB_H};
        b->pressed.connect(_hud.alive_token(), [this, m = std::string(mode)] { set_mode(m); });
        _pager_tabs[mode] = b;
    }

    // The columns start below the tab row: 8 + 34 + 8 = 50 px.
    const float top = 8 + TAB_H + 8;
    auto* left = _pager_panel->make_child<engine::BoxContainer>("Left", true);
    left->set_rect({12, top}, {LEFT_W, PAGER_H - top - 10});
    auto* heading = _hud.make_label(left, 16);
    heading->set_name("ContactsTitle");
    heading->set_text("Контакты");
    auto* scroll = left->make_child<engine::ScrollContainer>("ContactsScroll");
    scroll->min_size = {LEFT_W, 300};
    scroll->v_flags = engine::SIZE_FILL;
    _pager_contacts = scroll->make_child<engine::BoxContainer>("Contacts", true);
    auto* close = left->make_child<engine::Button>("Close", "Закрыть");
    close->min_size = {LEFT_W, 38};
    close->font_size = 16;
    close->pressed.connect(_hud.alive_token(), [this] {
        // With a hero, closing goes through the hero's own toggle; without one the HUD is told
        // directly.
        if (HudPlayer* h = _hud.hero())
            h->toggle_pager();
        else
            _hud.toggle_pager(false);
    });

    // Left margin, column and gap: 12 + 240 + 12 = 264. The right column takes what remains, less
    // a margin of 12.
    const float right_x = 12 + LEFT_W + 12;
    const float right_w = PAGER_W - right_x - 12;
    auto* right = _pager_panel->make_child<engine::BoxContainer>("Right", true);
    right->set_rect({right_x, top}, {right_w, PAGER_H - top - 10});
    _pager_title = _hud.make_label(right, 16);
    _pager_title->set_name("Title");
    _pager_title->set_text("Выберите контакт");
    _pager_scroll = right->make_child<engine::ScrollContainer>("ThreadScroll");
    _pager_scroll->min_size = {right_w, 290};
    _pager_scroll->v_flags = engine::SIZE_FILL;
    _pager_thread = _pager_scroll->make_child<engine::BoxContainer>("Thread", true);
    auto* row = right->make_child<engine::BoxContainer>("InputRow", false);
    row->v_flags = engine::SIZE_SHRINK_CENTER;
    _pager_input = row->make_child<engine::LineEdit>("Input");
    _pager_input->min_size = {420, 40};
    _pager_input->h_flags = engine::SIZE_FILL;
    _pager_input->max_length = PAGER_INPUT_MAX;
    _pager_input->placeholder = "Сообщение…";
    _pager_input->text_submitted.connect(_hud.alive_token(), [this](const std::string&) { send(); });
    auto* send_btn = row->make_child<engine::Button>("Send", "Отправить");
    send_btn->min_size = {110, 40};
    send_btn->h_flags = engine::SIZE_SHRINK_CENTER;
    send_btn->font_size = 16;
    send_btn->pressed.connect(_hud.alive_token(), [this] { send(); });

    // Read once, while building. It has to be set before the forum tab is chosen, since each forum
    // request starts with this address.
    SITE = _hud.settings ? _hud.settings->get_text("site_url", SITE_DEFAULT) : std::string(SITE_DEFAULT);
    // The Net's signal is what brings later contacts and messages onto the screen: the asking
    // calls return nothing here, and the redraw follows the signal.
    if (HudNet* n = _hud.net(); n && n->pager_changed()) {
        n->pager_changed()->connect(_hud.alive_token(), [this] { _pager_refresh(); });
        _pager_linked = true;
    }
    // Comes last because it tints the tabs and changes the input's hint, which must both exist by
    // now.
    set_mode("mail");
}

// ---------------------------------------------------------------- opening and tabs

void PagerPanel::toggle(bool open) {
    // Shows or hides the panel. _hud.pager_open must already be true when opening, or the redraw
    // at the end does nothing.
    if (!_pager_panel) return;
    _pager_panel->visible = open;
    if (!open) {
        // Focus is released only if this input holds it, so closing the pager does not take it
        // from another control. Left here, it would stay on a hidden field.
        if (_pager_input && _hud.focus_owner() == _pager_input) _hud.release_focus();
        return;
    }
    _pager_panel->move_to_front();
    // Offline nothing is asked for, but the panel still opens and draws what the Net already has.
    if (HudNet* n = _hud.net(); n && n->link_online()) {
        n->pager_ask_contacts();
        if (_pager_with != 0) n->pager_ask_thread(_pager_with);
    }
    _pager_refresh();
}

void PagerPanel::set_mode(std::string_view mode) {
    _pager_mode = std::string(mode);
    for (auto& [m, b] : _pager_tabs) b->set_tint(m == _pager_mode ? FULL : DIM);
    // Sections are asked for only while none are stored, so switching back and forth does not
    // repeat the request, and choosing the tab again after a failed one does.
    if (_pager_mode == "forum" && _forum_sections.empty()) _forum_request("sections");
    _pager_hint(_pager_mode == "mail" ? "Сообщение…" : "Ответ в тему…");
    _pager_refresh();
}

void PagerPanel::_pager_pick(int64_t account) {
    _pager_with = account;
    if (HudNet* n = _hud.net()) {
        // The unread count is cleared before the redraw below, so the contact's button loses its
        // "(3)" at once.
        n->pager_clear_unread(account);
        n->pager_ask_thread(account);
    }
    _pager_refresh();
    if (_pager_input) _hud.grab_focus(_pager_input);
}

// Shared by the button and the Enter key. The tab decides where the trimmed text goes: to the
// forum or to the chosen contact.
void PagerPanel::send() {
    if (!_pager_input) return;
    const std::string text = trim_blanks(_pager_input->text());
    if (text.empty()) return;
    if (_pager_mode == "forum") {
        _forum_send(text);
        return;
    }
    HudNet* n = _hud.net();
    // Kept in the input: nothing could be sent, so nothing is lost.
    if (_pager_with == 0 || !n || !n->link_online()) return;
    n->pager_send(_pager_with, text);
    _pager_input->set_text("");
}

// ---------------------------------------------------------------- drawing

void PagerPanel::_pager_refresh() {
    HudNet* n = _hud.net();
    // Every redraw passes here, so a closed or unbuilt panel costs nothing when the Net signals a
    // change. Without a Net the forum tab is not redrawn either.
    if (!_hud.pager_open || !_pager_panel || !n) return;
    ++_pager_redraws;
    if (_pager_mode == "forum") {
        _forum_refresh();
        return;
    }
    clear_children(_pager_contacts);
    const std::vector<HudNet::PagerContact> contacts = n->pager_contacts();
    if (contacts.empty()) {
        auto* none = _hud.make_label(_pager_contacts, 14);
        none->set_name("NoContacts");
        none->set_text("Пока никого");
    }
    std::string with_nick;
    // Tells whether the chosen contact is in the current list; its nick is picked up on the way
    // and used for the title and the message lines.
    bool listed = false;
    for (const HudNet::PagerContact& c : contacts) {
        std::string text = (c.online ? "● " : "○ ") + c.nick;
        if (const int unread = n->pager_unread(c.acc); unread > 0) text += engine::strf(" (%d)", unread);
        auto* b = _pager_contacts->make_child<engine::Button>("Contact_" + std::to_string(c.acc), text);
        b->min_size = {LEFT_W - 12, 36};
        b->font_size = 15;
        b->align_left = true;
        const bool picked = c.acc == _pager_with;
        // The chosen contact is yellow whether online or not; its state still shows in the filled
        // or empty dot.
        b->set_tint(picked ? PICKED_YELLOW : c.online ? ONLINE_GREEN : OFFLINE_GREY);
        if (picked) {
            with_nick = c.nick;
            listed = true;
        }
        // The account is captured by value, because the contact list is local to this redraw while
        // the button outlives it.
        b->pressed.connect(_hud.alive_token(), [this, acc = c.acc] { _pager_pick(acc); });
    }

    // Cleared before the test for a chosen contact, so that no old messages remain under "Выберите
    // контакт".
    clear_children(_pager_thread);
    if (_pager_with == 0) {
        _pager_title->set_text("Выберите контакт");
        return;
    }
    // A conversation can be open with someone who is not in the list; it then has a general title,
    // and the other side's lines carry no nick.
    _pager_title->set_text(listed ? with_nick : std::string("Переписка"));
    const std::vector<HudNet::PagerRow> thread = n->pager_thread(_pager_with);
    if (thread.empty()) {
        auto* none = _hud.make_label(_pager_thread, 14);
        none->set_name("NoMail");
        none->set_text("Сообщений пока нет");
    }
    const int64_t me = n->pager_account();
    for (const HudNet::PagerRow& r : thread) {
        auto* l = _hud.make_label(_pager_thread, 15);
        l->autowrap = true;
        l->min_size = {520, 0};
        const bool mine = r.from == me;
        l->color = mine ? MINE_GREEN : NEAR_WHITE;
        // One's own line reads "Вы 14:05  text"; the other side's starts with the nick.
        l->set_text((mine ? std::string("Вы") : with_nick) + " " + hh_mm(r.t) + "  " + r.text);
    }
    _pager_scroll_to_end();
}

// Has to run once a frame. Forum answers are collected whether or not the panel is open, so a
// request still finishes after the pager is closed.
void PagerPanel::frame() {
    _forum_poll();
    if (_pager_end_frames > 0 && _pager_scroll) {
        --_pager_end_frames;
        // A position far beyond any thread, used to mean the end without knowing the height.
        _pager_scroll->set_scroll(1e9f);
    }
}

// Sets the counter rather than adding to it, so several redraws in one frame still lead to two
// scrolls. After those the player can scroll freely until the next redraw of a thread.
void PagerPanel::_pager_scroll_to_end() {
    // The labels have their sizes only after the next layout: the end is
    // taken over the next frames.
    _pager_end_frames = 2;
}

// The placeholder is a plain field, so the redraw has to be requested by hand.
void PagerPanel::_pager_hint(const std::string& text) {
    if (!_pager_input) return;
    _pager_input->placeholder = text;
    _pager_input->queue_redraw();
}
