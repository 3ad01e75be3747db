/*
 * Sends a player's pager requests and keeps the answers. A request returns nothing; its result
 * comes later through one of the take methods, which update the stored copy and emit changed.
 * Contact and thread answers replace what was held, while a single incoming message is appended
 * and counted as unread.
 */
#include "net/pager_client.h"

#include "net/net.h"

using engine::NetArray;
using engine::NetValue;

namespace {

// A row as a client reads it: [sender, text, time]; anything else is none.
std::optional<MailRow> row_of(const NetValue& v) {
    const NetArray* a = v.array();
    if (!a || a->size() < 3) return std::nullopt;
    return MailRow{(*a)[0].as_int(), (*a)[1].as_text(), (*a)[2].as_real()};
}

}  // namespace

void PagerClient::ask_contacts() {
    if (_net.mode == Net::Mode::CLIENT) _net.send(engine::NetTransport::SERVER_ID, "ask_contacts", {});
}

void PagerClient::ask_mail(int64_t with_acc) {
    if (_net.mode == Net::Mode::CLIENT) _net.send(engine::NetTransport::SERVER_ID, "ask_mail", {NetValue(with_acc)});
}

void PagerClient::ask_mail_send(int64_t to_acc, const std::string& text) {
    if (_net.mode == Net::Mode::CLIENT)
        _net.send(engine::NetTransport::SERVER_ID, "ask_mail_send", {NetValue(to_acc), NetValue(text)});
}

void PagerClient::take_contacts(const engine::NetArgs& a) {
    // Cleared before the payload is looked at, so an answer that is no array leaves an empty list
    // and still emits changed.
    _contacts.clear();
    if (const NetArray* list = a[0].array())
        for (const NetValue& v : *list) {
            const NetArray* r = v.array();
            if (!r || r->size() < 3) continue;
            _contacts.push_back({(*r)[0].as_int(), (*r)[1].as_text(), (*r)[2].as_bool()});
        }
    changed.emit();
}

void PagerClient::take_thread(const engine::NetArgs& a) {
    // Indexing creates the thread for an account not seen before. The unread count is left alone;
    // clear_unread resets it.
    std::vector<MailRow>& thread = _threads[a[0].as_int()];
    thread.clear();
    if (const NetArray* box = a[1].array())
        for (const NetValue& v : *box)
            if (auto r = row_of(v)) thread.push_back(std::move(*r));
    changed.emit();
}

std::optional<MailRow> PagerClient::take_in(const engine::NetArgs& a) {
    const int64_t from = a[0].as_int();
    // Parsed before either map is touched, so a malformed row adds no empty thread, no unread
    // count and no signal.
    std::optional<MailRow> row = row_of(a[2]);
    if (!row) return std::nullopt;
    _threads[from].push_back(*row);
    ++_unread[from];
    changed.emit();
    return row;
}

const std::vector<MailRow>& PagerClient::thread(int64_t with) const {
    // One shared empty list gives the returned reference something lasting to point at when the
    // account has no thread.
    static const std::vector<MailRow> none;
    auto it = _threads.find(with);
    return it == _threads.end() ? none : it->second;
}

int PagerClient::unread(int64_t from) const {
    auto it = _unread.find(from);
    return it == _unread.end() ? 0 : it->second;
}
