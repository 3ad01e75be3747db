/*
 * Takes the hero from death to a new body or to the end of the game. respawn() is the entry: it
 * counts the death, leaves the grave while the hero still lies where it died, and then picks a way
 * back. Online that is one of three places; offline it is a pod, chosen from a menu when several
 * have prints. The menu leaves the flow pending until its callback runs, and pending() keeps a
 * second death from starting meanwhile.
 */
#include "player/death_flow.h"

#include <algorithm>
#include <limits>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/corpse.h"
#include "player/hero_survival.h"
#include "player/inventory.h"
#include "player/life_host.h"
#include "props/bio_pod.h"
#include "player/sleep_wake.h"

namespace {

// The outward unit direction from the planet's centre at the origin. A point at the centre has
// none, so it gets +Y instead of NaN.
glm::dvec3 radial(const glm::dvec3& p) { return glm::dot(p, p) > 1e-12 ? glm::normalize(p) : glm::dvec3(0, 1, 0); }

}  // namespace

void DeathFlow::respawn() {
    // A repeated call while the menu is up or the game is over must not count the death again or
    // leave another grave.
    if (pending()) return;
    Vitals& v = _s.vitals;
    if (_s.stats.grace_left() > 0.0) {
        v.health = std::max(v.health, 1.0);  // a fresh body cannot die again at once
        return;
    }
    _s.stats.count_death(_host.now_s(), v.hunger);
    _sleep.end_sleep_by_death();
    // The grave reads the hero's position, up and facing, so it has to be made before any branch
    // below moves the hero.
    leave_corpse();
    if (_host.online()) {
        _host.push_kit();
        const int here = _host.active_planet();
        const auto bed = _host.home();
        const auto deck = _host.own_ship_deck();
        // The bed wins only on the planet where the hero died, or when there is no ship. With the
        // hero on planet 1 and a ship present, a bed on 1 is used, while a bed on 2 loses to the
        // ship.
        if (deck && (!bed || bed->second != here)) {
            respawn_at_ship(*deck);
        } else if (bed) {
            // The bed's position belongs to its own planet, so the planet changes before the hero
            // is placed.
            if (bed->second != here) {
                _host.leave_seat_and_deck();
                _host.change_planet(bed->second);
            }
            respawn_at_bed(bed->first);
        } else {
            respawn_at_start();
        }
        return;
    }
    // Empty pods stay in the list at first, so that having no pod at all and having only pods
    // without prints end the game with different reasons.
    std::vector<PodOption> opts = pod_options();
    if (opts.empty()) {
        game_over("Капсулы нет. Печатать тело не из чего и негде.");
        return;
    }
    std::erase_if(opts, [](const PodOption& o) { return o.prints <= 0; });
    if (opts.empty()) game_over("Биопринтеры пусты: сырья на новое тело не осталось.");
    else if (opts.size() == 1) respawn_in_pod(opts[0]);
    else open_pod_menu(std::move(opts));
}

void DeathFlow::leave_corpse() {
    engine::Node* world = _host.world_node();
    // With nothing to drop, or no world to hold it, no grave is made and the bag stays as it is.
    if (!world || _inv.inventory.empty()) return;
    const glm::dvec3 u = _host.hero_up();
    auto grave = std::make_unique<Corpse>();
    Corpse& c = *grave;
    c.world = world;
    c.owner_name = _host.display_name();
    c.cause = _s.stats.last_death_cause;
    if (_host.online()) c.owner_acc = _host.account();
    c.position = glm::vec3(_host.hero_position() - u * 0.6);
    c.loot = _inv.take_all();  // equipped armour and light included; pins and order start afresh
    _host.grave_made(c);       // links, and online the network id and the report
    // The world takes ownership here. The object itself does not move, so the reference c stays
    // valid for the calls below.
    world->add_child(std::move(grave));
    c.settle(c.position_d(), _host.hero_facing());
    _host.grave_settled(c);
    c.play_fall();
    _host.notify("На месте гибели осталась могилка с вашими вещами - ищите голубой луч");
}

