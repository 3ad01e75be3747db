// The Net node as the World's online block layer.
#include "net/net.h"

void Net::ask_block(int planet, int face, int i, int j, int y, int blk) {
    send(engine::NetTransport::SERVER_ID, "ask_block",
         {engine::NetValue(planet), engine::NetValue(face), engine::NetValue(i), engine::NetValue(j),
          engine::NetValue(y), engine::NetValue(blk)});
}
