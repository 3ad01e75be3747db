#pragma once
// How many things of each kind one account keeps in the shared world: props,
// lamps, plants, saplings, graves, blocks set where the journal held nothing,
// and mail threads begun. Every one of them stays in the world file, so a
// player placing them without end would grow the file and every save. The
// server asks `full` before it stores a new one and tells the index of every
// one it stores or removes. Props and graves name their account in the file
// and are counted again at load, threads by their first row's sender; lamps,
// plants, saplings and blocks do not, and count from the time the server
// started.
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>

#include "net/server_world.h"

class AccountQuotas {
public:
    enum class Kind { PROP, LAMP, PLANT, GRAVE, SAPLING, BLOCK, THREAD, COUNT };
    struct Row {
        Kind kind;
        int limit;
        std::string_view refusal;  // said to the player, with the limit
    };
    static constexpr Row ROWS[] = {
        {Kind::PROP, 2000, "Слишком много ваших предметов в мире: не больше %d"},
        {Kind::LAMP, 500, "Слишком много ваших фонарей: не больше %d"},
        {Kind::PLANT, 500, "Слишком много ваших посадок: не больше %d"},
        // A refused grave gives its loot back to the player: nothing is lost.
        {Kind::GRAVE, 10, "Слишком много ваших могилок (не больше %d): вещи остались при вас"},
        {Kind::SAPLING, 500, "Слишком много ваших саженцев: не больше %d"},
        // A block set in a cell the journal never held adds a row for good
        // (dug again, the cell stays in the journal as air).
        {Kind::BLOCK, 100000, "Слишком много ваших блоков в мире: не больше %d"},
        {Kind::THREAD, 200, "Слишком много ваших переписок: не больше %d"},
    };
    static_assert(std::size(ROWS) == size_t(Kind::COUNT), "one row per kind, in enum order");
    static const Row& row(Kind kind) { return ROWS[size_t(kind)]; }

    // Account 0 (the town, the wild) is never full.
    bool full(Kind kind, int64_t account) const;
    int count(Kind kind, int64_t account) const;
    void add(Kind kind, int planet, int64_t id, int64_t account);
    void remove(Kind kind, int planet, int64_t id);
    // Props and graves of a loaded world, counted again.
    void rebuild(const ServerWorld& world);
    // The refusal text for a kind.
    static std::string refusal(Kind kind);
    // The id a mail thread is counted under.
    static int64_t thread_id(const std::string& key);

private:
    using Key = std::tuple<int, int, int64_t>;  // kind, planet, id
    std::map<Key, int64_t> _owner;
    std::array<std::map<int64_t, int>, size_t(Kind::COUNT)> _counts;
};
