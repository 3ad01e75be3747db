// The "house_net" section of the server world file: houses and cats per
// planet with every number key written as text. Reading is forgiving: a
// value of the wrong type takes its default and the rest of the record stays.
#include <cmath>
#include <string>

#include "houses/house_net.h"

using engine::Json;

namespace {

Json vec_json(const glm::dvec3& v) { return Json::array({v.x, v.y, v.z}); }

// The zero vector stands for "not given": a missing key, a wrong length or a single element that
// is no number gives it for the whole vector, never a half-read one.
glm::dvec3 vec_of(const Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() != 3) return glm::dvec3(0.0);
    for (const Json& v : *it)
        if (!v.is_number()) return glm::dvec3(0.0);
    return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()};
}

double real_of(const Json& o, const char* key, double def) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : def;
}

// Whole numbers only; a real that stands for one (3.0) counts.
int64_t int_of(const Json& o, const char* key, int64_t def) {
    // The range test has to come before llround, whose result is unspecified for a value that does
    // not fit. The bound lies just under 2^53, up to which a double holds every whole number
    // exactly. So 1e20 gives def, and 3.0 gives 3.
    const double v = real_of(o, key, double(def));
    return std::isfinite(v) && std::abs(v) < 9.0e15 ? int64_t(std::llround(v)) : def;
}

bool bool_of(const Json& o, const char* key, bool def) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() ? it->get<bool>() : def;
}

// Turns a text key back into its number. At most 18 characters are taken, which fits int64_t. The
// position test refuses trailing text: "12a" parses as 12 but stops at 2 of 3 characters. Text
// with no number at all makes stoll throw, which ends as nullopt as well.
std::optional<int64_t> key_int(const std::string& k) {
    if (k.empty() || k.size() > 18) return std::nullopt;
    size_t at = 0;
    try {
        const long long v = std::stoll(k, &at);
        if (at != k.size()) return std::nullopt;
        return int64_t(v);
    } catch (...) {
        return std::nullopt;
    }
}

// A row is kept whole or dropped whole: one element that is no number loses that row, while the
// rows around it still load in their order.
std::vector<HouseNet::Row> rows_of(const Json& o, const char* key) {
    std::vector<HouseNet::Row> out;
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return out;
    for (const Json& r : *it) {
        if (!r.is_array() || r.size() != 5) continue;
        HouseNet::Row row{};
        bool ok = true;
        for (size_t k = 0; k < 5; ++k) {
            if (!r[k].is_number()) ok = false;
            else row[k] = int(std::llround(r[k].get<double>()));
        }
        if (ok) out.push_back(row);
    }
    return out;
}

Json rows_json(const std::vector<HouseNet::Row>& rows) {
    Json out = Json::array();
    for (const HouseNet::Row& r : rows) out.push_back(Json::array({r[0], r[1], r[2], r[3], r[4]}));
    return out;
}

}  // namespace

// Indexing hs and cs by planet makes the inner object on first use, so a planet whose list is
// empty leaves no key. A cat's driver is left out, because peer ids mean nothing after a restart.
Json HouseNet::save_data() const {
    Json hs = Json::object(), cs = Json::object();
    for (const auto& [planet, list] : houses)
        for (const auto& [cid, h] : list) {
            Json stash = Json::object();
            for (const auto& [item, n] : h.stash) stash[std::to_string(item)] = n;
            hs[std::to_string(planet)][std::to_string(cid)] =
                Json{{"p", vec_json(h.pos)},       {"found", h.found},   {"start", h.start},
                     {"next", h.next},             {"burrows", rows_json(h.burrows)},
                     {"stash", stash},             {"mice", h.mice},     {"cleared", h.cleared},
                     {"cat_since", h.cat_since},   {"regrow", h.regrow}, {"cands", rows_json(h.cands)}};
        }
    for (const auto& [planet, list] : cats)
        for (const auto& [id, c] : list)
            cs[std::to_string(planet)][std::to_string(id)] =
                Json{{"p", vec_json(c.pos)}, {"f", vec_json(c.fwd)},   {"st", c.st},         {"coat", c.coat},
                     {"tamed", c.tamed},     {"acc", c.acc},           {"nick", c.nick},     {"house", c.house},
                     {"home", vec_json(c.home)}, {"rest", vec_json(c.rest)}, {"town", c.town}};
    return Json{{"houses", hs}, {"cats", cs}, {"next_cat", next_cat}};
}

