// Net: the operator's operations on the dedicated server - the wipe with its
// copy of the old world, kick, ban, unban, grants into the server-kept kit
// and the operator's copy of the world file. The admin page calls them.
#include <ctime>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "items/item_catalogue.h"
#include "net/join_stream.h"
#include "net/kit_ledger.h"
#include "net/mob_net.h"
#include "net/net.h"
#include "net/server_ships.h"
#include "net/utf8_text.h"
#include "net/world_copy.h"

using engine::NetValue;
using engine::strf;

namespace {

std::string for_log(const std::string& text) { return Utf8Text::escape_controls(text); }

}  // namespace

std::filesystem::path Net::user_dir() const {
    return _config.user_dir.empty() ? engine::user_data_dir() : _config.user_dir;
}

int Net::peer_of_account(int64_t acc) const {
    if (acc <= 0) return 0;
    for (const auto& [id, e] : peers)
        if (e.acc == acc) return id;
    return 0;
}

void Net::_drop_peer(int id, const std::string& text) {
    send(id, "rejected", {NetValue(text)});
    // Out of the roster at once, so the server serves it nothing more; the
    // connection itself closes once the refusal has gone out.
    on_peer_disconnected(id);
    _close_at[id] = now() + REJECT_LINGER;
}

bool Net::kick(int id, const std::string& why) {
    if (!is_server()) return false;
    auto it = peers.find(id);
    if (it == peers.end()) return false;
    log_event(strf("выгнан %s: %s", for_log(it->second.nick).c_str(), for_log(why).c_str()));
    _drop_peer(id, "Вас отключил администратор: " + why);
    return true;
}

void Net::ban(int64_t acc, const std::string& why) {
    if (!is_server() || acc <= 0) return;
    world.bans[acc] = why;
    _save.mark_dirty();
    log_event(strf("забанен %s (номер %lld): %s", for_log(nick_of(acc)).c_str(), (long long)acc, for_log(why).c_str()));
    std::vector<int> theirs;
    for (const auto& [id, e] : peers)
        if (e.acc == acc) theirs.push_back(id);
    for (int id : theirs) _drop_peer(id, "Вход закрыт: " + why);
}

void Net::unban(int64_t acc) {
    if (!is_server()) return;
    world.bans.erase(acc);
    _save.mark_dirty();
    log_event(strf("разбанен %s (номер %lld)", for_log(nick_of(acc)).c_str(), (long long)acc));
}

std::string Net::grant(int64_t acc, int64_t item, int64_t n) {
    engine::Json* rec = is_server() && acc > 0 ? world.accounts.find(acc) : nullptr;
    if (!rec || !rec->is_object()) return NO_PLAYER;
    if (n <= 0 || n > KIT_MAX_STACK) return BAD_COUNT;
    if (peer_of_account(acc) != 0) return GRANT_ONLINE;
    const int64_t before = KitLedger::held(*rec, item);
    KitLedger::grant(*rec, item, n);
    // A bag that holds every kind it may takes no new one: said, not lost.
    if (KitLedger::held(*rec, item) == before && before < KIT_MAX_STACK) return GRANT_FULL;
    _save.mark_dirty();
    log_event(strf("выдано %s: %s x%lld", for_log(nick_of(acc)).c_str(),
                   std::string(ItemCatalogue::name_of(ItemId(item))).c_str(), (long long)n));
    return "";
}

std::string Net::backup_world() {
    const std::filesystem::path to = WorldCopy::backup_path(user_dir(), WorldCopy::stamp(std::time(nullptr)));
    switch (WorldCopy::copy(world_file, to)) {
    case WorldCopy::Result::NO_SOURCE:
        return "Файл мира не найден";
    case WorldCopy::Result::WRITE_FAILED:
        return "Не удалось записать копию";
    case WorldCopy::Result::COPIED:
        break;
    }
    return "Копия снята";
}

void Net::_clear_world_tables(bool keep_players) {
    world.edits.clear();
    world.props.clear();
    world.bio.clear();
    world.pstate.clear();
    world.plants.clear();
    world.saplings.clear();
    sap_grower.clear();
    world.corpses.clear();
    world_drops.clear();
    world_crashes.clear();
    world.lamps.clear();
    world.cracked.clear();
    _mobs->clear();
    if (_ships) _ships->clear();
    _ship_step.clear();
    _ship_t.clear();
    if (!keep_players) {
        world.accounts = ServerAccounts{};
        world.mail.clear();
    }
    claims.rebuild(world.props);
    quotas.rebuild(world);
    if (_join) _join->props_reloaded();
}

std::string Net::wipe_world(bool keep_players) {
    if (!is_server()) return NOT_SERVER;
    // The copy is of the world as it stands, not of the last periodic save.
    _save.collect_save(true);
    if (_save.dirty() && !_save.save_world()) return WIPE_NO_SAVE;
    std::error_code ec;
    if (std::filesystem::exists(world_file, ec)) {
        const std::filesystem::path copy =
            WorldCopy::wipe_copy_path(world_file, WorldCopy::stamp(std::time(nullptr)));
        // Without its copy the old world would be gone for good.
        if (WorldCopy::copy(world_file, copy) != WorldCopy::Result::COPIED) return WIPE_NO_COPY;
    }
    const size_t edits = world.edit_count();
    _clear_world_tables(keep_players);
    // The spawn town went with the other props: it is laid out anew.
    town_version = 0;
    seed_town();
    _save.mark_dirty();
    _save.save_world();
    // Every player leaves the wiped world: its client pushes its bag and goes
    // on the word, and whatever it does the connection closes a moment later.
    send(0, "server_wiped", {});
    for (const auto& [id, e] : peers) _close_at[id] = now() + WIPE_LINGER;
    engine::log_info(strf("[net] мир стёрт: было правок %zu, игроки %s", edits, keep_players ? "сохранены" : "стёрты"));
    return "";
}
