#pragma once
// NetFigures: on a client, the other players' figures kept in line with the
// roster - one NetAvatar under the World for each peer on the shown planet
// with a fresh state row, hidden while its player is silent, gone when it
// leaves the planet or the game. Net owns one and refreshes it every client
// tick; the game and the bots find a player's figure through it.
#include <map>
#include <memory>

#include "engine/scene/node_ref.h"

class Net;
class NetAvatar;
class SkinDresser;

class NetFigures {
public:
    explicit NetFigures(Net& net);
    ~NetFigures();
    NetFigures(const NetFigures&) = delete;
    NetFigures& operator=(const NetFigures&) = delete;

    // The figure of a peer, null when none is shown.
    NetAvatar* avatar(int peer) const;
    const std::map<int, engine::NodeRef>& all() const { return _shown; }

    // Every peer's figure as the roster has it, for the planet shown here.
    void refresh(int shown_planet);
    // A peer that left: its figure goes at once.
    void forget(int peer);
    void clear();

private:
    Net& _net;
    std::map<int, engine::NodeRef> _shown;
    std::unique_ptr<SkinDresser> _dresser;
};
