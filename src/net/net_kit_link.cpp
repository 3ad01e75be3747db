// Net on a client: the hero's kit as the server keeps it. The kit goes up
// every 30 s and on leaving; the one the server kept comes back at login and
// is applied when the hero is bound, and 1.5 s after it arrived the hero is
// placed once, on the planet of its last place (else its home's, else the
// first): in its bed there, else by its own ship there, else in town, else
// at the landing beacon.
#include <algorithm>
#include <cmath>

#include "engine/net/net_json.h"
#include "frontend/save_hero.h"
#include "net/net.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/planet_table.h"
#include "sky/solar_system.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::Json;

namespace {

Json id_map(const std::map<int, int>& m) {
    Json o = Json::object();
    for (const auto& [id, n] : m) o[std::to_string(id)] = n;
    return o;
}

std::map<int, int> map_of(const Json& kit, const char* key) {
    std::map<int, int> out;
    auto it = kit.find(key);
    if (it == kit.end() || !it->is_object()) return out;
    for (auto e = it->begin(); e != it->end(); ++e) {
        char* end = nullptr;
        const long id = std::strtol(e.key().c_str(), &end, 10);
        if (end == e.key().c_str() || *end || !e.value().is_number()) continue;
        out[int(id)] = int(e.value().get<double>());
    }
    return out;
}

// The planet the login places the hero on: the kit's last place, else the
// home's planet when a home is set, else the first planet.
int login_planet(const Json& kit, bool home_set, int home_planet) {
    int planet = home_set ? home_planet : 0;
    if (auto it = kit.find("last"); it != kit.end() && it->is_array() && it->size() == 5 && (*it)[0].is_number()) {
        const double p = (*it)[0].get<double>();
        if (std::isfinite(p)) planet = int(std::clamp(p, 0.0, double(PlanetTable::COUNT - 1)));
    }
    return std::clamp(planet, 0, PlanetTable::COUNT - 1);
}

}  // namespace

std::optional<glm::dvec3> Net::own_ship_spot(int planet) const {
    if (account == 0) return std::nullopt;
    for (const auto& [sid, row] : _ship_rows) {
        if (row.size() < 5 || row[0].as_int(0) != account || row[1].as_int(-1) != planet) continue;
        const glm::dvec3 p(row[2].as_real(0.0), row[3].as_real(0.0), row[4].as_real(0.0));
        const double l = glm::length(p);
        // A point that is no number, at the centre or far above the ground is no spot.
        if (!std::isfinite(l) || l < 1.0 || l > SHIP_SPOT_MAX_R) continue;
        const glm::dvec3 u = p / l;
        const glm::dvec3 ref = std::abs(u.y) >= 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
        return p + glm::normalize(glm::cross(ref, u)) * 5.0 + u * 1.5;
    }
    return std::nullopt;
}

void Net::push_kit() {
    Player* p = local_hero();
    if (mode != Mode::CLIENT || !p || !p->is_inside_tree()) return;
    const HeroRecord r = p->save_hero();
    Json kit = Json::object();
    Json inv = Json::object();
    for (const auto& [id, n] : r.inventory) inv[std::to_string(id)] = n;
    kit["inv"] = inv;
    kit["pins"] = r.hotbar_pinned;
    kit["hp"] = r.health;
    kit["food"] = r.hunger;
    kit["fed"] = r.well_fed;
    kit["wear"] = id_map(r.tool_wear);
    Json tech = Json::array();
    for (ItemId id : p->inv.craft_state().crafted_list()) tech.push_back(id);
    kit["tech"] = tech;
    kit["journal"] = r.journal;
    kit["ammo"] = id_map(r.weapon_ammo);
    kit["armor"] = r.armor_left;
    kit["equip"] = Json::array({r.equip_armor, r.equip_light, r.torch_on});
    kit["home"] = Json::array({home_pos.x, home_pos.y, home_pos.z});
    kit["home_planet"] = home_planet;
    const glm::dvec3 at = p->position_d();
    kit["last"] = Json::array({shown_planet(), at.x, at.y, at.z, 0});
    send(engine::NetTransport::SERVER_ID, "ask_kit", {engine::net_from_json(kit)});
}

