#include "houses/house_net.h"

engine::Json HouseNet::save_data() const { return _data; }

void HouseNet::load_data(const engine::Json& section) {
    _data = section.is_object() ? section : engine::Json::object();
}

void HouseNet::server_tick(double /*step_seconds*/) { ++_ticks; }

void HouseNet::peer_left(int /*peer_id*/) {}

void HouseNet::prop_gone(int /*planet*/, int64_t /*prop_id*/) {}
