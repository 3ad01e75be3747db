/*
 * Keeps one bot's view of the records that bots leave as JSON files in a common folder. A record
 * goes out through publish, which stamps the time, hands the text to the write hook and keeps a
 * copy in memory. It comes back through all(), which rescans the folder once its cache has aged
 * and lays the board's own records over what it read. The queries by nickname, server, planet and
 * distance are filters over that map.
 */
#include "bot/bot_shared.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot_slug.h"
#include "planet/geom.h"

namespace {

// Every number in the value is finite.
bool finite_all(const engine::Json& v) {
    // Only a float can hold NaN or infinity, so integers, strings, booleans and null fall through
    // to true.
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_array() || v.is_object()) {
        for (const auto& e : v)
            if (!finite_all(e)) return false;
    }
    return true;
}

// A cell [face, i, j, y] on the planet's grid.
bool cell_ok(const engine::Json& c) {
    if (!c.is_array() || c.size() != 4) return false;
    for (const auto& e : c)
        if (!e.is_number()) return false;
    // Read as doubles, so that 3.0 counts as whole, 3.5 does not, and a huge number fails the
    // range test instead of wrapping in a narrower integer type.
    const double f = c[0].get<double>(), i = c[1].get<double>(), j = c[2].get<double>(), y = c[3].get<double>();
    auto whole = [](double x) { return x == std::floor(x); };
    return whole(f) && whole(i) && whole(j) && whole(y) && f >= 0 && f < Geom::FACES && i >= 0 && i < Geom::COLS &&
           j >= 0 && j < Geom::COLS && y >= 0 && y < Geom::LAYERS;
}

// The spots where a bot lost its bag: at most 5 of [[x, y, z], Unix time],
// each on a planet (no farther from its centre than any body stands).
bool deaths_ok(const engine::Json& d) {
    if (!d.is_array() || d.size() > 5) return false;
    for (const auto& e : d) {
        if (!e.is_array() || e.size() != 2 || !e[1].is_number()) return false;
        const auto p = BotShared::to_v3(e[0]);
        if (!p || glm::length(*p) > 20000.0) return false;
    }
    return true;
}

}  // namespace

BotShared::BotShared(std::filesystem::path folder, std::function<double()> unix_clock, std::function<double()> clock)
    : _folder(std::move(folder)), _unix(std::move(unix_clock)), _clock(std::move(clock)) {}

bool BotShared::trusted(const engine::Json& r) {
    if (!r.is_object() || !finite_all(r)) return false;
    // Each field is checked only where it is present: a record that passes may still lack it, so
    // readers test for it again.
    if (r.contains("site") && !cell_ok(r["site"])) return false;
    if (r.contains("shelters")) {
        if (!r["shelters"].is_array()) return false;
        for (const auto& c : r["shelters"])
            if (!cell_ok(c)) return false;
    }
    if (r.contains("deaths") && !deaths_ok(r["deaths"])) return false;
    if (r.contains("planet") && !(r["planet"].is_number_integer() && r["planet"].get<int64_t>() >= 0 &&
                                  r["planet"].get<int64_t>() < 6))
        return false;
    return true;
}

void BotShared::publish(const engine::Json& record) {
    engine::Json doc = record;
    doc["t"] = _unix();
    const std::string name = record.contains("name") && record["name"].is_string() ? record["name"].get<std::string>()
                                                                                   : std::string("?");
    // A failed write loses this one update; the next publishing repeats it.
    write(_folder / (BotSlug::of(name) + ".json"), doc.dump());
    // A record that fails the check has still gone to the folder, but is not kept in memory. The
    // cache takes its copy before the document is moved into _mine.
    if (trusted(doc)) {
        _cache[name] = doc;
        _mine[name] = std::move(doc);
    }
}

