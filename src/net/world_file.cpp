/*
 * Turns the server's world into one JSON document and back, and keeps the file that holds it.
 * Saving writes the edits and props as text straight from their tables and adds the remaining
 * sections from a small document; loading parses the whole file and picks out each entry that has
 * the right form. The two directions share no table of fields, so a section's key, its order of
 * numbers and its checks must be changed on both sides together. A snapshot is a copy that the
 * writer can save while the tick goes on changing the live world.
 */
#include "net/world_file.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "net/json_text.h"
#include "net/private_file.h"
#include "planet/geom.h"

using engine::Json;
namespace fs = std::filesystem;

namespace {

// False for anything but a finite number; `out` means something only when this returns true.
bool get_real(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

// Takes a real as well as an integer and cuts its fraction, so 3.7 reads as 3. The bounds lie just
// inside int64, because converting a real beyond it is undefined.
bool get_int(const Json& j, int64_t& out) {
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    double d;
    if (!get_real(j, d) || d < -9.2e18 || d > 9.2e18) return false;
    out = int64_t(d);
    return true;
}

// A missing key and a value that is no number both give the fallback, so a caller cannot tell them
// apart.
int64_t int_or(const Json& obj, const char* key, int64_t fallback) {
    int64_t v;
    auto it = obj.find(key);
    return it != obj.end() && get_int(*it, v) ? v : fallback;
}

// The whole key must be the number: "12" passes, while "12a", " 12" and the empty key do not. The
// second test catches "12a", where from_chars succeeds but stops at the letter.
bool key_int(const std::string& k, int64_t& out) {
    auto [ptr, ec] = std::from_chars(k.data(), k.data() + k.size(), out);
    return ec == std::errc() && ptr == k.data() + k.size();
}

// Exactly three numbers. A failure may leave the first parts of `out` already written, so callers
// drop the record they were filling.
bool get_vec3(const Json& j, glm::dvec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    return get_real(j[0], out.x) && get_real(j[1], out.y) && get_real(j[2], out.z);
}

Json vec3_json(const glm::dvec3& v) { return Json::array({v.x, v.y, v.z}); }

// Calls fn(planet, inner object) for every planet entry that is an object.
template <class Fn>
void each_planet(const Json& doc, const char* section, Fn fn) {
    auto it = doc.find(section);
    if (it == doc.end() || !it->is_object()) return;
    for (auto p = it->begin(); p != it->end(); ++p) {
        int64_t planet;
        // The key is read as int64 and held to the range of int32 first, so the cast below cannot
        // turn a huge key into another planet's number.
        if (key_int(p.key(), planet) && planet >= INT32_MIN && planet <= INT32_MAX && p.value().is_object())
            fn(int(planet), p.value());
    }
}

// Calls fn(id, value) for every entry of an object whose key is a number.
template <class Fn>
void each_id(const Json& obj, Fn fn) {
    for (auto e = obj.begin(); e != obj.end(); ++e) {
        int64_t id;
        if (key_int(e.key(), id)) fn(id, e.value());
    }
}

std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H-%M-%S", &tm);
    return buf;
}

}  // namespace

// Counts over all planets by adding up table sizes; save() uses it to size its buffer.
size_t ServerWorld::edit_count() const {
    size_t n = 0;
    for (const auto& [p, m] : edits) n += m.size();
    return n;
}

size_t ServerWorld::prop_count() const {
    size_t n = 0;
    for (const auto& [p, m] : props) n += m.size();
    return n;
}

