/*
 * Carries out the operator's commands on the running server, changing its tables directly and
 * leaving dropped connections and the clearing of the world to the host. Bans and grants only mark
 * the save dirty, while a wipe writes the world file itself. Grants and wipes answer with an empty
 * string on success, the backup with text either way.
 */
#include "net/server_admin.h"

#include <ctime>

#include "engine/core/log.h"
#include "items/item_catalogue.h"
#include "net/kit_ledger.h"
#include "net/net.h"
#include "net/utf8_text.h"
#include "net/world_copy.h"

using engine::strf;

namespace {

// Control characters in a nickname or a reason could break up a log line. log_event keeps and
// prints its text as given, so callers pass such text through here first.
std::string for_log(const std::string& text) { return Utf8Text::escape_controls(text); }

}  // namespace

ServerAdmin::ServerAdmin(Net& net, AdminHost& host) : _net(net), _host(host) {}

void ServerAdmin::log_event(const std::string& text) {
    _events.emplace_back(_host.unix_now(), text);
    while (_events.size() > size_t(EVENTS_MAX)) _events.pop_front();
    engine::log_info("[net] " + text);
}

bool ServerAdmin::kick(int id, const std::string& why) {
    if (!_net.is_server()) return false;
    auto it = _net.peers.find(id);
    if (it == _net.peers.end()) return false;
    // Logged before the drop, which takes the peer out of the roster and would leave `it` pointing
    // at nothing.
    log_event(strf("выгнан %s: %s", for_log(it->second.nick).c_str(), for_log(why).c_str()));
    _host.drop_peer(id, "Вас отключил администратор: " + why);
    return true;
}

void ServerAdmin::ban(int64_t acc, const std::string& why) {
    if (!_net.is_server() || acc <= 0) return;
    // The account need not be connected, and a second ban replaces the earlier reason.
    _net.world.bans[acc] = why;
    _net.save().mark_dirty();
    log_event(strf("забанен %s (номер %lld): %s", for_log(_net.nick_of(acc)).c_str(), (long long)acc,
                   for_log(why).c_str()));
    // The ids are gathered first because drop_peer takes entries out of the roster, which must not
    // happen while the loop walks it.
    std::vector<int> theirs;
    for (const auto& [id, e] : _net.peers)
        if (e.acc == acc) theirs.push_back(id);
    for (int id : theirs) _host.drop_peer(id, "Вход закрыт: " + why);
}

void ServerAdmin::unban(int64_t acc) {
    if (!_net.is_server()) return;
    _net.world.bans.erase(acc);
    _net.save().mark_dirty();
    log_event(strf("разбанен %s (номер %lld)", for_log(_net.nick_of(acc)).c_str(), (long long)acc));
}

std::string ServerAdmin::grant(int64_t acc, int64_t item, int64_t n) {
    engine::Json* rec = _net.is_server() && acc > 0 ? _net.world.accounts.find(acc) : nullptr;
    if (!rec || !rec->is_object()) return NO_PLAYER;
    if (n <= 0 || n > KIT_MAX_STACK) return BAD_COUNT;
    if (_net.peer_of_account(acc) != 0) return GRANT_ONLINE;
    // Read before the grant so that its effect can be told: 0 held before and still 0 after
    // granting 5 means the bag had no room.
    const int64_t before = KitLedger::held(*rec, item);
    KitLedger::grant(*rec, item, n);
    // A bag that holds every kind it may takes no new one: said, not lost.
    if (KitLedger::held(*rec, item) == before && before < KIT_MAX_STACK) return GRANT_FULL;
    _net.save().mark_dirty();
    log_event(strf("выдано %s: %s x%lld", for_log(_net.nick_of(acc)).c_str(),
                   std::string(ItemCatalogue::name_of(ItemId(item))).c_str(), (long long)n));
    return "";
}

std::string ServerAdmin::backup_world() {
    // Copies the file as it was last written: unlike a wipe, nothing is saved first, so changes
    // still only in memory are not in the copy.
    const std::filesystem::path to =
        WorldCopy::backup_path(_host.user_dir(), WorldCopy::stamp(std::time(nullptr)));
    switch (WorldCopy::copy(_net.world_file, to)) {
    case WorldCopy::Result::NO_SOURCE:
        return "Файл мира не найден";
    case WorldCopy::Result::WRITE_FAILED:
        return "Не удалось записать копию";
    case WorldCopy::Result::COPIED:
        break;
    }
    return "Копия снята";
}

std::string ServerAdmin::wipe_world(bool keep_players) {
    if (!_net.is_server()) return NOT_SERVER;
    ServerSave& save = _net.save();
    // The copy is of the world as it stands, not of the last periodic save.
    save.collect_save(true);
    // The returns from here down to clear_world come before anything is emptied, so a failed save
    // or copy leaves the world's tables as they were.
    if (save.dirty() && !save.save_world()) return WIPE_NO_SAVE;
    std::error_code ec;
    if (std::filesystem::exists(_net.world_file, ec)) {
        const std::filesystem::path copy =
            WorldCopy::wipe_copy_path(_net.world_file, WorldCopy::stamp(std::time(nullptr)));
        // Without its copy the old world would be gone for good.
        if (WorldCopy::copy(_net.world_file, copy) != WorldCopy::Result::COPIED) return WIPE_NO_COPY;
    }
    // Counted now, since after clear_world the old number could no longer be had for the log.
    const size_t edits = _net.world.edit_count();
    _host.clear_world(keep_players);
    // Written at once rather than left to a later save, so that a restart soon after does not load
    // the old world again.
    save.mark_dirty();
    save.save_world();
    // Every player leaves the wiped world: its client pushes its bag and goes
    // on the word, and whatever it does the connection closes a moment later.
    _net.send(0, "server_wiped", {});
    _host.close_everyone_after(WIPE_LINGER);
    engine::log_info(
        strf("[net] мир стёрт: было правок %zu, игроки %s", edits, keep_players ? "сохранены" : "стёрты"));
    return "";
}
