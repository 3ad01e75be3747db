#pragma once
// The HUD's pager panel: mail with the other players (through the Net) and
// the forum of the game's web site (through its pager interface). It owns its
// controls and what it shows; the HUD builds it, opens it and gives it a
// frame. pager_panel.cpp holds the mail tab, pager_forum.cpp the forum tab.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/json_file.h"

namespace engine {
class Button;
class Control;
class Label;
class LineEdit;
class Panel;
class ScrollContainer;
class WebRequests;
}  // namespace engine

class HUD;

class PagerPanel {
public:
    static constexpr float PAGER_W = 840, PAGER_H = 440;
    static constexpr size_t PAGER_INPUT_MAX = 400;
    static constexpr const char* SITE_DEFAULT = "http://127.0.0.1:8080";

    explicit PagerPanel(HUD& hud);
    ~PagerPanel();
    PagerPanel(const PagerPanel&) = delete;
    PagerPanel& operator=(const PagerPanel&) = delete;

    // Builds the hidden panel under root and links it to the Net's news.
    void build(engine::Control* root);
    // Shows or hides it; the HUD keeps the open flag.
    void toggle(bool open);
    // "mail" or "forum".
    void set_mode(std::string_view mode);
    // Sends what the input holds to the picked contact or the open topic.
    void send();
    // Once a frame: collects the site's answers and follows the thread's end.
    void frame();

    // The title a new topic takes from its text.
    static std::string forum_title_of(const std::string& text);
    // The web site the forum tab reads; settings give it when the panel is built.
    void set_site(std::string url) { SITE = std::move(url); }

    engine::Panel* panel() const { return _pager_panel; }
    engine::Control* contacts() const { return _pager_contacts; }
    engine::Control* thread() const { return _pager_thread; }
    engine::Label* title() const { return _pager_title; }
    engine::LineEdit* input() const { return _pager_input; }
    // The forum tab's state line ("" when all is well).
    const std::string& forum_status() const { return _forum_status; }

private:
    void _pager_set_mode(std::string_view mode);
    void _pager_pick(int64_t account);
    void _pager_send();
    void _pager_refresh();
    void _pager_scroll_to_end();
    void _pager_hint(const std::string& text);  // the input's placeholder
    void _forum_request(const std::string& what, const std::string& query = "",
                        const std::vector<std::pair<std::string, std::string>>* post = nullptr);
    void _forum_answer(const std::string& what, bool answered, int status, const std::string& body);
    void _forum_open_section(const std::string& slug, const std::string& title);
    void _forum_open_topic(int64_t id, const std::string& title);
    void _forum_back();
    void _forum_refresh();
    void _forum_send(const std::string& text);
    void _forum_poll();

    HUD& _hud;
    engine::Panel* _pager_panel = nullptr;
    std::string _pager_mode = "mail";
    std::map<std::string, engine::Button*> _pager_tabs;
    engine::Control* _pager_contacts = nullptr;
    engine::Label* _pager_title = nullptr;
    engine::ScrollContainer* _pager_scroll = nullptr;
    engine::Control* _pager_thread = nullptr;
    engine::LineEdit* _pager_input = nullptr;
    int64_t _pager_with = 0;
    bool _pager_linked = false;
    int _pager_redraws = 0;
    int _pager_end_frames = 0;

    // The forum of the game's web site, through the site's pager interface.
    std::string SITE;
    std::vector<engine::Json> _forum_sections, _forum_topics, _forum_posts;
    std::string _forum_sec, _forum_sec_title;
    int64_t _forum_topic = 0;
    std::string _forum_topic_title;
    std::string _forum_status;
    std::unique_ptr<engine::WebRequests> _forum_web;
    std::map<uint64_t, std::string> _forum_asked;  // request id -> operation
};