namespace {

// One field of a packed cell (all below 10000: 13 bits at most) and nothing
// else; the caller adds the commas.
char* put_field(char* p, unsigned v) {
    // Writes the digits from the highest down, without leading zeros: 4351 gives 4, then 43 % 10 =
    // 3, then 435 % 10 = 5, then 1. For 45 both inner branches are skipped, and 0 still gives one
    // digit.
    if (v >= 10) {
        if (v >= 100) {
            if (v >= 1000) *p++ = char('0' + v / 1000);
            *p++ = char('0' + v / 100 % 10);
        }
        *p++ = char('0' + v / 10 % 10);
    }
    *p++ = char('0' + v % 10);
    return p;
}

// The "edits" section as JSON text, written straight from the table: five
// plain integers an edit, the bulk of a large world file. The buffer is sized
// for the longest edit first, so the million writes are plain stores.
void append_edits(std::string& out, const ServerWorld& w) {
    // "4351,4351,127,255," and one digit of face: at most 20 characters.
    constexpr size_t LONGEST_EDIT = 20;
    // The comma between planets goes before each one but the first, so a world without edits comes
    // out as "{}".
    out += '{';
    bool first_planet = true;
    for (const auto& [planet, cells] : w.edits) {
        if (!first_planet) out += ',';
        first_planet = false;
        JsonText::id_key(out, planet);
        out += '[';
        const size_t from = out.size();
        // Three edits get 60 characters here, and the unused tail is cut off after the loop. The
        // pointers are taken only after this resize, since growing the string may move its buffer;
        // nothing may append to `out` until the loop is done.
        out.resize(from + cells.size() * LONGEST_EDIT);
        char* const begin = out.data() + from;
        char* p = begin;
        for (const auto& [key, blk] : cells) {
            const uint64_t b = key.bits;
            // The fields straight from the packed bits (see EditKey).
            p = put_field(p, unsigned(b >> 33 & 7));
            *p++ = ',';
            // The key of cell 2, 100, 4351, 17 is 2 << 33 | 100 << 20 | 4351 << 7 | 17, and with
            // block 5 it is written as "2,100,4351,17,5,". The 13-bit masks allow at most 8191,
            // which keeps put_field's limit of four digits. from_json reads the five numbers in
            // this same order.
            p = put_field(p, unsigned(b >> 20 & 0x1FFF));
            *p++ = ',';
            p = put_field(p, unsigned(b >> 7 & 0x1FFF));
            *p++ = ',';
            p = put_field(p, unsigned(b & 0x7F));
            *p++ = ',';
            p = put_field(p, blk);
            *p++ = ',';
        }
        // Each edit ends with a comma, so one is too many at the end. A planet with no cells wrote
        // nothing, and stepping back there would leave the buffer's part; it becomes "[]".
        if (p != begin) --p;  // the last comma
        out.resize(from + size_t(p - begin));
        out += ']';
    }
    out += '}';
}

// The "props" section as JSON text: twenty thousand rows of 22 numbers.
void append_props(std::string& out, const ServerWorld& w) {
    // Planets and rows each need a comma flag of their own, and the row flag starts afresh for
    // every planet.
    out += '{';
    bool first_planet = true;
    for (const auto& [planet, rows] : w.props) {
        if (!first_planet) out += ',';
        first_planet = false;
        JsonText::id_key(out, planet);
        out += '{';
        bool first = true;
        for (const auto& [id, row] : rows) {
            if (!first) out += ',';
            first = false;
            JsonText::id_key(out, id);
            JsonText::value(out, row);
        }
        out += '}';
    }
    out += '}';
}

// Every section but the two bulky ones, as a document.
Json small_sections(const ServerWorld& w);

}  // namespace

// Edits and props go through the same text writers that save() uses and are parsed back, so a
// document made here holds what the file would hold.
Json WorldFile::to_json(const ServerWorld& w) {
    Json doc = small_sections(w);
    std::string bulk;
    append_edits(bulk, w);
    doc["edits"] = Json::parse(bulk);
    bulk.clear();
    append_props(bulk, w);
    doc["props"] = Json::parse(bulk);
    return doc;
}

