#pragma once
// Every message of the game protocol on Net, Net/SkinNet and Net/HouseNet, as one table:
// direction, transfer mode, channel, whether the flood limit counts it,
// whether a client holds it back until its World exists, and the argument
// kinds. Both ends declare the whole table, so a handler added later only
// fills in its row's behaviour.
//
// Argument signatures are space-separated kind letters: i int, r real,
// b bool, t text, v vector, q quaternion, a array, d dict, y bytes,
// n int32s; "=x" gives a trailing default (i=0, b=1, v=0 for zero).
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/net/remote_calls.h"

class NetCatalog {
public:
    enum class Dir : uint8_t { ToServer, ToClient };
    struct Row {
        std::string_view path;
        std::string_view name;
        Dir dir;
        engine::TransferMode mode;
        int channel;
        bool limit;     // counted by the flood limit
        bool deferred;  // held back on a client until its World exists
        std::string_view args;
    };

    static constexpr std::string_view NET = "Net";
    static constexpr std::string_view SKIN_NET = "Net/SkinNet";
    static constexpr size_t NET_MESSAGES = 112;
    static constexpr size_t SKIN_MESSAGES = 3;
    static constexpr std::string_view HOUSE_NET = "Net/HouseNet";
    static constexpr size_t HOUSE_MESSAGES = 17;

    static const Row* rows();
    static size_t size();
    static const Row* find(std::string_view path, std::string_view name);
    // The declaration the remote-call layer takes for a row.
    static engine::RemoteMethod method_of(const Row& row);
    // Declares every row; false when any declaration failed.
    static bool declare_all(engine::RemoteCalls& calls);
};
