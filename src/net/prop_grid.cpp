/*
 * Files props under packed planet-and-chunk keys and answers nearness queries from those chunks.
 * put and gone keep the maps in step: a safe is listed by planet, a placed prop goes into its
 * chunk, the reverse key and the planet's count, and a prop with neither trait is only filed. sync
 * brings all of it in line with the prop table by sending each change through those two.
 */
#include "net/prop_grid.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "world/item_ids.h"

std::optional<glm::dvec3> PropGrid::position(const engine::Json& row) {
    if (!row.is_array() || row.size() < 4) return std::nullopt;
    for (size_t k = 1; k < 4; ++k)
        if (!row[k].is_number()) return std::nullopt;
    const glm::dvec3 p(row[1].get<double>(), row[2].get<double>(), row[3].get<double>());
    // NaN never equals itself, so sync would refile such a prop on every call; a non-finite
    // position counts as none.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    return p;
}

bool PropGrid::is_safe(const engine::Json& row) {
    return row.is_array() && !row.empty() && row[0].is_number() && row[0].get<int64_t>() == int64_t(ItemIds::SAFE);
}

// floor keeps chunks equally wide across zero: 70 m falls in chunk 1 and -10 m in chunk -1, where
// truncation would give 0. The clamp comes before the cast because converting an out-of-range
// double to int is undefined.
glm::ivec3 PropGrid::chunk_of(const glm::dvec3& p) {
    // Far outside any planet every point shares the edge chunk: such a prop
    // is still filed, and the distance test keeps it out of reach.
    auto c = [](double v) { return int(std::clamp(std::floor(v / CHUNK), -500000.0, 500000.0)); };
    return {c(p.x), c(p.y), c(p.z)};
}

uint64_t PropGrid::key(int planet, const glm::ivec3& chunk) {
    // 20 bits an axis (chunk_of keeps them within +-500000), 3 for the planet.
    auto part = [](int v) { return uint64_t(int64_t(v) + (int64_t(1) << 19)) & 0xFFFFF; };
    // The offset of 524288 makes each part positive: -500000 becomes 24288 and 500000 becomes
    // 1024288, both within 20 bits. Planets must lie in 0 to 7 to get distinct keys.
    return uint64_t(planet & 7) << 60 | part(chunk.x) << 40 | part(chunk.y) << 20 | part(chunk.z);
}

std::vector<std::pair<int, PropGrid::Filed>> PropGrid::sync(const Table& table) {
    std::vector<std::pair<int, Filed>> lost;
    for (auto it = _filed.begin(); it != _filed.end();) {
        const auto [planet, id] = it->first;
        auto pt = table.find(planet);
        const engine::Json* row = nullptr;
        if (pt != table.end())
            if (auto r = pt->second.find(id); r != pt->second.end()) row = &r->second.json();
        // Only the safe flag and the position are compared; a row changed in other fields keeps
        // its number.
        bool same = row != nullptr && is_safe(*row) == it->second.safe;
        if (same) {
            const std::optional<glm::dvec3> p = position(*row);
            same = p.has_value() == it->second.placed && (!p || *p == it->second.pos);
        }
        if (!same) {
            const int pl = planet;
            const int64_t pid = id;
            // Step on first: gone erases this filing, and a map iterator stays valid only while
            // its own element does.
            ++it;
            if (std::optional<Filed> f = gone(pl, pid)) lost.push_back({pl, *f});
        } else {
            ++it;
        }
    }
    // Changed props were unfiled above, so this pass files them together with the new ones, under
    // fresh numbers.
    for (const auto& [planet, rows] : table)
        for (const auto& [id, row] : rows)
            if (!_filed.count({planet, id})) put(planet, id, row);
    return lost;
}

void PropGrid::put(int planet, int64_t id, const engine::Json& row) {
    // The old filing goes first, or a moved prop would stay listed in its former chunk as well.
    if (_filed.count({planet, id})) gone(planet, id);
    Filed f;
    f.seq = _next++;
    f.safe = is_safe(row);
    const std::optional<glm::dvec3> p = position(row);
    f.placed = p.has_value();
    if (p) f.pos = *p;
    _filed[{planet, id}] = f;
    if (f.safe) {
        _safes[planet][id] = f.seq;
    } else if (f.placed) {
        const uint64_t k = key(planet, chunk_of(*p));
        _chunks[k].push_back({id, f.seq, *p});
        _chunk_of[{planet, id}] = k;
        ++_streamed[planet];
    }
}

std::optional<PropGrid::Filed> PropGrid::gone(int planet, int64_t id) {
    auto it = _filed.find({planet, id});
    if (it == _filed.end()) return std::nullopt;
    const Filed f = it->second;
    _filed.erase(it);
    if (f.safe) {
        auto s = _safes.find(planet);
        if (s != _safes.end()) {
            s->second.erase(id);
            if (s->second.empty()) _safes.erase(s);
        }
    } else if (auto c = _chunk_of.find({planet, id}); c != _chunk_of.end()) {
        auto ch = _chunks.find(c->second);
        if (ch != _chunks.end()) {
            std::vector<Entry>& v = ch->second;
            // remove_if keeps the order of the rest, so a chunk's entries stay in rising sequence.
            v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.id == id; }), v.end());
            if (v.empty()) _chunks.erase(ch);
        }
        _chunk_of.erase(c);
        // A chunk key exists exactly for the props put has counted, so the count cannot drop below
        // zero here.
        if (--_streamed[planet] == 0) _streamed.erase(planet);
    }
    return f;
}

size_t PropGrid::streamed(int planet) const {
    auto it = _streamed.find(planet);
    return it == _streamed.end() ? 0 : it->second;
}

std::vector<int64_t> PropGrid::safes(int planet) const {
    std::vector<int64_t> out;
    auto it = _safes.find(planet);
    if (it == _safes.end()) return out;
    out.reserve(it->second.size());
    for (const auto& [id, seq] : it->second) out.push_back(id);
    return out;
}

// The pointer lasts until the chunk loses its last prop; entries inside may shift on any put or
// gone.
const std::vector<PropGrid::Entry>* PropGrid::chunk(uint64_t k) const {
    auto it = _chunks.find(k);
    return it == _chunks.end() ? nullptr : &it->second;
}

std::vector<int64_t> PropGrid::near(int planet, const glm::dvec3& p, double reach) const {
    std::vector<int64_t> out;
    // The box of chunks around the reach is only a first sieve: at x = 60 with reach 10 it spans
    // 50 to 70, chunks 0 and 1, and the distance test then decides. Results come in chunk order
    // with safes last, not sorted by distance.
    const glm::ivec3 lo = chunk_of(p - glm::dvec3(reach)), hi = chunk_of(p + glm::dvec3(reach));
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                if (const std::vector<Entry>* c = chunk(key(planet, {x, y, z})))
                    for (const Entry& e : *c)
                        if (glm::distance(e.pos, p) <= reach) out.push_back(e.id);
    // Safes are not in the chunks (they stream at once): a planet has few.
    if (auto s = _safes.find(planet); s != _safes.end())
        for (const auto& [id, seq] : s->second)
            if (auto f = _filed.find({planet, id}); f != _filed.end() && f->second.placed &&
                                                    glm::distance(f->second.pos, p) <= reach)
                out.push_back(id);
    return out;
}