// The reference is to the cache itself, and a later call may clear and refill it: do not hold an
// element across calls.
const std::map<std::string, engine::Json>& BotShared::all() {
    const double now = _clock();
    if (now - _cache_t < CACHE) return _cache;
    _cache.clear();
    // Stamped before the scan, so a missing folder also counts as a read and is not looked for
    // again until the cache has aged.
    _cache_t = now;
    std::error_code ec;
    const double unix_now = _unix();
    const bool folder = std::filesystem::is_directory(_folder, ec);
    // A default-constructed iterator is the end iterator, so without a folder the loop runs zero
    // times.
    for (const auto& entry : folder ? std::filesystem::directory_iterator(_folder, ec)
                                    : std::filesystem::directory_iterator()) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() != ".json" || !entry.is_regular_file(ec)) continue;
        // Another program's huge file must not stall every bot.
        if (entry.file_size(ec) > MAX_BYTES || ec) continue;
        const std::optional<std::string> text = engine::read_file(p);
        if (!text) continue;
        const std::optional<engine::Json> doc = engine::parse_json(*text);
        if (!doc || !trusted(*doc)) continue;
        // A record without a numeric "t" counts as written at Unix time 0, and so falls out as
        // stale.
        const double t = doc->contains("t") && (*doc)["t"].is_number() ? (*doc)["t"].get<double>() : 0.0;
        if (t < unix_now - STALE) continue;
        const std::string name = doc->contains("name") && (*doc)["name"].is_string()
                                     ? (*doc)["name"].get<std::string>()
                                     : p.stem().string();
        _cache[name] = *doc;
    }
    // Laid on last, so the board's own copy wins over an older file of the same name. Every record
    // in _mine has "t", since publish sets it.
    for (const auto& [name, doc] : _mine)
        if (doc["t"].get<double>() >= unix_now - STALE) _cache[name] = doc;
    return _cache;
}

bool BotShared::is_bot(const std::string& nick) { return all().contains(nick); }

// Returns copies, which stay valid when the cache is refilled.
std::vector<engine::Json> BotShared::others(const std::string& me, const std::string& server, int planet) {
    std::vector<engine::Json> out;
    for (const auto& [name, r] : all()) {
        if (name == me) continue;
        if (!r.contains("server") || r["server"] != server) continue;
        if (!r.contains("planet") || !r["planet"].is_number_integer() || r["planet"].get<int>() != planet) continue;
        out.push_back(r);
    }
    return out;
}

std::vector<engine::Json> BotShared::fresh(const std::string& me, const std::string& server, int planet, double age) {
    std::vector<engine::Json> out;
    const double now = _unix();
    // What is moved out here are the copies others() made, not the cache's records.
    for (engine::Json& r : others(me, server, planet))
        if (r.contains("t") && r["t"].is_number() && now - r["t"].get<double>() <= age) out.push_back(std::move(r));
    return out;
}

std::optional<glm::dvec3> BotShared::chest_of(const std::string& me, const std::string& server, int planet,
                                              const std::string& key, const glm::dvec3& near, double max_d,
                                              double min_d) {
    std::optional<glm::dvec3> best;
    double best_d = max_d;
    for (const engine::Json& r : others(me, server, planet)) {
        if (!r.contains(key)) continue;
        const std::optional<glm::dvec3> p = to_v3(r[key]);
        if (!p) continue;
        const double d = glm::distance(*p, near);
        // best_d starts at max_d, so one comparison keeps both the limit and the nearest so far.
        // With limits 400 and 50, distances 300, 30 and 120 give 120: 30 is too close. The default
        // min_d of -1 lets even distance 0 through.
        if (d < best_d && d > min_d) {
            best_d = d;
            best = p;
        }
    }
    return best;
}

std::optional<BotShared::Rocket> BotShared::rocket_of(const std::string& me, const std::string& server, int planet,
                                                     const glm::dvec3& near, double max_d) {
    std::optional<Rocket> best;
    double best_d = max_d;
    auto flag = [](const engine::Json& o, const char* key) { return o.contains(key) && o[key].is_boolean() && o[key].get<bool>(); };
    for (const engine::Json& r : others(me, server, planet)) {
        if (!r.contains("rocket") || !r["rocket"].is_object()) continue;
        const engine::Json& o = r["rocket"];
        Rocket k;
        if (o.contains("chest")) k.chest = to_v3(o["chest"]);
        if (o.contains("ship")) k.ship = to_v3(o["ship"]);
        if (!k.chest && !k.ship) continue;
        // The ship decides the distance whenever it is known: with the ship at 500 and the chest
        // at 20, the rocket ranks at 500.
        const double d = glm::distance(k.ship ? *k.ship : *k.chest, near);
        if (d >= best_d) continue;
        // A flag that is absent or not a boolean reads as false, and a destination that is not an
        // integer as -1.
        k.ready = flag(o, "ready");
        k.seated = flag(o, "seated");
        k.go = flag(o, "go");
        k.dest = o.contains("dest") && o["dest"].is_number_integer() ? o["dest"].get<int>() : -1;
        k.name = r.contains("name") && r["name"].is_string() ? r["name"].get<std::string>() : std::string();
        best_d = d;
        best = k;
    }
    return best;
}

std::optional<glm::dvec3> BotShared::to_v3(const engine::Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    for (const auto& e : v)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return std::nullopt;
    return glm::dvec3(v[0].get<double>(), v[1].get<double>(), v[2].get<double>());
}
