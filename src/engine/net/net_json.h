#pragma once
// Remote-call values to JSON documents and back, for what the server keeps
// in files (kits, rows). Dictionary keys become text, as JSON requires;
// vectors and quaternions become arrays of numbers ([x, y, z], [x, y, z, w]).
#include "engine/files/json_file.h"
#include "engine/net/net_value.h"

namespace engine {

Json net_to_json(const NetValue& value);
// Objects become dictionaries with text keys; integral numbers become ints.
NetValue net_from_json(const Json& doc);

}  // namespace engine
