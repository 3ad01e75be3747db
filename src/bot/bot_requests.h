#pragma once
// BotRequests: the bot's side of players' requests. It keeps the relations,
// decides whether a request is meant for this bot and how to answer it, and
// carries an accepted request out as the request rung of the bot's ladder:
// follow, come, stay, go away, show the house, store, take gifts, hand items
// over, gather for the asker, or first wait for a price (a deal). Everything
// reads the bot's hero and the roster through the Bot; nothing here holds
// a world of its own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_command.h"
#include "bot/bot_peer.h"
#include "bot/bot_relations.h"
#include "bot/cmd_decision.h"
#include "engine/scene/node_ref.h"
#include "world/item_ids.h"

class Bot;
class BotVoice;
class DropItem;

class BotRequests {
public:
    static constexpr double CMD_TIME = 600.0;
    static constexpr double FLEE_TIME = 30.0;
    static constexpr double LOST_WAIT = 30.0;
    static constexpr double TAKE_WAIT = 40.0;
    static constexpr double DEAL_TIME = 120.0;
    static constexpr double WORK_TIME = 480.0;
    static constexpr double AWAY = 30.0;
    static constexpr double AWAY_WALK = 40.0;
    static constexpr double HEAR_RANGE = 15.0;
    static constexpr double ENGAGE_RANGE = 10.0;
    static constexpr double NEARER_BY = 0.5;
    static constexpr double COME_HOLD = 30.0;
    static constexpr double HOME_NEAR = 5.0;
    static constexpr double HOME_WALK = 300.0;

    // The request being carried out.
    struct Request {
        std::string kind;
        int peer = -1;
        std::string nick;
        double t0 = 0.0, until = 0.0;
        ItemId item = -1;
        int count = 0;
        int base = 0;
        std::optional<glm::dvec3> dest;
        std::optional<int> bag0;
    };
    // A priced request waiting for its price.
    struct Deal {
        int peer = -1;
        std::string nick;
        BotCommand c;
        CmdDecision d;
        ItemId item = -1;
        int count = 0;
        int base = 0;
        double until = 0.0;
    };

    explicit BotRequests(Bot& bot);

    BotRelations& relations();
    void rel_add(const std::string& nick, double delta, std::string_view why) { relations().add(nick, delta, why); }

    // Who a request is for, and who is talking to this bot.
    bool cmd_for_me(int peer, const BotCommand& c);
    bool nearest_bot_to(int peer);
    bool is_engaged(int peer);

    CmdDecision cmd_decide(int peer, const std::string& nick, const BotCommand& c);
    void cmd_apply(int peer, const std::string& nick, const BotCommand& c, const CmdDecision& d);

    // The request rung: true when it set the bot's state.
    bool step();
    // The state "follow".
    void do_follow(double delta);
    // While the voice holds a player within 14 m who is not the asker of
    // the request, the bot stands and faces that player instead of thinking.
    bool face_hold(double delta);
    // A player's blow or shot as the server reported it (the attacker's
    // nickname): the relation takes the hit and the bot says something.
    void on_hurt(const std::string& nick);
    // Death clears the request and the deal.
    void clear();

    int spare(ItemId item);
    int bag_total() const;
    int food_points() const;
    int food_keep() const;
    CmdFacts facts(int peer, const BotCommand& c);
    std::optional<CmdTarget> target_of(int peer, const BotCommand& c);
    // Drops the bot made itself: never picked up again.
    bool own_drop(const engine::Node* drop) const;
    void give_to(ItemId item, int n);

    const std::optional<Request>& current() const { return _cmd; }
    const std::optional<Deal>& deal() const { return _deal; }

    // Set by the bot at start-up: its voice (may stay null, then nothing is
    // said and no hold is kept).
    BotVoice* voice = nullptr;

private:
    std::optional<BotPeer> peer_entry(int peer) const;
    void end(const std::string& text);
    bool deal_step();
    bool work(const std::string& kind);
    bool deliver(ItemId item, int n);
    bool home_step(const Request& r, bool asker_here);
    bool walk_to(const glm::dvec3& pos, double near, const std::string& after = "");
    void rest();
    DropItem* nearest_drop(const glm::dvec3& at, double r) const;
    bool collect(DropItem& drop);

    Bot& _bot;
    std::optional<BotRelations> _rel;
    std::optional<Request> _cmd;
    std::optional<Deal> _deal;
    double _lost_t = 0.0;
    std::vector<engine::NodeRef> _own_drops;
};
