#pragma once
// DigJudge: whether a dig a peer asks for is one a stock client could have
// made. The block the server's own view holds at the cell comes out only
// with a tool of its kind that the server's copy of the bag holds (or could
// may have made since its last kit: Net buys it through the ledger), and no sooner after that account's previous
// dig than the shared dig rule (ToolRules::dig_seconds) allows with the
// fastest such tool. The request's word on what stands there or what is in
// the hand counts for nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/files/json_file.h"

class DigJudge {
public:
    // Of the rule's time a dig must take: the network bunches messages, and
    // a stock client's digs must never be refused for it.
    static constexpr double PACE_SHARE = 0.8;
    // Seconds of unspent digging time an account keeps (a dig that takes
    // longer may still bank its own time): a short burst after a pause, and
    // no more.
    static constexpr double BANK_MAX = 1.0;
    static constexpr const char* TEXT_UNBREAKABLE = "Этот блок не сломать";
    static constexpr const char* TEXT_TOO_FAST = "Слишком быстро";

    // Judges a dig of `block` (the view's block) with `tool` (-1 for the
    // hand) by account `acc` at server time `now_seconds`. Empty when the dig
    // stands (its time is then spent), else the reason to show.
    std::string judge(int64_t acc, int block, int tool, double now_seconds);
    // Whether such a dig would stand, spending nothing, with the time since
    // the account's last dig covering it on its own: a burst out of the bank
    // shows no tool, a steady pace does. A tool the copy lacks is bought only
    // on this word.
    bool in_pace(int64_t acc, int block, int tool, double now_seconds) const;

    // The fastest tool for the block that the kit copy holds, else -1.
    static int fastest_held(const engine::Json& account, int block);
    // The tools that fit the block's kind, the fastest first: what a player
    // may have made since its last kit, when the copy holds none.
    static std::vector<int> fitting_tools(int block);

private:
    struct Pace {
        double bank = BANK_MAX;
        double t = 0.0;
    };
    // The time the account has banked by `now` for a dig that costs `cost`.
    static double _bank_at(const Pace* p, double cost, double now);
    std::unordered_map<int64_t, Pace> _pace;  // account -> its digging time
};
