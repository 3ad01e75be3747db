// Net: the pager - short messages between accounts, kept on the server per
// pair of accounts, and the contact list that shows who is on. The sender of
// every request is the account the server has for that connection.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/scene/scene_tree.h"
#include "net/mail_box.h"
#include "net/net.h"
#include "net/utf8_text.h"
#include "ui/hud.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetValue;

namespace {

NetArray row_value(const MailRow& r) { return {NetValue(r.from), NetValue(r.text), NetValue(r.t)}; }

// The latest MAIL_KEEP rows: a thread the world file brought longer than the
// server keeps is still one bounded answer.
NetArray thread_value(const std::vector<MailRow>* rows) {
    NetArray box;
    if (!rows) return box;
    const size_t from = rows->size() > MailBox::MAIL_KEEP ? rows->size() - MailBox::MAIL_KEEP : 0;
    for (size_t k = from; k < rows->size(); ++k) box.emplace_back(row_value((*rows)[k]));
    return box;
}

// The first characters of a text, never cut inside a character.
std::string head_of(const std::string& text, size_t chars) {
    std::u32string t = Utf8Text::decode(text);
    if (t.size() > chars) t.resize(chars);
    return Utf8Text::encode(t);
}

}  // namespace

std::vector<Net::ContactRow> Net::contacts_for(int64_t me) const {
    std::set<int64_t> online;
    for (const auto& [id, e] : peers)
        if (e.acc > 0) online.insert(e.acc);
    // When `me` last wrote with each account, from its threads' keys.
    std::map<int64_t, double> wrote;
    for (const auto& [key, rows] : world.mail) {
        if (rows.empty()) continue;
        const std::optional<std::pair<int64_t, int64_t>> pair = MailBox::pair_of(key);
        if (!pair || (pair->first != me && pair->second != me)) continue;
        wrote[pair->first == me ? pair->second : pair->first] = rows.back().t;
    }
    struct Ranked {
        ContactRow row;
        double last;  // when last written with, -1 for never
    };
    std::vector<Ranked> all;
    for (const auto& [acc, rec] : world.accounts.records) {
        if (acc == me || world.bans.count(acc)) continue;
        auto w = wrote.find(acc);
        all.push_back({{acc, nick_of(acc), online.count(acc) != 0}, w == wrote.end() ? -1.0 : w->second});
    }
    const auto before = [](const Ranked& a, const Ranked& b) {
        if (a.row.online != b.row.online) return a.row.online;
        if (a.last != b.last) return a.last > b.last;
        if (a.row.nick != b.row.nick) return a.row.nick < b.row.nick;
        return a.row.acc < b.row.acc;
    };
    const size_t n = std::min(all.size(), CONTACTS_PAGE);
    std::partial_sort(all.begin(), all.begin() + long(n), all.end(), before);
    std::vector<ContactRow> out;
    for (size_t k = 0; k < n; ++k) out.push_back(std::move(all[k].row));
    return out;
}

void Net::srv_ask_contacts(const NetArgs&) {
    const int from = sender_id();
    NetArray list;
    for (const ContactRow& c : contacts_for(account_of(from)))
        list.emplace_back(NetArray{NetValue(c.acc), NetValue(c.nick), NetValue(c.online)});
    send(from, "contacts_list", {NetValue(std::move(list))});
}

void Net::srv_ask_mail(const NetArgs& a) {
    const int from = sender_id();
    const int64_t me = account_of(from);
    const int64_t with = a[0].as_int();
    if (me <= 0) return;
    auto it = world.mail.find(MailBox::thread_key(me, with));
    send(from, "mail_thread", {NetValue(with), NetValue(thread_value(it == world.mail.end() ? nullptr : &it->second))});
}

void Net::srv_ask_mail_send(const NetArgs& a) {
    const int from = sender_id();
    const int64_t me = account_of(from);
    const int64_t to = a[0].as_int();
    const std::string text = MailBox::clean(a[1].as_text());
    if (me <= 0 || text.empty() || to == me || !world.accounts.find(to)) return;
    const std::string key = MailBox::thread_key(me, to);
    if (!world.mail.count(key)) {
        // Every thread stays in the world file: an account writing to every
        // other would grow it by one per account. A refused one answers the
        // thread as it is, empty, so the sender sees nothing went.
        if (quotas.full(AccountQuotas::Kind::THREAD, me)) {
            send(from, "mail_thread", {NetValue(to), NetValue(NetArray{})});
            return;
        }
        quotas.add(AccountQuotas::Kind::THREAD, 0, AccountQuotas::thread_id(key), me);
    }
    const MailRow row{me, text, _config.unix_clock()};
    std::vector<MailRow>& thread = world.mail[key];
    MailBox::append(thread, row);
    _save.mark_dirty();
    send(from, "mail_thread", {NetValue(to), NetValue(thread_value(&thread))});
    const std::string who = nick_of(me);
    for (const auto& [id, e] : peers)
        if (e.acc == to) send(id, "mail_in", {NetValue(me), NetValue(who), NetValue(row_value(row))});
}

// ---------------------------------------------------------------- client

void Net::cli_contacts_list(const NetArgs& a) { _pager.take_contacts(a); }

void Net::cli_mail_thread(const NetArgs& a) { _pager.take_thread(a); }

void Net::cli_mail_in(const NetArgs& a) {
    const std::optional<MailRow> row = _pager.take_in(a);
    if (!row) return;
    if (tree() && tree()->current_scene())
        if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD")))
            hud->notify("Пейджер: " + a[1].as_text() + " — " + head_of(row->text, 60));
}

void Net::cli_server_wiped(const NetArgs&) {
    const std::string text = "Мир на сервере начат заново";
    if (tree() && tree()->current_scene())
        if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD"))) hud->notify(text);
    last_reject = text;
    lose_connection(text);
    // Back to the main menu, which shows the word; after this message, not inside it.
    if (tree() && tree()->current_scene())
        if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD")); hud && hud->open_main_menu)
            tree()->call_deferred(hud, [hud] { hud->open_main_menu(); });
}

// ---------------------------------------------------------------- the HUD's view

std::vector<HudNet::PagerContact> Net::pager_contacts() const {
    std::vector<PagerContact> out;
    for (const MailContact& c : _pager.contacts()) out.push_back({c.acc, c.nick, c.online});
    return out;
}

std::vector<HudNet::PagerRow> Net::pager_thread(int64_t with) const {
    std::vector<PagerRow> out;
    for (const MailRow& r : _pager.thread(with)) out.push_back({r.from, r.text, r.t});
    return out;
}
