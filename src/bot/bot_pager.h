#pragma once
// BotPager: a bot with a pager item uses it as players do. Once a second it
// reads its pager mail on the server: a mail that is a request is decided
// and answered in the thread, other mail is answered by the talk service's
// writer (at most once in 20 s to a human, 1200 s to a bot); it asks other
// bots by mail for what its house lacks; and now and then it visits the
// game's web site forum: its diary topic for this server (opened once, then
// replied to), a reply in a busy topic, a new topic at most once a day. The
// talk service writes the texts; fixed Russian texts stand in where a text
// is needed and none came. One request runs at a time, off the main thread.
// Without a pager in its bag it reads nothing, but a player who writes to it
// gets one fixed answer saying so (again after NO_PAGER_GAP), so that mail
// is not met with silence.
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bot/pager_site.h"
#include "bot/talk_call.h"
#include "bot/write_request.h"
#include "engine/files/json_file.h"
#include "engine/scene/node.h"
#include "ui/hud_net.h"

class Bot;

class BotPager final : public engine::Node {
public:
    static constexpr double FORUM_MIN = 2400.0, FORUM_MAX = 4800.0;
    static constexpr double FORUM_GAP = 600.0;
    static constexpr double TOPIC_GAP = 86400.0;
    static constexpr double MAIL_GAP_HUMAN = 20.0, MAIL_GAP_BOT = 1200.0;
    static constexpr double ASK_GAP = 3600.0;
    static constexpr double CONTACTS_EVERY = 300.0;
    static constexpr double NO_PAGER_GAP = 3600.0;
    static constexpr const char* NO_PAGER_TEXT =
        "У меня сейчас нет пейджера, так что почту я не читаю. Появится пейджер - прочитаю и отвечу.";
    static constexpr size_t MAIL_MAX = 380;
    static constexpr size_t NOTES_MAX = 8;

    // `net`: the pager's side of the network node; `site`: the web site's
    // address (https when it names no scheme).
    BotPager(Bot& bot, HudNet& net, TalkCall talk, PagerSite::Call site_call, std::string site, bool forum_on);
    ~BotPager() override;

    static int pager_id();
    bool supported() const { return pager_id() >= 0; }
    bool has_pager() const;
    double forum_t() const;
    void note(const std::string& text);

    // Once a second (frame() counts the seconds; tests may call it directly).
    void second();
    void frame(double delta);
    bool busy() const { return _busy; }
    double next_forum() const { return _next_forum; }
    const engine::Json& state() const { return _state; }
    const std::string& site() const { return _site; }

protected:
    void _process(double delta) override { frame(delta); }

private:
    using Then = std::function<void(const TalkAnswer&)>;
    void wait(std::future<TalkAnswer> f, Then then);
    void done() { _busy = false; }
    void save();
    double now() const;
    // The talk service's writer; `then` gets the answer object or nothing.
    void write(WriteRequest r, std::function<void(std::optional<engine::Json>)> then);
    // A web site call; `then` gets the answer object when it counts.
    void api(const std::string& what, const std::string& query, const PagerSite::Fields& form,
             std::function<void(std::optional<engine::Json>)> then);

    void handle_mail(int64_t acc);
    // Unread mail while the bag holds no pager: the fixed answer, once a gap.
    void tell_no_pager(double t);
    void plain_mail(int64_t acc, const std::string& nick, bool bot_peer);
    void mail_request(int64_t acc, const std::string& nick, const std::string& text, std::function<void(bool)> then);
    bool ask_step();
    void forum_visit();
    void diary(std::vector<engine::Json> sections, std::function<void(bool)> then);
    void reply_somewhere(std::vector<engine::Json> sections, std::function<void(bool)> then);
    void new_topic(std::vector<engine::Json> sections, std::function<void(bool)> then);
    void after_visit(bool posted);
    std::string send_text(int64_t acc, const std::string& text);

    Bot& _bot;
    HudNet& _net;
    TalkCall _talk;
    PagerSite::Call _site_call;
    std::string _site;
    bool _forum_on = true;
    bool _busy = false;
    double _tick = 0.0;
    double _next_forum = 0.0;
    double _next_contacts = 0.0;
    double _ask_t = -1.0e18;
    std::optional<std::future<TalkAnswer>> _pending;
    Then _then;
    engine::Json _state;
    std::map<std::string, double> _said;
    std::map<int64_t, double> _no_pager_told;  // account -> Unix time of the answer
};
