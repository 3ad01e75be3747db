// The Net node as the World's online block layer.
#include "net/net.h"

void Net::ask_block(int planet, int face, int i, int j, int y, int blk) {
    send(engine::NetTransport::SERVER_ID, "ask_block",
         {engine::NetValue(planet), engine::NetValue(face), engine::NetValue(i), engine::NetValue(j),
          engine::NetValue(y), engine::NetValue(blk)});
}

int64_t Net::new_prop_id() {
    // Runs from 1 to 999999 and then back to 1, staying below the multiplier so peers' ranges
    // never overlap: peer 7 with counter 42 gives 7000042.
    _prop_counter = _prop_counter % 999999 + 1;
    return int64_t(_rpc.local_id()) * 1000000 + _prop_counter;
}

void Net::ask_server(std::string_view name, engine::NetArgs args) {
    if ((name == "ask_plant" || name == "ask_sapling") && args.size() > 1) {
        // Entries older than 30 seconds are cleared on each such ask. This must precede the send,
        // which moves `args` away.
        for (auto it = _fresh_asks.begin(); it != _fresh_asks.end();)
            it = now() - it->second > 30.0 ? _fresh_asks.erase(it) : std::next(it);
        _fresh_asks[args[1].as_int()] = now();
    }
    send(engine::NetTransport::SERVER_ID, name, std::move(args));
}
