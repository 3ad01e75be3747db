#pragma once
// PagerClient: a player's side of the pager - the last contact list the
// server sent, every thread as last received or extended, and what came in
// from whom since its thread was picked. Net owns one on every program, asks
// through it and hands it the server's answers; the HUD's pager panel reads
// it through Net's HudNet side.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/remote_calls.h"
#include "engine/scene/signal.h"
#include "net/server_world.h"

class Net;

struct MailContact {
    int64_t acc = 0;
    std::string nick;
    bool online = false;
};

class PagerClient {
public:
    explicit PagerClient(Net& net) : _net(net) {}

    // Requests to the server; nothing goes when this is no client.
    void ask_contacts();
    void ask_mail(int64_t with_acc);
    void ask_mail_send(int64_t to_acc, const std::string& text);

    // The server's answers: contacts_list, mail_thread and mail_in. A row
    // that is no [sender, text, time] is skipped; mail_in gives back its row
    // (none when it was not one), for the notice of its arrival.
    void take_contacts(const engine::NetArgs& a);
    void take_thread(const engine::NetArgs& a);
    std::optional<MailRow> take_in(const engine::NetArgs& a);

    const std::vector<MailContact>& contacts() const { return _contacts; }
    // The thread with an account, empty when none came.
    const std::vector<MailRow>& thread(int64_t with) const;
    int unread(int64_t from) const;
    void clear_unread(int64_t from) { _unread.erase(from); }

    // Any of the above changed.
    engine::Signal<> changed;

private:
    Net& _net;
    std::vector<MailContact> _contacts;
    std::map<int64_t, std::vector<MailRow>> _threads;
    std::map<int64_t, int> _unread;
};