// Joins the live pods of the active world with those in saved planet records, which carry a null
// node. The two sources are not matched against each other, so the count relies on a pod being in
// just one of them.
std::vector<PodOption> DeathFlow::pod_options() const {
    std::vector<PodOption> out;
    const int here = _host.active_planet();
    if (engine::Node* world = _host.world_node())
        for (engine::Node* n : world->children())
            if (auto* p = dynamic_cast<Pod*>(n); p && !p->is_queued_for_deletion())
                out.push_back({here, p, p->position_d(), p->prints_left()});
    if (const auto* store = _host.planet_store())
        for (const auto& [planet, record] : *store) {
            if (!record.is_object() || !record.contains("pods") || !record["pods"].is_array()) continue;
            for (const engine::Json& pod : record["pods"]) {
                if (!pod.is_object()) continue;
                // A record with a missing or malformed position still counts as a pod and keeps
                // the origin as its place.
                glm::dvec3 pos(0.0);
                if (const auto it = pod.find("pos"); it != pod.end() && it->is_array() && it->size() == 3 &&
                                                     (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
                    pos = {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()};
                out.push_back({planet, nullptr, pos, Pod::record_prints(pod)});
            }
        }
    return out;
}

int DeathFlow::prints_total() const {
    int n = 0;
    // A negative count adds nothing instead of eating into other pods: 3, 0 and -1 give 3.
    for (const PodOption& o : pod_options()) n += std::max(o.prints, 0);
    return n;
}

std::string DeathFlow::option_text(const PodOption& opt, int number) const {
    const std::string here = opt.planet == _host.active_planet() ? " (здесь)" : "";
    return engine::strf("%s%s — капсула %d · печатей: %d", _host.planet_title(opt.planet).c_str(), here.c_str(),
                        number, opt.prints);
}

void DeathFlow::open_pod_menu(std::vector<PodOption> opts) {
    _choosing_pod = true;
    _host.set_hidden(true);
    const int here = _host.active_planet();
    // Pods on this planet come first, and otherwise the order is kept. Numbers restart per planet:
    // options on planets 2, 1, 2 with the hero on 1 become 1, 2, 2 and are labelled 1, 1, 2.
    std::stable_partition(opts.begin(), opts.end(), [&](const PodOption& o) { return o.planet == here; });
    _menu = std::move(opts);
    std::vector<std::string> buttons;
    std::map<int, int> per_planet;
    for (const PodOption& o : _menu) buttons.push_back(option_text(o, ++per_planet[o.planet]));
    const bool shown = _host.has_hud() &&
                       _host.open_respawn_menu("Вы погибли. В какой капсуле напечатать новое тело?",
                                               "Вещи остались на месте гибели", buttons, [this](int k) {
                                                   // A press that comes after the choice was made, or
                                                   // with an index outside the menu, does nothing. The
                                                   // callback's index refers to the reordered _menu, so
                                                   // that list must not change while the menu is open.
                                                   if (k < 0 || k >= int(_menu.size()) || !_choosing_pod) return;
                                                   const PodOption chosen = _menu[size_t(k)];
                                                   _host.close_respawn_menu();
                                                   _host.capture_pointer(true);
                                                   respawn_in_pod(chosen);
                                               });
    if (shown) {
        _host.capture_pointer(false);
        return;
    }
    respawn_in_pod(_menu.front());  // no HUD to ask with: the first choice
}

void DeathFlow::respawn_in_pod(const PodOption& opt) {
    _choosing_pod = false;
    _host.set_hidden(false);
    Pod* pod = opt.node;
    bool moved = false;
    // Without a live node the pod is looked up again by place: once its planet is active, the pod
    // nearest to the stored position is taken, since a record holds no pointer to it.
    if (!pod || pod->is_queued_for_deletion()) {
        _host.leave_seat_and_deck();
        if (opt.planet != _host.active_planet()) {
            _host.change_planet(opt.planet);
            moved = true;
        }
        pod = nullptr;
        double best = std::numeric_limits<double>::infinity();
        if (engine::Node* world = _host.world_node())
            for (engine::Node* n : world->children())
                if (auto* p = dynamic_cast<Pod*>(n); p && !p->is_queued_for_deletion())
                    if (const double d = glm::distance(p->position_d(), opt.pos); d < best) best = d, pod = p;
    }
    // The print is spent here, and this result decides, not opt.prints, which is only the count
    // from when the options were listed.
    if (!pod || !pod->spend_print()) {
        game_over("Биопринтер пуст: сырья на новое тело не осталось.");
        return;
    }
    stand_up_at(*pod);
    if (moved)
        _host.notify(engine::strf("Тело напечатано в капсуле на планете %s. Печатей осталось: %d",
                                  _host.planet_title(opt.planet).c_str(), pod->prints_left()));
}

void DeathFlow::stand_up_at(Pod& pod) {
    _host.place_hero(pod.position_d() + radial(pod.position_d()) * STAND_IN_POD);
    _s.vitals.revive();
    _s.burning.burn_left = 0.0;
    // During these 6 s respawn() answers a new death by raising health to at least 1, so one
    // hazard at the pod cannot use up several prints in a row.
    _s.stats.set_grace_left(PRINT_GRACE);
    _s.stats.forget_position();
    _host.new_facing();
    _sleep.wake_in_pod();
    if (!_host.has_hud()) return;
    // Counted after the print was spent, so 0 means that this body is the last one.
    const int n = prints_total();
    _sleep.set_wake_note(n == 0 ? "ЭТО ПОСЛЕДНЕЕ ТЕЛО! Положите еду в капсулу - иначе следующая смерть станет концом игры"
                                : engine::strf("Тело напечатано. Осталось печатей: %d", n));
    _host.notify(_sleep.wake_note());
}

void DeathFlow::_wake_fresh() {
    _s.vitals.revive();
    _s.stats.forget_position();
}

void DeathFlow::respawn_at_ship(const glm::dvec3& deck) {
    _host.leave_seat_and_deck();
    _host.place_hero(deck);
    _host.stand_aboard_own_ship();
    _host.new_facing();
    _wake_fresh();
    _host.notify("Вы очнулись в своей ракете");
}

void DeathFlow::respawn_at_bed(const glm::dvec3& at) {
    _host.place_hero(at + radial(at) * BED_HEIGHT);
    _sleep.set_await_ground(SleepWake::GROUND_WAIT);
    _host.new_facing();
    _wake_fresh();
    _host.notify("Вы очнулись в своей кровати");
}

void DeathFlow::respawn_at_start() {
    _wake_fresh();
    // A true answer ends the search for a place; only otherwise is the hero put at the landing
    // point.
    if (_sleep.wake_in_town()) return;
    _host.place_hero(_host.spawn_position());
    _host.new_facing();
    _host.notify(_host.spawn_beacon_stands() ? "Вы очнулись у маяка высадки" : "Вы очнулись у точки высадки");
}

void DeathFlow::game_over(const std::string& reason) {
    // The tutorial cannot be lost, so there the call changes nothing. Elsewhere the flag is never
    // cleared by this class, which keeps pending() true and later deaths ignored.
    if (_game_over_started || _host.tutorial()) return;
    _game_over_started = true;
    _choosing_pod = false;
    _host.set_hidden(true);
    _host.end_game(reason);
}
