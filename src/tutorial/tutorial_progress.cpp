/*
 * Keeps the course's record in a JSON file; each load() reads the disk anew, so nothing but the
 * path is held in memory, and a file that does not parse cleanly is rewritten during the load.
 */
#include "tutorial/tutorial_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"

TutorialProgress::TutorialProgress() : _file(engine::user_path(FILE_NAME)) {}

TutorialRecord TutorialProgress::load() const {
    TutorialRecord r;
    const std::optional<std::string> text = engine::read_file(_file);
    // A missing file gives the defaults and is not created here.
    if (!text) return r;
    const std::optional<engine::Json> doc = engine::parse_json(*text);
    bool clean = doc && doc->is_object();
    if (clean) {
        const engine::Json& d = *doc;
        if (auto it = d.find("zone"); it != d.end()) {
            if (it->is_number() && std::isfinite(it->get<double>())) {
                const double z = it->get<double>();
                r.zone = int(std::clamp(std::trunc(z), 0.0, double(ZONES)));
                // A zone of 3.7 is read as 3 and 12 as 10; either way the value differs from what
                // was stored, so the file is rewritten.
                clean = clean && it->is_number_integer() && r.zone == z;
            } else {
                clean = false;
            }
        }
        for (auto [name, flag] : {std::pair{"graduated", &r.graduated}, std::pair{"gift", &r.gift}}) {
            auto it = d.find(name);
            if (it == d.end()) continue;
            if (it->is_boolean()) *flag = it->get<bool>();
            else clean = false;
        }
    }
    // A garbage, truncated or wrong-typed file would be read as defaults on
    // every start; put the record it stands for in its place.
    if (!clean) save(r);
    return r;
}

bool TutorialProgress::save(const TutorialRecord& r) const {
    // nlohmann's object keeps its keys sorted: gift, graduated, zone.
    engine::Json d = engine::Json::object();
    d["gift"] = r.gift;
    d["graduated"] = r.graduated;
    d["zone"] = std::clamp(r.zone, 0, ZONES);
    return engine::write_file_atomic(_file, d.dump() + "\n");
}

bool TutorialProgress::take_gift() const {
    TutorialRecord r = load();
    if (!r.gift) return false;
    // The whole record was loaded, so the zone and the graduated flag are written back unchanged.
    r.gift = false;
    save(r);
    return true;
}
