#pragma once
// The relay of the players' hero skins, a child of Net. For now it only
// keeps the table and the calls Net makes into it; the relay messages are
// declared with the catalogue and get their behaviour with the skin relay.
#include <map>

#include "engine/scene/node.h"

class Net;

class SkinNet final : public engine::Node {
public:
    static constexpr int SKIN_COUNT = 12;

    SkinNet() : engine::Node("SkinNet") {}

    Net* net = nullptr;     // set before the node is added
    std::map<int, int> skins;  // peer id -> skin code
    int my_skin = -1;       // -1: the settings decide

    static int valid(int code) { return code >= 0 && code < SKIN_COUNT ? code : 0; }
    // Without the settings file yet, the settings' default look (0).
    int mine() const { return valid(my_skin >= 0 ? my_skin : 0); }
    int skin_of_peer(int id) const;
    void peer_left(int id);
};
