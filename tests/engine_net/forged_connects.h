#pragma once
// A hostile sender of ENet connect requests that never finish the handshake:
// each request is one datagram from a UDP socket of its own (a new source
// port), sent to 127.0.0.1 only. The sockets stay open and never answer.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

class ForgedConnects {
public:
    explicit ForgedConnects(int port) : _port(port) {}
    ~ForgedConnects() {
        for (int fd : _fds) ::close(fd);
    }
    ForgedConnects(const ForgedConnects&) = delete;
    ForgedConnects& operator=(const ForgedConnects&) = delete;

    // One more request, from `source` (any address of 127.0.0.0/8); false
    // when no socket could be made, bound or sent from.
    bool send_one(uint32_t source = INADDR_LOOPBACK) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        _fds.push_back(fd);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(source);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) return false;
        uint8_t buf[sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect)] = {};
        ENetProtocolHeader header{};
        header.peerID = ENET_HOST_TO_NET_16(uint16_t(int(ENET_PROTOCOL_MAXIMUM_PEER_ID) | int(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME)));
        header.sentTime = ENET_HOST_TO_NET_16(uint16_t(_fds.size()));
        ENetProtocolConnect c{};
        c.header.command = uint8_t(int(ENET_PROTOCOL_COMMAND_CONNECT) | int(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
        c.header.channelID = 0xFF;
        c.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
        c.incomingSessionID = 0xFF;
        c.outgoingSessionID = 0xFF;
        c.mtu = ENET_HOST_TO_NET_32(1392);
        c.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        c.channelCount = ENET_HOST_TO_NET_32(3);
        c.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        c.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        c.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        c.connectID = 0x5EED0000u + uint32_t(_fds.size());
        std::memcpy(buf, &header, sizeof header);
        std::memcpy(buf + sizeof header, &c, sizeof c);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(_port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::sendto(fd, buf, sizeof buf, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) == ssize_t(sizeof buf);
    }
    int sent() const { return int(_fds.size()); }

private:
    int _port;
    std::vector<int> _fds;
};
