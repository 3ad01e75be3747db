/*
 * Turns a bot's home record into JSON and back, and keeps it in one file per bot. Saving runs from
 * the record through to_json and text to an atomic file write; loading checks the file size,
 * parses, then hands the document to from_json. Loading is strict about the fields that identify
 * the home and lenient about the rest: a bad site refuses the record, while a bad list entry or
 * quarry is just dropped. On refusal, the why string receives the failing field's name, or "file"
 * or "missing"; on success it is left untouched.
 */
#include "bot/bot_home_file.h"

#include <algorithm>
#include <cmath>

#include "bot/bot_slug.h"
#include "planet/geom.h"

namespace {

using engine::Json;

Json cell_json(const GridCell& c) { return Json::array({c.face, c.i, c.j, c.y}); }

Json cells_json(const std::vector<GridCell>& cells) {
    Json out = Json::array();
    for (const GridCell& c : cells) out.push_back(cell_json(c));
    return out;
}

// A whole number, held within ±2^30 so that later arithmetic cannot
// overflow; a huge value stays huge and is refused or clamped by its field.
std::optional<int> whole(const Json& v) {
    constexpr double LIMIT = double(1 << 30);
    double d = 0.0;
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and
    // reading one above the int64 range as signed would turn it negative.
    if (v.is_number_unsigned()) d = double(v.get<uint64_t>());
    else if (v.is_number_integer()) d = double(v.get<int64_t>());
    else if (v.is_number_float()) d = v.get<double>();
    else return std::nullopt;
    // NaN must leave here: clamp would pass it through, and converting it to int is undefined.
    if (!std::isfinite(d)) return std::nullopt;
    // Fractions round to the nearest whole, halves away from zero, so 2.5 becomes 3 and -0.4
    // becomes 0.
    return int(std::clamp(std::round(d), -LIMIT, LIMIT));
}

// Four numbers on the planet's grid, else nothing.
std::optional<GridCell> cell_from(const Json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    int n[4];
    for (size_t k = 0; k < 4; ++k) {
        const auto w = whole(v[k]);
        if (!w) return std::nullopt;
        n[k] = *w;
    }
    const GridCell c{n[0], n[1], n[2], n[3]};
    if (!BotHomeFile::on_grid(c)) return std::nullopt;
    return c;
}

// The entries of a list that are cells on the grid; false when the value is no list.
bool cells_from(const Json& doc, const char* key, std::vector<GridCell>& out) {
    const auto it = doc.find(key);
    // An absent or null list counts as empty, so out keeps what it had and the load goes on.
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    for (const Json& e : *it)
        if (auto c = cell_from(e)) out.push_back(*c);
    return true;
}

}  // namespace

bool BotHomeFile::on_grid(const GridCell& c) {
    return c.face >= 0 && c.face < 6 && c.i >= 0 && c.i < Geom::COLS && c.j >= 0 && c.j < Geom::COLS && c.y >= 0 &&
           c.y < Geom::LAYERS;
}