bool Net::apply_kit(Player& p) {
    if (_kit.empty()) return false;
    const Json kit = engine::net_to_json(engine::NetValue(_kit));
    HeroLoad load;
    HeroRecord& r = load.record;
    r = p.save_hero();
    r.inventory.clear();
    for (const auto& [id, n] : map_of(kit, "inv"))
        if (n > 0) r.inventory[ItemId(id)] = n;
    if (auto it = kit.find("pins"); it != kit.end() && it->is_array() && it->size() == size_t(HeroRecord::PIN_ENTRIES)) {
        for (size_t k = 0; k < it->size(); ++k)
            r.hotbar_pinned[k] = (*it)[k].is_number() ? ItemId((*it)[k].get<double>()) : -1;
        load.with_pins = true;
    }
    auto real = [&](const char* key, double fallback) {
        auto it = kit.find(key);
        return it != kit.end() && it->is_number() ? it->get<double>() : fallback;
    };
    r.health = std::clamp(real("hp", 20.0), 1.0, 20.0);
    r.hunger = std::clamp(real("food", 20.0), 0.0, 20.0);
    r.well_fed = std::clamp(real("fed", 0.0), 0.0, 1800.0);
    r.tool_wear = map_of(kit, "wear");
    r.weapon_ammo = map_of(kit, "ammo");
    r.armor_left = std::max(real("armor", 0.0), 0.0);
    r.journal.clear();
    if (auto it = kit.find("journal"); it != kit.end() && it->is_array())
        for (const Json& s : *it)
            if (s.is_string() && r.journal.size() < 200) r.journal.push_back(s.get<std::string>());
    if (auto it = kit.find("equip"); it != kit.end() && it->is_array() && it->size() == 3) {
        const Json& e = *it;
        r.equip_armor = e[0].is_number() ? ItemId(e[0].get<double>()) : -1;
        r.equip_light = e[1].is_number() ? ItemId(e[1].get<double>()) : -1;
        r.torch_on = e[2].is_boolean() && e[2].get<bool>();
        // An item the bag no longer holds leaves its slot empty.
        if (!r.inventory.count(r.equip_armor)) r.equip_armor = -1;
        if (!r.inventory.count(r.equip_light)) r.equip_light = -1, r.torch_on = false;
        load.with_equip = true;
    }
    p.load_hero(load);
    if (auto it = kit.find("tech"); it != kit.end() && it->is_array())
        for (const Json& v : *it)
            if (v.is_number()) p.inv.craft_state().mark_crafted(ItemId(v.get<double>()));
    _kit_applied = true;
    return true;
}

void Net::place_on_login() {
    Player* p = local_hero();
    if (!p || _placed || _kit.empty() || _kit_at < 0.0 || now() < _kit_at + KIT_PLACE_WAIT) return;
    const bool home_set = glm::length(home_pos) > 1.0;
    const int planet = login_planet(engine::net_to_json(engine::NetValue(_kit)), home_set, home_planet);
    // The hero left on another planet: it comes back there.
    engine::Node* scene = world_node() ? world_node()->parent() : nullptr;
    if (auto* sys = scene ? dynamic_cast<SolarSystem*>(scene->find_child("SolarSystem")) : nullptr;
        sys && sys->active != planet)
        sys->change_planet(planet);
    _placed = true;
    if (home_set && home_planet == planet) {
        p->life().sleep.place_at_home(home_pos);
        return;
    }
    if (const std::optional<glm::dvec3> ship = own_ship_spot(planet)) {
        p->life().sleep.place_at_home(*ship, "Вы появились у своей ракеты");
        return;
    }
    if (p->life().sleep.wake_in_town()) return;
    if (auto* w = dynamic_cast<World*>(world_node()))
        p->life().sleep.place_at_home(w->get_spawn_position(), "Вы появились у маяка высадки");
}