// The old houses and cats go first, so a section that is no object leaves both maps empty. Each
// bad planet key or record is skipped on its own and the reading goes on with the next.
void HouseNet::load_data(const Json& d) {
    houses.clear();
    cats.clear();
    if (!d.is_object()) return;
    // The saved counter is only a starting point; each cat read below can raise it further.
    next_cat = std::max<int64_t>(1, int_of(d, "next_cat", 1));
    if (auto it = d.find("houses"); it != d.end() && it->is_object())
        for (const auto& [pk, list] : it->items()) {
            const std::optional<int64_t> planet = key_int(pk);
            if (!planet || !list.is_object()) continue;
            for (const auto& [ck, o] : list.items()) {
                const std::optional<int64_t> cid = key_int(ck);
                if (!cid || !o.is_object()) continue;
                House h;
                h.pos = vec_of(o, "p");
                h.found = real_of(o, "found", 0.0);
                h.start = real_of(o, "start", -1.0);
                h.next = real_of(o, "next", 0.0);
                h.mice = int(int_of(o, "mice", MICE));
                h.cleared = real_of(o, "cleared", -1.0);
                h.cat_since = real_of(o, "cat_since", -1.0);
                h.regrow = real_of(o, "regrow", -1.0);
                h.burrows = rows_of(o, "burrows");
                h.cands = rows_of(o, "cands");
                if (auto s = o.find("stash"); s != o.end() && s->is_object())
                    for (const auto& [ik, n] : s->items()) {
                        const std::optional<int64_t> item = key_int(ik);
                        // Counts under 1 are skipped, so the stash holds no empty kinds: 0 is left
                        // out and 5 is kept.
                        if (item && n.is_number() && n.get<double>() >= 1.0) h.stash[int(*item)] = int(std::llround(n.get<double>()));
                    }
                houses[int(*planet)][*cid] = std::move(h);
            }
        }
    if (auto it = d.find("cats"); it != d.end() && it->is_object())
        for (const auto& [pk, list] : it->items()) {
            const std::optional<int64_t> planet = key_int(pk);
            if (!planet || !list.is_object()) continue;
            for (const auto& [ck, o] : list.items()) {
                const std::optional<int64_t> id = key_int(ck);
                if (!id || !o.is_object()) continue;
                Cat c;
                c.pos = vec_of(o, "p");
                c.fwd = vec_of(o, "f");
                c.home = vec_of(o, "home");
                c.rest = vec_of(o, "rest");
                // The saved state is not used. With no driver set there is nobody to move the cat,
                // so it sleeps until driver_pass finds it one.
                c.st = ST_SLEEP;
                // The double modulo keeps the coat in 0..2 for negative input too: -1 % 3 is -1,
                // plus 3 is 2, and 2 % 3 is 2.
                c.coat = int(((int_of(o, "coat", 0) % 3) + 3) % 3);
                c.tamed = bool_of(o, "tamed", false);
                c.acc = int_of(o, "acc", 0);
                if (auto n = o.find("nick"); n != o.end() && n->is_string()) c.nick = n->get<std::string>();
                c.house = int_of(o, "house", 0);
                c.driver = 0;
                // A tamed cat is never the town cat, the same rule that feeding keeps when it
                // tames one. This line needs c.tamed to be read first.
                c.town = bool_of(o, "town", false) && !c.tamed;
                cats[int(*planet)][*id] = c;
                // Keeps the counter above every loaded id: with cats 4 and 9 and a saved next_cat
                // of 3 it ends at 10, so a new cat cannot overwrite an old one.
                next_cat = std::max(next_cat, *id + 1);
            }
        }
}
