#pragma once
// What the HUD reads of the online layer and asks of it: the figures of the
// status line, the lost link and its reason, and the leaving sequence. The
// Net node implements it; the HUD finds it by name at the tree's root
// ("/root/Net") and shows no status line without one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/signal.h"

class HudNet {
public:
    virtual ~HudNet() = default;
    virtual bool link_online() const = 0;       // a network game, as client or as server
    virtual bool link_is_server() const = 0;
    virtual double link_silence() const = 0;    // seconds since the server was last heard
    virtual double link_silence_warn() const = 0;
    virtual int link_ping_ms() const = 0;       // -1 until measured
    virtual int link_others() const = 0;        // other players in the roster
    virtual std::string link_lost_reason() const = 0;
    virtual void link_set_auto_rejoin(bool on) = 0;
    virtual void link_push_kit() = 0;
    virtual void link_leave() = 0;
    virtual engine::Signal<>& link_disconnected() = 0;  // emitted when the link to the server is lost

    // Container requests to the server (peer 1), for a prop whose contents
    // live there: planet index, prop id, item id and count. The server answers
    // with the new contents (chest_state: the panel is redrawn then) and, for
    // a take or the part of a put that did not fit, gives the items to the
    // player (chest_taken). Each answers true when the request went out; a
    // put debits the bag only then, so an unsent put loses nothing.
    virtual bool ask_chest_open(int planet, int64_t id) = 0;
    virtual bool ask_chest_put(int planet, int64_t id, int item, int n) = 0;
    virtual bool ask_chest_take(int planet, int64_t id, int item, int n) = 0;

    // The pager: the mail the server keeps per pair of accounts. Contacts and
    // threads are as the server last sent them; a request's answer comes
    // later, and pager_changed() is emitted whenever contacts or a thread
    // changed (null where there is no pager).
    struct PagerContact {
        int64_t acc = 0;
        std::string nick;
        bool online = false;
    };
    struct PagerRow {
        int64_t from = 0;
        std::string text;
        double t = 0.0;  // Unix seconds
    };
    virtual int64_t pager_account() const = 0;
    // The account key as the client holds it (the web site's pager asks for it).
    virtual std::string pager_key() const = 0;
    virtual std::vector<PagerContact> pager_contacts() const = 0;
    virtual std::vector<PagerRow> pager_thread(int64_t with) const = 0;
    virtual int pager_unread(int64_t from) const = 0;
    virtual void pager_clear_unread(int64_t from) = 0;
    virtual void pager_ask_contacts() = 0;
    virtual void pager_ask_thread(int64_t with) = 0;
    virtual void pager_send(int64_t to, const std::string& text) = 0;
    virtual engine::Signal<>* pager_changed() = 0;
};
