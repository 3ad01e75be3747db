#pragma once
// The server's voice relay: who hears a voice packet. The server never
// decodes, mixes or stores voice; it only checks a packet's length, finds the
// players standing near the speaker and passes the bytes on unchanged.
//
// Beyond the plain distance test: only players on the speaker's planet hear
// it (every planet shares one set of coordinates, so without this two players
// on two planets would hear each other), and each speaker may send at most
// BYTES_PER_SECOND in at most PACKETS_PER_SECOND packets, so one client cannot
// make the server flood its neighbours, with big packets or with tiny ones.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class VoiceRelay {
public:
    static constexpr double VOICE_RANGE = 40.0;
    static constexpr size_t VOICE_MAX_PACKET = 2000;
    // The codec speaks 8000 bytes a second; half as much again leaves room
    // for a stalled capture catching up.
    static constexpr int64_t BYTES_PER_SECOND = 12000;
    // A talker sends about 17 a second; a stalled capture adds a few pieces.
    static constexpr int64_t PACKETS_PER_SECOND = 40;

    // A player's last reported place; no planet until its first state row.
    struct Place {
        int peer = 0;
        glm::dvec3 pos{0.0};
        std::optional<int64_t> planet;
    };

    // The peers that hear a packet of `bytes` from `sender` at time `now`
    // (seconds), in the order of `roster`; empty when the packet is dropped.
    std::vector<int> route(int sender, size_t bytes, const std::vector<Place>& roster, double now);
    void forget(int peer) { _spent.erase(peer); }

private:
    static constexpr size_t PRUNE_AT = 128;
    struct Spent {
        int64_t second = 0;
        int64_t bytes = 0;
        int64_t packets = 0;
    };
    std::map<int, Spent> _spent;
};
