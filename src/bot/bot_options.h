#pragma once
// What a bot process is told on its command line, read once at start-up: the
// nickname, the server, the role and the switches. Bad input never stops the
// bot except a port that is no port: that run could reach no server at all.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"

struct BotOptions {
    std::string bot_name;
    std::string host;
    int port = 27015;
    std::string role;
    bool offline = false;
    bool female = false;
    bool forum_on = true;
    bool voice_off = false;
    bool defend_only = false;
    std::string quit_file;
    int fps = 30;
    // The talk service's address (--talk=HOST:PORT); empty host: the local default.
    std::string talk_host;
    int talk_port = 0;
    // Not empty when the bot cannot run (the line it logs before exit code 2).
    std::string error;
};

class BotSetup {
public:
    static constexpr int FPS_DEFAULT = 30;
    static constexpr int FPS_MIN = 5;
    static constexpr int FPS_MAX = 60;
    static constexpr std::string_view ROLES[] = {"builder", "warrior", "miner", "farmer",
                                                 "friend",  "explorer", "raider"};
    static constexpr std::string_view NAMES[] = {"Миро",  "Тайга", "Ольха",  "Кремень", "Заря",   "Вереск",
                                                 "Гроза", "Полоз", "Искра",  "Бурав",   "Лада",   "Сокол"};

    // The program's user arguments in order; a later one overrides an
    // earlier one of its kind, unknown ones are ignored. `dev_host` and
    // `release_host` are the network node's two server addresses; `rng`
    // picks a nickname when none is given.
    static BotOptions parse(const std::vector<std::string>& args, std::string_view dev_host,
                            std::string_view release_host, engine::Rng& rng);

    static bool is_role(std::string_view role);
    // "HOST:PORT" (the last ':' splits, so "[::1]:8765" keeps its brackets
    // off); false when the host is empty or the port is no port.
    static bool split_address(std::string_view text, std::string& host, int& port);
    // The role a nickname always gets (a fixed text hash).
    static std::string_view role_of(std::string_view nick);
    // The Russian title of a role; the role itself for anything unknown.
    static std::string_view title(std::string_view role);
    // "bot_<slug>.json" for the development server, else
    // "bot_<slug>@<host>.json" with only A-Z a-z 0-9 . - _ kept from the
    // host (":" becomes "_"), so that no host text can name another folder.
    static std::string account_file_name(std::string_view nick, std::string_view host, std::string_view dev_host);
    // The host as it may appear in a file name.
    static std::string file_safe_host(std::string_view host);
};
