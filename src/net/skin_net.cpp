#include "net/skin_net.h"

int SkinNet::skin_of_peer(int id) const {
    auto it = skins.find(id);
    return it == skins.end() ? -1 : it->second;
}

void SkinNet::peer_left(int id) { skins.erase(id); }
