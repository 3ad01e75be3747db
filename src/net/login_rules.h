#pragma once
// Who may enter the server: the protocol check, bans, nicknames held by other
// accounts, and whether the login proves an existing account or makes a new
// one. Pure: the caller sends the answers and changes the tables.
#include <cstdint>
#include <map>
#include <string>

#include "net/server_accounts.h"

class LoginRules {
public:
    static constexpr int PROTOCOL = 3;

    struct Request {
        std::string who;  // already cleaned (Nicknames::clean)
        int64_t acc = 0;
        std::string key;
        int proto = 1;  // a client that never said z1_version speaks protocol 1
    };
    enum class Verdict { Rejected, NewAccount, Known };
    struct Decision {
        Verdict verdict = Verdict::Rejected;
        std::string reject_text;  // for `rejected`, shown to the player
        std::string event_text;   // for the server's event log
    };

    static Decision decide(const Request& req, const ServerAccounts& accounts,
                           const std::map<int64_t, std::string>& bans);
};
