#include "app/ship_links.h"
#include "app/scene_sibling.h"

#include "creatures/creatures_part.h"

#include <memory>

#include <glm/geometric.hpp>

#include "engine/files/user_paths.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera_3d.h"
#include "frontend/save.h"
#include "net/net.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/prop_placer.h"
#include "props/props_part.h"
#include "sky/observatory.h"
#include "sky/ship.h"
#include "sky/ship_rider.h"
#include "sky/ship_spots.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

// The hero seen as the rider of a ship.
class PlayerRider final : public ShipRider {
public:
    explicit PlayerRider(Player& p) : _p(p) {}
    glm::dvec3 rider_position() const override { return _p.position_d(); }
    void set_rider_position(const glm::dvec3& at) override { _p.set_position_d(at); }
    glm::dvec3 rider_velocity() const override { return _p.velocity; }
    void set_rider_velocity(const glm::dvec3& v) override { _p.velocity = v; }
    glm::dvec3 rider_forward() const override { return _p.look().forward(); }
    void set_rider_forward(const glm::dvec3& f) override {
        _p.look().set_forward(f);
        _p.apply_basis();
    }
    engine::Node* rider_aboard() const override { return _p.aboard; }
    void set_rider_aboard(engine::Node* ship) override { _p.aboard = ship; }
    void set_ship_floor_time(double s) override { _p.ship_floor_t = s; }
    void set_ship_ladder(bool on) override { _p.ship_ladder = on; }
    void leave_ship() override { _p.leave_ship(); }
    engine::BodyId rider_body() const override { return _p.body() ? _p.body()->id() : engine::NO_BODY; }
    engine::Node* rider_node() override { return &_p; }

private:
    Player& _p;
};

}  // namespace

void link_ships(World& world, Net* net) {
    ShipsPart& part = world.add_component(std::make_unique<ShipsPart>());
    auto rider = std::make_shared<std::unique_ptr<PlayerRider>>();
    auto hero = [&world]() { return scene_sibling<Player>(world, "Player"); };
    ShipsPart::Hooks& h = part.hooks;
    h.online = [net] { return net && net->is_net(); };
    h.send_release = [net](int64_t sid) {
        if (net) net->ask_ship_release(sid);
    };
    h.tutorial = [&world] { return world.tutorial_present; };
    // Random landing points keep away from the planet's derelict site.
    h.derelict_site = [&world] {
        const CreaturesPart* c = world.part<CreaturesPart>();
        return c && !c->derelict().empty() ? c->derelict().origin() : glm::dvec3(0.0);
    };
    h.spots_file = engine::user_path(ShipSpots::FILE_NAME);
    h.spots_key = [net, hero] {
        if (net && net->is_net()) return ShipSpots::key_online(net->host(), net->account);
        const Player* p = hero();
        return ShipSpots::key_offline(p && p->save ? p->save->current_slot : std::string());
    };
    h.account = [net] { return net ? net->account : int64_t(0); };
    h.system = [&world] { return scene_sibling<SolarSystem>(world, "SolarSystem"); };
    h.local_player = [hero]() -> engine::Node* { return hero(); };
    h.local_rider = [hero, rider]() -> ShipRider* {
        Player* p = hero();
        if (!p) return nullptr;
        if (!*rider || (*rider)->rider_node() != p) *rider = std::make_unique<PlayerRider>(*p);
        return rider->get();
    };
    h.piloting = [&world](bool on) {
        if (HUD* hud = scene_sibling<HUD>(world, "HUD")) hud->set_piloting(on);
    };
    h.board = [hero](Ship& s) {
        Player* p = hero();
        if (!p) return;
        p->enter_ship(s);
    };
    // The hero's own offline ship: made at a point, the solar system's ship.
    auto own_ship = [&world, &part](const glm::dvec3& at) -> bool {
        Ship* s = part.make_ship(at);
        if (!s) return false;
        if (SolarSystem* sys = scene_sibling<SolarSystem>(world, "SolarSystem")) sys->ship = s;
        return true;
    };
    // The hero's hands place the ship and observatory items; they exist once
    // the hero has started, a frame after the World.
    auto observatory = [&world](const glm::dvec3& spot) -> std::optional<std::vector<std::string>> {
        auto* o = world.make_child<Observatory>();
        o->system = scene_sibling<SolarSystem>(world, "SolarSystem");
        o->at = spot;
        o->align_to_surface();
        return o->activate();
    };
    auto hands_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [hero, own_ship, observatory, hands_linked](double) {
        if (*hands_linked) return;
        Player* p = hero();
        if (!p || !p->hands()) return;
        *hands_linked = true;
        PropPlacer& placer = p->hands()->props();
        if (!placer.make_ship) placer.make_ship = own_ship;
        if (!placer.make_observatory) placer.make_observatory = observatory;
    });
    part.on_started = [net, own_ship, hero](World& w, ShipsPart& ships) {
        if (auto* props = w.part<PropsPart>()) {
            props->services().spawn_ship = own_ship;
            if (net)
                props->services().ask_ship_build = [net](int planet, int64_t pad) { net->ask_ship_build(planet, pad); };
        }
        SolarSystem* sys = scene_sibling<SolarSystem>(w, "SolarSystem");
        if (!sys) return;
        SolarSystem::Hooks& sh = sys->hooks;
        if (!sh.respawn_ship) sh.respawn_ship = [own_ship](const glm::dvec3& at) { own_ship(at); };
        if (!sh.planet_changed && net) sh.planet_changed = [net](int i) { net->planet_changed(i); };
        if (!sh.player_node) sh.player_node = [hero]() -> engine::Node* { return hero(); };
        if (!sh.player_pose)
            sh.player_pose = [hero]() -> std::optional<std::pair<glm::dvec3, glm::dvec3>> {
                const Player* p = hero();
                if (!p) return std::nullopt;
                return std::make_pair(p->position_d(), p->look().forward());
            };
        if (!sh.place_player)
            sh.place_player = [&ships](const glm::dvec3& at, const glm::dvec3& fwd) {
                if (ShipRider* r = ships.hooks.local_rider ? ships.hooks.local_rider() : nullptr) {
                    r->set_rider_position(at);
                    r->set_rider_forward(fwd);
                }
            };
    };
}
