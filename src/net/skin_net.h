#pragma once
// The relay of the players' hero looks, a child of Net named "SkinNet" on
// clients and on the dedicated server alike. Each client announces its own
// skin code on connecting and whenever it changes; the server keeps every
// peer's code, hands a newcomer everyone's at once and passes each
// announcement on; a client keeps the others' codes for their figures.
#include <functional>
#include <map>

#include "engine/net/net_value.h"
#include "engine/scene/node.h"

class Net;

class SkinNet final : public engine::Node {
public:
    static constexpr int SKIN_COUNT = 12;

    SkinNet() : engine::Node("SkinNet") {}

    Net* net = nullptr;         // set before the node is added
    std::map<int, int> skins;   // peer id -> skin code
    int my_skin = -1;           // -1: the settings decide
    // The setting "skin" (0 without a settings file).
    std::function<int()> setting_skin;

    static int valid(int code) { return code >= 0 && code < SKIN_COUNT ? code : 0; }
    int mine() const;
    int skin_of_peer(int id) const;
    // Announces mine() to the server; only while connected as a client.
    void send_mine();
    void peer_left(int id);
    void clear() { skins.clear(); }
    bool announced(int id) const { return _ok.count(id) != 0; }

protected:
    void _enter_tree() override;

private:
    void srv_ask_skin(const engine::NetArgs& a);
    void cli_skin_all(const engine::NetArgs& a);
    void cli_skin_of(const engine::NetArgs& a);
    bool _wired = false;
    std::map<int, bool> _ok;  // server: peers that announced at least once
};
