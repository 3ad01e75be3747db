// The Net node as the World's online block layer.
#include "net/net.h"

void Net::ask_block(int planet, int face, int i, int j, int y, int blk) {
    send(engine::NetTransport::SERVER_ID, "ask_block",
         {engine::NetValue(planet), engine::NetValue(face), engine::NetValue(i), engine::NetValue(j),
          engine::NetValue(y), engine::NetValue(blk)});
}

int64_t Net::new_prop_id() {
    _prop_counter = _prop_counter % 999999 + 1;
    return int64_t(_rpc.local_id()) * 1000000 + _prop_counter;
}

void Net::ask_server(std::string_view name, engine::NetArgs args) {
    send(engine::NetTransport::SERVER_ID, name, std::move(args));
}
