#pragma once
// What the online play screens need of the network layer: its default
// address, the account and its recovery code, joining and leaving, and the
// two answers of an attempt. The Net node implements it; tests give a fake.
#include <cstdint>
#include <string>

#include "engine/scene/signal.h"

class OnlineService {
public:
    virtual ~OnlineService() = default;
    virtual std::string online_host() const = 0;
    virtual int online_port() const = 0;
    virtual void reload_account() = 0;
    virtual int64_t account_number() const = 0;
    virtual std::string account_code() const = 0;
    // "" on success, else the reason ("Код пустой", ...).
    virtual std::string apply_code(const std::string& code) = 0;
    // False when no client could be set up (it has reported the failure).
    virtual bool start_join(const std::string& ip, int port, const std::string& nick) = 0;
    virtual void stop_join() = 0;
    // The server made a new account for this device in this connection.
    virtual bool made_fresh_account() const = 0;
    virtual engine::Signal<>& joined() = 0;
    virtual engine::Signal<std::string>& join_failed() = 0;
};