namespace {

// Ids become decimal text, since JSON object keys are strings; each_id and each_planet turn them
// back into numbers. Each inner object is moved into its parent once filled, which spares a copy
// of the section.
Json small_sections(const ServerWorld& w) {
    Json doc = Json::object();
    // An unset seed is left out, so it is still unset after a load.
    if (w.seed) doc["seed"] = *w.seed;
    doc["accounts"] = w.accounts.to_json();
    Json bio = Json::object();
    for (const auto& [planet, boxes] : w.bio) {
        Json o = Json::object();
        for (const auto& [id, contents] : boxes) {
            // An emptied box is not saved, though its planet keeps an entry, perhaps an empty one.
            if (contents.empty()) continue;
            Json c = Json::object();
            for (const auto& [item, n] : contents) c[std::to_string(item)] = n;
            o[std::to_string(id)] = std::move(c);
        }
        bio[std::to_string(planet)] = std::move(o);
    }
    doc["bio"] = std::move(bio);
    Json pstate = Json::object();
    for (const auto& [planet, states] : w.pstate) {
        Json o = Json::object();
        for (const auto& [id, keys] : states) {
            if (keys.empty()) continue;
            Json k = Json::object();
            for (const auto& [name, v] : keys) k[name] = v;
            o[std::to_string(id)] = std::move(k);
        }
        pstate[std::to_string(planet)] = std::move(o);
    }
    doc["pstate"] = std::move(pstate);
    Json plants = Json::object();
    for (const auto& [planet, rows] : w.plants) {
        Json o = Json::object();
        for (const auto& [id, row] : rows) o[std::to_string(id)] = row;
        plants[std::to_string(planet)] = std::move(o);
    }
    doc["plants"] = std::move(plants);
    Json saplings = Json::object();
    for (const auto& [planet, rows] : w.saplings) {
        Json o = Json::object();
        // The order here is the one from_json relies on: four whole numbers for the cell, then two
        // reals.
        for (const auto& [id, s] : rows) o[std::to_string(id)] = Json::array({s.f, s.i, s.j, s.y, s.planted, s.grow});
        saplings[std::to_string(planet)] = std::move(o);
    }
    doc["saplings"] = std::move(saplings);
    Json bans = Json::object();
    for (const auto& [acc, why] : w.bans) bans[std::to_string(acc)] = why;
    doc["bans"] = std::move(bans);
    Json mail = Json::object();
    for (const auto& [key, rows] : w.mail) {
        Json a = Json::array();
        for (const MailRow& m : rows) a.push_back(Json::array({m.from, m.text, m.t}));
        mail[key] = std::move(a);
    }
    doc["mail"] = std::move(mail);
    Json cracked = Json::object();
    for (const auto& [owner, thieves] : w.cracked)
        if (!thieves.empty()) cracked[std::to_string(owner)] = thieves;
    doc["cracked"] = std::move(cracked);
    // Unlike the seed, an unset time or day is written with a default, so both are set once the
    // file has been loaded.
    doc["time"] = w.time.value_or(0.3);
    doc["day"] = w.day.value_or(0);
    Json lamps = Json::object();
    for (const auto& [planet, rows] : w.lamps) {
        if (rows.empty()) continue;
        Json o = Json::object();
        for (const auto& [id, pos] : rows) o[std::to_string(id)] = vec3_json(pos);
        lamps[std::to_string(planet)] = std::move(o);
    }
    doc["lamps"] = std::move(lamps);
    doc["town"] = w.town;
    Json ships = Json::object();
    for (const auto& [id, s] : w.ships) {
        // The quaternion is stored as x, y, z, w. The phase and target are written too, but a load
        // does not read them back: it puts every ship at its home.
        ships[std::to_string(id)] = Json{{"acc", s.acc},
                                         {"planet", s.planet},
                                         {"p", vec3_json(s.p)},
                                         {"q", Json::array({s.q.x, s.q.y, s.q.z, s.q.w})},
                                         {"phase", s.phase},
                                         {"tgt", s.tgt},
                                         {"home", s.home}};
    }
    doc["ships"] = std::move(ships);
    Json corpses = Json::object();
    for (const auto& [planet, rows] : w.corpses) {
        Json o = Json::object();
        for (const auto& [id, c] : rows) {
            Json loot = Json::object();
            for (const auto& [item, n] : c.loot) loot[std::to_string(item)] = n;
            o[std::to_string(id)] = Json{{"p", vec3_json(c.p)}, {"x", vec3_json(c.x)}, {"y", vec3_json(c.y)},
                                         {"loot", std::move(loot)}, {"a", c.a}, {"n", c.n}, {"t", c.t}};
        }
        corpses[std::to_string(planet)] = std::move(o);
    }
    doc["corpses"] = std::move(corpses);
    // Anything but an object is saved as an empty object, as from_json takes this section only in
    // that form.
    doc["house_net"] = w.house_net.is_object() ? w.house_net : Json::object();
    Json wild = Json::object();
    for (const auto& [key, d] : w.wild_days) wild[key] = d;
    doc["wild_days"] = std::move(wild);
    doc["peer_next"] = w.next_peer;
    return doc;
}

}  // namespace

