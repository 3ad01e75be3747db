#pragma once
// What the HUD reads of the online layer and asks of it: the figures of the
// status line, the lost link and its reason, and the leaving sequence. The
// Net node implements it; the HUD finds it by name at the tree's root
// ("/root/Net") and shows no status line without one.
#include <cstdint>
#include <string>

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
    // with the new contents (the panel is redrawn then) and, for a take or the
    // part of a put that did not fit, gives the items to the player.
    virtual void ask_chest_open(int /*planet*/, int64_t /*id*/) {}
    virtual void ask_chest_put(int /*planet*/, int64_t /*id*/, int /*item*/, int /*n*/) {}
    virtual void ask_chest_take(int /*planet*/, int64_t /*id*/, int /*item*/, int /*n*/) {}
};
