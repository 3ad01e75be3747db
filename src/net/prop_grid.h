#pragma once
// The server's props indexed by 64 m chunk of each planet's space, for the
// join stream: a player's ring of chunks names the few props that can lie
// within reach of it, so a drip never walks the whole prop table nor reads a
// row's JSON. Each row's position is read once, when it is filed.
//
// Every filed prop gets a sequence number that only grows: a peer's stream
// owes it exactly the props numbered below the count at its start, so the
// peers share this one index instead of each copying the prop list.
// The server's block judge asks it which props stand by a cell.
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "net/stored_prop.h"

class PropGrid {
public:
    static constexpr double CHUNK = 64.0;  // metres, a chunk's side

    struct Entry {
        int64_t id = 0;
        uint64_t seq = 0;
        glm::dvec3 pos{0.0};
    };
    // A filed prop: where its entry lives and what it is.
    struct Filed {
        uint64_t seq = 0;
        bool safe = false;
        bool placed = false;  // has a position, so the drip can stream it
        glm::dvec3 pos{0.0};
    };
    using Table = std::map<int, StoredProps>;

    // The row's position, when its fields 1..3 are numbers.
    static std::optional<glm::dvec3> position(const engine::Json& row);
    static bool is_safe(const engine::Json& row);
    static glm::ivec3 chunk_of(const glm::dvec3& p);
    static uint64_t key(int planet, const glm::ivec3& chunk);

    // Brings the index to the table: props filed as they stand keep their
    // numbers, new or changed ones get fresh numbers, and the vanished or
    // changed ones' old filings are returned.
    std::vector<std::pair<int, Filed>> sync(const Table& table);
    void put(int planet, int64_t id, const engine::Json& row);
    // The filed prop removed, if it was filed.
    std::optional<Filed> gone(int planet, int64_t id);

    uint64_t next_seq() const { return _next; }
    size_t size() const { return _filed.size(); }
    // Streamable props (placed, not safes) of a planet, and its safes in id order.
    size_t streamed(int planet) const;
    std::vector<int64_t> safes(int planet) const;
    const std::vector<Entry>* chunk(uint64_t key) const;
    // The filed props of a planet, safes too, whose positions lie within
    // `reach` of a point: the chunks that reach overlaps, not the table.
    std::vector<int64_t> near(int planet, const glm::dvec3& p, double reach) const;

private:
    std::map<std::pair<int, int64_t>, Filed> _filed;
    std::unordered_map<uint64_t, std::vector<Entry>> _chunks;  // in filing order
    std::map<int, std::map<int64_t, uint64_t>> _safes;          // planet -> id -> seq
    std::map<int, size_t> _streamed;
    std::map<std::pair<int, int64_t>, uint64_t> _chunk_of;  // placed props' chunk keys
    uint64_t _next = 0;
};