// Reads leniently: a section or entry of the wrong form is passed over and the rest still loads,
// with defaults for what is absent. A document that is no object gives a default world. Nothing is
// reported, so a caller that must notice a damaged file has to check before this, as read() does
// for the document itself.
ServerWorld WorldFile::from_json(const Json& doc) {
    ServerWorld w;
    if (!doc.is_object()) return w;
    int64_t v;
    double d;
    if (auto it = doc.find("seed"); it != doc.end() && get_int(*it, v)) w.seed = v;
    if (auto it = doc.find("edits"); it != doc.end() && it->is_object()) {
        // each_planet does not fit here, because a planet's edits are one flat array and not an
        // object.
        for (auto p = it->begin(); p != it->end(); ++p) {
            int64_t planet;
            if (!key_int(p.key(), planet) || !p.value().is_array()) continue;
            const Json& flat = p.value();
            // Ten numbers make room for two edits. The present size is added because two keys can
            // name one planet, such as "1" and "01". The planet is tested first, as looking it up
            // creates its table.
            if (planet >= 0 && planet <= 5) w.edits[int(planet)].reserve(w.edits[int(planet)].size() + flat.size() / 5);
            // Five numbers an edit; a partial edit at the end is ignored.
            for (size_t k = 0; k + 5 <= flat.size(); k += 5) {
                int64_t n[5];
                bool ok = true;
                for (int q = 0; q < 5; ++q) ok = ok && get_int(flat[k + size_t(q)], n[q]);
                // Only real cells and block ids are kept: the packed key has
                // no room for anything else.
                if (!ok || n[4] < 0 || n[4] > 255 || planet < 0 || planet > 5) continue;
                // Tested as int64, before the values are narrowed to int: 4294967297 would become
                // 1 and pass for a real column. This bound is shared by all four numbers, and
                // EditKey::valid then judges the cell as a whole.
                for (int q = 0; q < 4; ++q) ok = ok && n[q] >= 0 && n[q] < Geom::COLS;
                const GridCell c{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
                if (ok && EditKey::valid(c)) w.edits[int(planet)][c] = uint8_t(n[4]);
            }
        }
    }
    each_planet(doc, "props", [&](int planet, const Json& rows) {
        each_id(rows, [&](int64_t id, const Json& row) {
            // The row is kept as it stands, with no look at its length or its numbers.
            if (row.is_array()) w.props[planet][id] = row;
        });
    });
    if (auto it = doc.find("time"); it != doc.end() && get_real(*it, d)) w.time = d;
    if (auto it = doc.find("day"); it != doc.end() && get_int(*it, v)) w.day = v;
    each_planet(doc, "bio", [&](int planet, const Json& boxes) {
        // Creates the planet's entry even when no box in it can be read; a box appears only with
        // its first readable count.
        auto& table = w.bio[planet];
        each_id(boxes, [&](int64_t id, const Json& contents) {
            if (!contents.is_object()) return;
            each_id(contents, [&](int64_t item, const Json& n) {
                int64_t count;
                if (get_int(n, count)) table[id][item] = count;
            });
        });
    });
    each_planet(doc, "pstate", [&](int planet, const Json& states) {
        each_id(states, [&](int64_t id, const Json& keys) {
            if (!keys.is_object()) return;
            for (auto k = keys.begin(); k != keys.end(); ++k) {
                int64_t n;
                if (get_int(k.value(), n)) w.pstate[planet][id][k.key()] = n;
            }
        });
    });
    each_planet(doc, "plants", [&](int planet, const Json& rows) {
        each_id(rows, [&](int64_t id, const Json& row) {
            if (!row.is_array()) return;
            std::vector<double> vals;
            for (const Json& e : row) {
                double x;
                // One bad number drops the whole row, since its values are told apart by position
                // and a gap would shift those after it.
                if (!get_real(e, x)) return;
                vals.push_back(x);
            }
            w.plants[planet][id] = std::move(vals);
        });
    });
    each_planet(doc, "saplings", [&](int planet, const Json& rows) {
        each_id(rows, [&](int64_t id, const Json& row) {
            // Further values after the sixth are ignored, but a shorter row is dropped.
            if (!row.is_array() || row.size() < 6) return;
            int64_t c[4];
            double t, g;
            for (int q = 0; q < 4; ++q)
                if (!get_int(row[size_t(q)], c[q])) return;
            if (!get_real(row[4], t) || !get_real(row[5], g)) return;
            w.saplings[planet][id] = {int32_t(c[0]), int32_t(c[1]), int32_t(c[2]), int32_t(c[3]), t, g};
        });
    });
    each_planet(doc, "lamps", [&](int planet, const Json& rows) {
        each_id(rows, [&](int64_t id, const Json& pos) {
            glm::dvec3 p;
            if (get_vec3(pos, p)) w.lamps[planet][id] = p;
        });
    });
    if (auto it = doc.find("cracked"); it != doc.end() && it->is_object()) {
        each_id(*it, [&](int64_t owner, const Json& list) {
            if (!list.is_array()) return;
            // Here each entry stands alone, so a bad one is skipped and the others stay.
            for (const Json& e : list)
                if (int64_t t; get_int(e, t)) w.cracked[owner].push_back(t);
        });
    }
    if (auto it = doc.find("wild_days"); it != doc.end() && it->is_object()) {
        for (auto k = it->begin(); k != it->end(); ++k)
            if (int64_t n; get_int(k.value(), n)) w.wild_days[k.key()] = n;
    }
    each_planet(doc, "corpses", [&](int planet, const Json& rows) {
        each_id(rows, [&](int64_t id, const Json& g) {
            CorpseRecord c;
            if (!g.is_object()) return;
            auto p = g.find("p"), x = g.find("x"), y = g.find("y");
            // The place and both axes are required; loot, account, name and time keep their
            // defaults when absent or of the wrong type.
            if (p == g.end() || x == g.end() || y == g.end() || !get_vec3(*p, c.p) || !get_vec3(*x, c.x) ||
                !get_vec3(*y, c.y))
                return;
            if (auto loot = g.find("loot"); loot != g.end() && loot->is_object())
                each_id(*loot, [&](int64_t item, const Json& n) {
                    if (int64_t k; get_int(n, k)) c.loot[item] = k;
                });
            c.a = int_or(g, "a", 0);
            // The type is checked first because get<std::string> throws on any other.
            if (auto n = g.find("n"); n != g.end() && n->is_string()) c.n = n->get<std::string>();
            if (auto t = g.find("t"); t != g.end()) get_real(*t, c.t);
            w.corpses[planet][id] = std::move(c);
        });
    });
    if (auto it = doc.find("ships"); it != doc.end() && it->is_object()) {
        each_id(*it, [&](int64_t id, const Json& s) {
            if (!s.is_object()) return;
            auto p = s.find("p"), q = s.find("q");
            ShipRecord r;
            if (p == s.end() || q == s.end() || !get_vec3(*p, r.p) || !q->is_array() || q->size() != 4) return;
            double qv[4];
            for (int k = 0; k < 4; ++k)
                if (!get_real((*q)[size_t(k)], qv[k])) return;
            // The glm constructor takes w first, while the file has it last.
            r.q = glm::dquat(qv[3], qv[0], qv[1], qv[2]);
            r.acc = int_or(s, "acc", 0);
            r.planet = int(int_or(s, "planet", 0));
            bool home_ok = false;
            // Home is eight numbers: the planet, the position's x, y, z and the quaternion's x, y,
            // z, w.
            if (auto h = s.find("home"); h != s.end() && h->is_array() && h->size() == 8) {
                home_ok = true;
                for (size_t k = 0; k < 8; ++k) home_ok = home_ok && get_real((*h)[k], r.home[k]);
            }
            // A bad value may have stopped the loop halfway through `home`, so all eight are set
            // again, from the place the ship was saved at. This must come before the lines below,
            // which take the ship's place from its home.
            if (!home_ok) r.home = {double(r.planet), r.p.x, r.p.y, r.p.z, r.q.x, r.q.y, r.q.z, r.q.w};
            // A ship that was flying when the server stopped stands where it
            // last landed.
            r.planet = int(r.home[0]);
            r.p = {r.home[1], r.home[2], r.home[3]};
            r.q = glm::dquat(r.home[7], r.home[4], r.home[5], r.home[6]);
            r.phase = 0;
            r.tgt = -1;
            w.ships[id] = r;
            // Raises the counter to the highest id read: after ids 3, 9 and 5 it is at least 9,
            // whatever their order in the file.
            if (id > w.ship_counter) w.ship_counter = id;
        });
    }
    if (auto it = doc.find("house_net"); it != doc.end() && it->is_object()) w.house_net = *it;
    w.town = int_or(doc, "town", 0);
    if (auto it = doc.find("bans"); it != doc.end() && it->is_object()) {
        each_id(*it, [&](int64_t acc, const Json& why) {
            if (why.is_string()) w.bans[acc] = why.get<std::string>();
        });
    }
    if (auto it = doc.find("mail"); it != doc.end() && it->is_object()) {
        for (auto k = it->begin(); k != it->end(); ++k) {
            if (!k.value().is_array()) continue;
            // The box is created before its rows are checked, so a key whose rows are all bad
            // still loads as an empty box.
            auto& box = w.mail[k.key()];
            for (const Json& m : k.value()) {
                int64_t from;
                double t;
                if (!m.is_array() || m.size() < 3 || !get_int(m[0], from) || !m[1].is_string() || !get_real(m[2], t))
                    continue;
                box.push_back({from, m[1].get<std::string>(), t});
            }
        }
    }
    if (auto it = doc.find("accounts"); it != doc.end()) w.accounts.load(*it);
    // A missing, unreadable or smaller value becomes 2; 57 stays 57.
    w.next_peer = std::max<int64_t>(2, int_or(doc, "peer_next", 2));
    return w;
}

// For "world.json" the first choice is "world-broken-<stamp>.json". The stamp is only as fine as a
// second, so a name already taken gets "-2", then "-3" and so on before the extension.
fs::path WorldFile::broken_name(const fs::path& path) {
    const std::string stamp = local_stamp();
    const fs::path dir = path.parent_path();
    const std::string stem = path.stem().string();
    const std::string ext = path.has_extension() ? path.extension().string() : ".json";
    fs::path out = dir / (stem + "-broken-" + stamp + ext);
    for (int n = 2; fs::exists(out) && n < 1000; ++n) out = dir / (stem + "-broken-" + stamp + "-" + std::to_string(n) + ext);
    return out;
}

// Assigns `out` only when it returns Loaded; in the other cases the caller's world stays as it
// was.
WorldFile::Read WorldFile::read(const fs::path& path, ServerWorld& out) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        engine::log_warn(engine::strf("[net] файла мира %s нет - начинаем новый мир", path.c_str()));
        return Read::Missing;
    }
    const std::optional<std::string> text = engine::read_file(path);
    std::optional<Json> doc = text ? engine::parse_json(*text) : std::nullopt;
    // A file that cannot be read, text that is not JSON and JSON that is no object are all treated
    // alike: the file is moved aside, so that a new world saved under this name does not replace
    // it.
    if (!doc || !doc->is_object()) {
        const fs::path aside = broken_name(path);
        fs::rename(path, aside, ec);
        if (ec) {
            engine::log_error(engine::strf("[net] файл мира %s не читается и не отодвигается: %s", path.c_str(),
                                           ec.message().c_str()));
            // The unreadable file is still at `path` here, unlike with Broken, so a save to that
            // path would write over it.
            return Read::Stuck;
        }
        engine::log_error(engine::strf("[net] файл мира %s не читается; он сохранён как %s, начинаем новый мир",
                                       path.c_str(), aside.c_str()));
        return Read::Broken;
    }
    out = from_json(*doc);
    return Read::Loaded;
}

