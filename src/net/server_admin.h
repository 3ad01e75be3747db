#pragma once
// ServerAdmin: the operator's operations on the dedicated server - the wipe
// with its copy of the old world, kick, ban, unban, grants into the
// server-kept kit, the operator's copy of the world file - and the event log
// the admin page shows. Net owns one; the admin page calls it through
// Net::admin(). The steps that reach into the connection records and the
// world tables are the host's (AdminHost), so the operator's code sees only
// what it changes.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>

class Net;

// What the admin's operations ask of the server that owns them; Net
// implements it behind its private side.
class AdminHost {
public:
    virtual ~AdminHost() = default;
    // Out of the roster now, the connection closed after the last word.
    virtual void drop_peer(int peer, const std::string& text) = 0;
    // Every connection closes `seconds` from now, whatever its client does.
    virtual void close_everyone_after(double seconds) = 0;
    // Every table of the world emptied (the players' too unless kept), and
    // the spawn town laid out anew.
    virtual void clear_world(bool keep_players) = 0;
    // Where the server keeps its files (the operator's copies go there).
    virtual std::filesystem::path user_dir() const = 0;
    // Unix seconds by the server's clock (tests pass a fake one).
    virtual double unix_now() const = 0;
};

class ServerAdmin {
public:
    static constexpr int KIT_MAX_STACK = 9999;
    static constexpr const char* NOT_SERVER = "Не сервер";
    static constexpr const char* NO_PLAYER = "Нет такого игрока";
    static constexpr const char* BAD_COUNT = "Неразумное количество";
    // A connected player's bag on the server is replaced by the one its
    // client pushes, so a grant into it would be lost: it is refused.
    static constexpr const char* GRANT_ONLINE = "Игрок сейчас в игре: выдайте, когда он выйдет";
    // A wiped world's players may push their bags this long before they are closed.
    static constexpr double WIPE_LINGER = 2.0;
    static constexpr const char* GRANT_FULL = "В сумке игрока нет места для новой вещи";
    static constexpr const char* WIPE_NO_COPY = "Не удалось снять копию мира: вайп отменён, мир цел";
    static constexpr const char* WIPE_NO_SAVE = "Не удалось записать мир перед вайпом: вайп отменён, мир цел";
    // Entries the event log keeps, the oldest dropped first.
    static constexpr int EVENTS_MAX = 300;

    using Events = std::deque<std::pair<double, std::string>>;

    ServerAdmin(Net& net, AdminHost& host);

    // "" on success, else the reason (nothing was wiped then).
    std::string wipe_world(bool keep_players);
    // False when `id` is no player in the game. The peer leaves the roster at
    // once and its connection closes a moment later whatever its client does.
    bool kick(int id, const std::string& why);
    void ban(int64_t acc, const std::string& why);
    void unban(int64_t acc);
    // "" on success, else the reason.
    std::string grant(int64_t acc, int64_t item, int64_t n);
    // The operator's copy of the world file: "Копия снята" or the reason.
    std::string backup_world();

    // The server's event log, stamped with Unix time: kept for the admin
    // page and printed.
    void log_event(const std::string& text);
    const Events& events() const { return _events; }

private:
    Net& _net;
    AdminHost& _host;
    Events _events;
};