// Stricter than cell_from: nothing is rounded, so an entry written as 3.0 refuses the whole cell.
std::optional<GridCell> BotHomeFile::record_cell(const Json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    for (const auto& n : v)
        if (!n.is_number_integer()) return std::nullopt;
    const GridCell c{v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
    if (!on_grid(c)) return std::nullopt;
    return c;
}

// The name depends only on the slug, so two nicks with the same slug share one file.
std::filesystem::path BotHomeFile::path(const std::filesystem::path& user_dir, const std::string& nick) {
    return user_dir / ("bot_" + BotSlug::of(nick) + "_home.json");
}

Json BotHomeFile::quarry_json(const QuarryRecord& q) {
    return Json{{"start", cell_json(q.start)}, {"dir", Json::array({q.di, q.dj})},
                {"step", q.step},              {"max", q.max},
                {"n", q.n},                    {"done", q.done}};
}

Json BotHomeFile::to_json(const BotHomeRecord& rec) {
    Json doc = Json::object();
    doc["key"] = rec.key;
    doc["role"] = rec.role;
    doc["site"] = cell_json(rec.site);
    doc["done"] = rec.done;
    // No quarry is written as an empty object, which quarry_from reads back as no quarry.
    doc["quarry"] = rec.quarry ? quarry_json(*rec.quarry) : Json::object();
    doc["shelters"] = cells_json(rec.shelters);
    doc["kind"] = rec.kind;
    doc["scaffold"] = cells_json(rec.scaffold);
    doc["dig"] = cells_json(rec.dig);
    doc["fill"] = cells_json(rec.fill);
    return doc;
}

// A missing or bad start or direction drops the quarry, since the stair can't be placed without
// them; the counters fall back to defaults or are clamped into range.
std::optional<QuarryRecord> BotHomeFile::quarry_from(const Json& q) {
    if (!q.is_object() || q.empty()) return std::nullopt;
    QuarryRecord r;
    const auto start = q.find("start");
    const auto dir = q.find("dir");
    if (start == q.end() || dir == q.end()) return std::nullopt;
    const auto s = cell_from(*start);
    if (!s || !dir->is_array() || dir->size() != 2) return std::nullopt;
    const auto di = whole((*dir)[0]), dj = whole((*dir)[1]);
    // A stair runs along one grid axis, one column a step.
    if (!di || !dj || std::abs(*di) + std::abs(*dj) != 1) return std::nullopt;
    r.start = *s;
    r.di = *di;
    r.dj = *dj;
    auto number = [&q](const char* key, int fallback) {
        const auto it = q.find(key);
        if (it == q.end()) return fallback;
        return whole(*it).value_or(fallback);
    };
    // Must come before step, which is clamped against it: a stored max of 0 becomes 1, and a step
    // of 9 then becomes 1.
    r.max = std::clamp(number("max", QuarryRecord::SHALLOW), 1, QuarryRecord::DEEP);
    r.step = std::clamp(number("step", 0), 0, r.max);
    r.n = std::clamp(number("n", 0), 0, QuarryRecord::CANDIDATES);
    const auto done = q.find("done");
    // Anything but a true boolean reads as not done, whereas the record's own done field refuses a
    // wrong type.
    r.done = done != q.end() && done->is_boolean() && done->get<bool>();
    return r;
}

std::optional<BotHomeRecord> BotHomeFile::from_json(const Json& doc, std::string& why) {
    if (!doc.is_object()) {
        why = "file";
        return std::nullopt;
    }
    BotHomeRecord rec;
    // These three must be present as strings, though they may be empty; the const lookups below
    // rely on this, as operator[] on a const document needs an existing key.
    for (const char* key : {"key", "role", "kind"}) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) {
            why = key;
            return std::nullopt;
        }
    }
    rec.key = doc["key"].get<std::string>();
    rec.role = doc["role"].get<std::string>();
    rec.kind = doc["kind"].get<std::string>();
    // A missing site becomes null, which cell_from refuses like any malformed cell.
    const auto site = cell_from(doc.value("site", Json()));
    if (!site) {
        why = "site";
        return std::nullopt;
    }
    rec.site = *site;
    if (const auto it = doc.find("done"); it != doc.end() && !it->is_null()) {
        if (!it->is_boolean()) {
            why = "done";
            return std::nullopt;
        }
        rec.done = it->get<bool>();
    }
    for (auto [key, list] : {std::pair{"shelters", &rec.shelters}, {"scaffold", &rec.scaffold}, {"dig", &rec.dig},
                             {"fill", &rec.fill}})
        if (!cells_from(doc, key, *list)) {
            why = key;
            return std::nullopt;
        }
    if (const auto it = doc.find("quarry"); it != doc.end() && !it->is_null()) {
        if (!it->is_object()) {
            why = "quarry";
            return std::nullopt;
        }
        // An unusable quarry object leaves the field empty without refusing the record.
        rec.quarry = quarry_from(*it);
    }
    return rec;
}

std::optional<BotHomeRecord> BotHomeFile::read(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before parsing so that an oversized file is never loaded; it is reported as
    // "missing", the same as an absent or unparsable one.
    if (ec || size > MAX_BYTES) {
        why = "missing";
        return std::nullopt;
    }
    const auto doc = engine::read_json_file(file);
    if (!doc) {
        why = "missing";
        return std::nullopt;
    }
    return from_json(*doc, why);
}

bool BotHomeFile::write(const std::filesystem::path& file, const BotHomeRecord& rec) {
    return engine::write_file_atomic(file, text(rec));
}

std::string BotHomeFile::text(const BotHomeRecord& rec) {
    // Compact output on one line. The replace handler swaps invalid UTF-8 for the replacement
    // character, where the default would throw, so such a string reads back changed.
    return to_json(rec).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}