std::shared_ptr<const ServerWorld> WorldFile::snapshot(ServerWorld& live) {
    // The journals step aside while the rest is copied, so the copy never
    // duplicates their chunk lists; a map's move keeps its nodes where they
    // are, so what a join stream holds of them stays valid.
    std::map<int, PlanetEdits> edits = std::move(live.edits);
    // A moved-from map is valid but its contents are unspecified, so it is emptied before the copy
    // below reads it.
    live.edits.clear();
    // The live world has no edits between the move out and the move back, so nothing else may read
    // it meanwhile. Copying the props shares their rows by pointer instead of copying the JSON.
    auto copy = std::make_shared<ServerWorld>(live);
    live.edits = std::move(edits);
    // Adds the edits without their journals, which the file has no section for.
    for (const auto& [planet, cells] : live.edits) copy->edits.emplace(planet, cells.cells_only());
    return copy;
}

bool WorldFile::save(const fs::path& path, const ServerWorld& world) {
    // The edits and props are written as text in place: a million edits would
    // otherwise be five million JSON nodes built only to be printed.
    std::string text;
    // Only an estimate, to spare repeated growth: 1000 edits, 100 props and 10 accounts reserve
    // 18000 + 40000 + 4000 + 4096 = 66096 bytes. A longer text still fits, as the string grows.
    text.reserve(world.edit_count() * 18 + world.prop_count() * 400 + world.accounts.records.size() * 400 + 4096);
    text = "{\"edits\":";
    append_edits(text, world);
    text += ",\"props\":";
    append_props(text, world);
    // The rest is small; a stray byte in a name is replaced, never fatal.
    const std::string rest = small_sections(world).dump(-1, ' ', false, Json::error_handler_t::replace);
    // Joins two objects into one. The text so far has an open brace and no closing one, and `rest`
    // is appended from its second character, so {"day":0} adds ,"day":0} and its brace closes the
    // whole document. An empty "{}" is two characters long and gets no comma, which would be
    // invalid before a closing brace.
    if (rest.size() > 2) {
        text += ',';
        text.append(rest, 1);
    } else {
        text += '}';
    }
    return write_private_file_atomic(path, text);
}
