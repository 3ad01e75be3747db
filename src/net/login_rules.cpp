/*
 * Turns one login request into a verdict with texts for the player and the event log. Protocol,
 * ban and nickname are checked in that order, and the first refusal returns at once.
 */
#include "net/login_rules.h"

#include "engine/core/log.h"
#include "net/nicknames.h"
#include "net/utf8_text.h"

LoginRules::Decision LoginRules::decide(const Request& req, const ServerAccounts& accounts,
                                        const std::map<int64_t, std::string>& bans) {
    using engine::strf;
    // The verdict starts as Rejected, so the early returns below fill in just the texts.
    Decision d;
    // Log lines carry player text: never let it break the line.
    const std::string who_log = Utf8Text::escape_controls(req.who);
    // The protocol must match exactly: with PROTOCOL at 3, a client speaking 2 is told to update
    // and one speaking 4 to wait for the server.
    if (req.proto < PROTOCOL) {
        d.reject_text = "Ваша версия игры устарела. Обновите Lumivarden и заходите снова";
        d.event_text = strf("отказ во входе %s: старая версия (протокол %d, нужен %d)", who_log.c_str(), req.proto,
                            PROTOCOL);
        return d;
    }
    if (req.proto > PROTOCOL) {
        d.reject_text = "Сервер обновляется. Зайдите через несколько минут";
        d.event_text = strf("отказ во входе %s: версия новее сервера (протокол %d, у сервера %d)", who_log.c_str(),
                            req.proto, PROTOCOL);
        return d;
    }
    // A ban binds the account: only a login that proves it is refused.
    const bool proven = req.acc > 0 && accounts.key_matches(req.acc, req.key);
    if (proven) {
        if (auto ban = bans.find(req.acc); ban != bans.end()) {
            d.reject_text = "Вход закрыт: " + ban->second;
            d.event_text = strf("отказ во входе %s (номер %lld): бан", who_log.c_str(), (long long)req.acc);
            return d;
        }
    }
    // Zero means that nobody holds the name.
    const int64_t holder = accounts.owner_of(req.who);
    if (holder != 0) {
        // A proven account also passes when another number holds the name, provided its own
        // recorded nick gives the same key.
        const bool own = proven && (holder == req.acc ||
                                    Nicknames::key(accounts.nick_of(req.acc)) == Nicknames::key(req.who));
        if (!own) {
            d.reject_text = strf("Имя «%s» уже занято другим игроком - выберите другое", req.who.c_str());
            d.event_text = strf("отказ во входе %s: имя занято (номер %lld)", who_log.c_str(), (long long)holder);
            return d;
        }
    }
    // A wrong key is no refusal in itself: with a free name the login goes on as a new account.
    d.verdict = proven ? Verdict::Known : Verdict::NewAccount;
    return d;
}
