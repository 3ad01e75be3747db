// The pager's forum tab: the game's web site read and written from the
// game, through the site's pager interface (/pager_api). Requests run on
// their own threads and are collected once a frame; the account number and
// key in each request tell the site who writes.
#include "ui/pager_panel.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/net/http_head.h"
#include "engine/net/web_requests.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "ui/hud.h"
#include "ui/hud_net.h"

using engine::HttpForm;
using engine::Json;

namespace {

constexpr glm::vec4 BACK_YELLOW{1.0f, 0.9f, 0.35f, 1.0f};
constexpr glm::vec4 STATUS_YELLOW{1.0f, 0.82f, 0.45f, 1.0f};
constexpr glm::vec4 NEAR_WHITE{0.93f, 0.94f, 0.96f, 1.0f};
constexpr const char* NEW_TOPIC_HINT = "Новая тема: первая строка станет заголовком…";
constexpr const char* REPLY_HINT = "Ответ в тему…";

void clear_children(engine::Control* box) {
    while (box->child_count() > 0) box->remove_child(box->child(box->child_count() - 1));
}

std::string text_of(const Json& o, const char* key, const std::string& fallback) {
    auto it = o.is_object() ? o.find(key) : o.end();
    return o.is_object() && it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Numbers are read as double and cut towards zero, so 12.7 gives 12. A missing or non-numeric
// value gives 0, which the callers use as "no topic" or an empty count.
int64_t int_of(const Json& o, const char* key) {
    auto it = o.is_object() ? o.find(key) : o.end();
    return o.is_object() && it != o.end() && it->is_number() ? int64_t(it->get<double>()) : 0;
}

// Accepts both forms of a flag: true and 1 are set; false, 0, a string or a missing key are not.
bool flag_of(const Json& o, const char* key) {
    auto it = o.is_object() ? o.find(key) : o.end();
    if (!o.is_object() || it == o.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number() && it->get<double>() != 0.0;
}

// Copies the elements, because the parsed answer is gone once _forum_answer() returns while the
// panel keeps the list for later redraws.
std::vector<Json> list_of(const Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return {};
    return std::vector<Json>(it->begin(), it->end());
}

// The first characters of a text, never cut inside a character.
std::string head_chars(const std::string& text, size_t chars) {
    size_t at = 0, n = 0;
    while (at < text.size() && n < chars) {
        const unsigned char c = uint8_t(text[at]);
        // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four. Two characters of "Тема" therefore end at byte 4.
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++n;
    }
    // A text that breaks off inside its last character pushes the position past the end, hence the
    // min.
    return text.substr(0, std::min(at, text.size()));
}

// Turns a byte position into a character count by skipping UTF-8 continuation bytes (10xxxxxx). In
// "Тема." the dot is at byte 8, which gives 4.
size_t char_index(const std::string& text, size_t byte) {
    size_t n = 0;
    for (size_t i = 0; i < byte && i < text.size(); ++i) n += (uint8_t(text[i]) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string PagerPanel::forum_title_of(const std::string& text) {
    const size_t dot = text.find('.');
    // The title ends before the first dot, but only if at least four characters precede it: "Тема.
    // Текст" gives "Тема", while "Да. Текст" has only two and stays whole. Either result is then
    // cut to 60 characters.
    const std::string title = dot != std::string::npos && char_index(text, dot) >= 4 ? text.substr(0, dot) : text;
    return head_chars(title, 60);
}

// Starts one request and returns at once; the answer reaches _forum_answer() through
// _forum_poll(). The query is appended as it stands, so it must begin with "&" and its values must
// already be encoded. With post given, its pairs become the form body. Each way out redraws the
// panel, so callers need not.
void PagerPanel::_forum_request(const std::string& what, const std::string& query,
                         const std::vector<std::pair<std::string, std::string>>* post) {
    HudNet* n = _hud.net();
    if (!n || n->pager_account() <= 0) {
        _forum_status = "Пейджер не видит вашего ключа — войдите на сервер";
        _pager_refresh();
        return;
    }
    // Made at the first request and kept, since the ids in _forum_asked belong to this object.
    if (!_forum_web) _forum_web = std::make_unique<engine::WebRequests>();
    engine::WebRequests::Ask ask;
    ask.url = SITE + "/pager_api?do=" + what + query;
    ask.headers = {{"X-Acc", std::to_string(n->pager_account())}, {"X-Key", n->pager_key()}};
    ask.timeout = 10.0;
    if (post) {
        ask.post = true;
        // Names and values are encoded one by one, so an "&" or "=" typed by the player cannot
        // split the form. The pairs t=5 and body=a&b become "t=5&body=a%26b".
        for (const auto& [name, value] : *post)
            ask.body += (ask.body.empty() ? "" : "&") + HttpForm::encode(name) + "=" + HttpForm::encode(value);
    }
    const uint64_t id = _forum_web->start(std::move(ask));
    // Id 0 means the request did not start; it is not remembered, as no answer will come for it.
    if (id == 0) {
        _forum_status = "Нет связи с сайтом";
    } else {
        // The answer carries only the id, so what was asked is kept here to choose the right
        // branch later.
        _forum_asked[id] = what;
        _forum_status = "Связь…";
    }
    _pager_refresh();
}

void PagerPanel::_forum_poll() {
    if (!_forum_web) return;
    for (const engine::WebRequests::Done& d : _forum_web->collect()) {
        auto it = _forum_asked.find(d.id);
        if (it == _forum_asked.end()) continue;
        const std::string what = it->second;
        // Taken out before the answer is handled, because _forum_answer() may start new requests
        // that add to this map. The name was copied first, since erasing ends the iterator.
        _forum_asked.erase(it);
        _forum_answer(what, d.answered, d.status, d.body);
    }
}

void PagerPanel::_forum_answer(const std::string& what, bool answered, int status, const std::string& body) {
    if (!answered) {
        _forum_status = "Нет связи с сайтом";
        _pager_refresh();
        return;
    }
    // Parsing without exceptions: a body that is not JSON, such as an HTML error page, gives a
    // value that is no object and falls into the error branch below.
    const Json a = Json::parse(body, nullptr, false);
    const auto ok = a.is_object() ? a.find("ok") : a.end();
    // Only a real boolean true counts as success; a missing "ok", or "ok": 1, is an error.
    if (!a.is_object() || ok == a.end() || !ok->is_boolean() || !ok->get<bool>()) {
        const std::string msg = text_of(a, "msg", "");
        // The site's own message is preferred. Without one the HTTP status is shown: an HTML page
        // with status 502 reads "Сайт: ошибка 502".
        _forum_status = "Сайт: " + (a.is_object() && !msg.empty() ? msg : engine::strf("ошибка %d", status));
        _pager_refresh();
        return;
    }
    _forum_status.clear();
    if (what == "sections") {
        _forum_sections = list_of(a, "sections");
    } else if (what == "topics") {
        _forum_topics = list_of(a, "topics");
        // The title given by the pressed button stays unless the site sends one that is not empty.
        if (const std::string t = text_of(a, "section", ""); !t.empty()) _forum_sec_title = t;
    } else if (what == "topic") {
        _forum_posts = list_of(a, "posts");
        const auto topic = a.find("topic");
        _forum_topic_title = topic != a.end() ? text_of(*topic, "title", "") : std::string();
    } else if (what == "reply") {
        // The topic is read again so that the new post appears as the site stored it.
        // _forum_request() redraws, so the redraw at the end is skipped.
        _forum_request("topic", "&t=" + std::to_string(_forum_topic));
        return;
    } else if (what == "new") {
        // The new topic becomes the open one before the topic list is asked for, so the redraws
        // already treat it as chosen. If the site sends no number this is 0, and the panel stays
        // on the section's list.
        _forum_topic = int_of(a, "t");
        _forum_request("topics", "&s=" + HttpForm::encode(_forum_sec));
        if (_forum_topic > 0) _forum_request("topic", "&t=" + std::to_string(_forum_topic));
        return;
    }
    _pager_refresh();
}

void PagerPanel::_forum_open_section(const std::string& slug, const std::string& title) {
    _forum_sec = slug;
    _forum_sec_title = title;
    _forum_topic = 0;
    _forum_topic_title.clear();
    // The old lists go before the request, so the previous section's topics do not stand under the
    // new title while the answer is on its way.
    _forum_topics.clear();
    _forum_posts.clear();
    _pager_hint(NEW_TOPIC_HINT);
    _forum_request("topics", "&s=" + HttpForm::encode(slug));
}

void PagerPanel::_forum_open_topic(int64_t id, const std::string& title) {
    _forum_topic = id;
    _forum_topic_title = title;
    _forum_posts.clear();
    _pager_hint(REPLY_HINT);
    _forum_request("topic", "&t=" + std::to_string(id));
}

// One step up: from a topic to its section, from a section to the list of sections. Nothing is
// requested, because the list one level up is still in memory.
void PagerPanel::_forum_back() {
    if (_forum_topic != 0) {
        _forum_topic = 0;
        _forum_posts.clear();
        _pager_hint(NEW_TOPIC_HINT);
    } else {
        _forum_sec.clear();
        _forum_topics.clear();
        _pager_hint(REPLY_HINT);
    }
    _pager_refresh();
}

// The open level decides what the text becomes: a reply inside a topic, a new topic inside a
// section. With no section chosen it returns early and the text stays in the input.
void PagerPanel::_forum_send(const std::string& text) {
    if (_forum_topic != 0) {
        const std::vector<std::pair<std::string, std::string>> form = {{"t", std::to_string(_forum_topic)}, {"body", text}};
        _forum_request("reply", "", &form);
    } else if (!_forum_sec.empty()) {
        const std::vector<std::pair<std::string, std::string>> form = {
            {"s", _forum_sec}, {"title", forum_title_of(text)}, {"body", text}};
        _forum_request("new", "", &form);
    } else {
        _forum_status = "Сначала выберите раздел";
        _pager_refresh();
        return;
    }
    if (_pager_input) _pager_input->set_text("");
}

// Rebuilds both columns from the stored state, without asking the site. It is reached through
// _pager_refresh(), which has checked that the panel is built and open.
void PagerPanel::_forum_refresh() {
    clear_children(_pager_contacts);
    clear_children(_pager_thread);
    auto left_button = [this](const std::string& name, const std::string& text, float h, float size = 15) {
        auto* b = _pager_contacts->make_child<engine::Button>(name, text);
        b->min_size = {228, h};
        b->font_size = size;
        b->align_left = true;
        return b;
    };
    if (_forum_sec.empty()) {
        int k = 0;
        for (const Json& s : _forum_sections) {
            const std::string title = text_of(s, "title", "?");
            auto* b = left_button("Section" + std::to_string(k++), engine::strf("%s  (%lld)", title.c_str(), (long long)int_of(s, "topics")), 36);
            // The handler owns copies of the slug and title, as the section list may be replaced
            // while the button exists.
            b->pressed.connect(_hud.alive_token(), [this, slug = text_of(s, "slug", ""), t = text_of(s, "title", "")] {
                _forum_open_section(slug, t);
            });
        }
    } else {
        auto* back = left_button("Back", _forum_topic == 0 ? "← Разделы" : "← Темы", 34);
        back->set_tint(BACK_YELLOW);
        back->pressed.connect(_hud.alive_token(), [this] { _forum_back(); });
        int k = 0;
        for (const Json& t : _forum_topics) {
            const std::string title = text_of(t, "title", "?");
            const std::string text = head_chars(title, 28) + (flag_of(t, "locked") ? " 🔒" : "") +
                                     engine::strf("  (%lld)", (long long)int_of(t, "replies"));
            // Small type: a 28-character title, the lock and the count fit the column.
            auto* b = left_button("Topic" + std::to_string(k++), text, 36, 13);
            // The second test matters when no topic is open: a topic without an id reads as 0 and
            // would otherwise match.
            if (int_of(t, "id") == _forum_topic && _forum_topic != 0) b->set_tint(BACK_YELLOW);
            b->pressed.connect(_hud.alive_token(), [this, id = int_of(t, "id"), title] { _forum_open_topic(id, title); });
        }
    }
    if (_forum_topic != 0)
        _pager_title->set_text(_forum_topic_title);
    else if (!_forum_sec.empty())
        _pager_title->set_text(_forum_sec_title);
    else
        _pager_title->set_text("Форум " + engine::WebRequests::host_of(SITE));
    if (!_forum_status.empty()) {
        auto* st = _hud.make_label(_pager_thread, 14);
        st->set_name("ForumStatus");
        st->color = STATUS_YELLOW;
        st->autowrap = true;
        st->min_size = {520, 0};
        st->set_text(_forum_status);
    }
    if (_forum_topic == 0) {
        auto* hint = _hud.make_label(_pager_thread, 14);
        hint->autowrap = true;
        hint->min_size = {520, 0};
        hint->set_text(_forum_sec.empty() ? "Выберите раздел слева."
                                          : "Выберите тему слева, чтобы читать. Или напишите внизу — начнётся новая тема.");
        return;
    }
    for (const Json& p : _forum_posts) {
        const std::time_t at = std::time_t(int_of(p, "at"));
        std::tm utc{};
        // Times are seconds since 1970, shown in UTC: 86400 gives "02.01 00:00". tm_mon counts
        // from 0, hence the + 1 below.
        gmtime_r(&at, &utc);
        auto* l = _hud.make_label(_pager_thread, 14);
        l->autowrap = true;
        l->min_size = {520, 0};
        l->color = NEAR_WHITE;
        l->set_text(engine::strf("%s  %02d.%02d %02d:%02d\n", text_of(p, "nick", "?").c_str(), utc.tm_mday, utc.tm_mon + 1,
                                 utc.tm_hour, utc.tm_min) +
                    text_of(p, "body", ""));
    }
    _pager_scroll_to_end();
}
