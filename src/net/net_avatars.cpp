// Net on a client: the local player bound to it, the state row it sends 15
// times a second, and the nearest player body a creature may go for.
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/render/texture.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "net/player_state.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "engine/physics/character_body.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "engine/render/camera_3d.h"

using engine::NetArgs;
using engine::NetValue;


Player* Net::local_hero() const { return dynamic_cast<Player*>(_local.get()); }

int Net::shown_planet() const {
    auto* w = dynamic_cast<World*>(world_node());
    if (!w || !w->blocks().planet_index) return 0;
    return w->blocks().planet_index();
}

void Net::attach_local_player(Player* p) {
    _local = p;
    if (!p) return;
    _kit_applied = false;
    apply_kit(*p);
    _flush_pending_world();
    // A new player has no kit on the server: without a home it wakes on a
    // bed of the spawn town at once.
    if (!_placed && glm::length(home_pos) <= 1.0 && p->life().sleep.wake_in_town()) _placed = true;
    if (!p->body()) engine::log_warn("[net] форма столкновений игрока не найдена - шлём центр тела");
}

void Net::cli_put_back(const NetArgs& a) {
    // The server refused where this hero said it went: it stands again at
    // the last place the server accepted (feet, as pushed).
    Player* p = local_hero();
    if (!p || !p->is_inside_tree() || a[0].as_int(-1) != shown_planet()) return;
    const glm::dvec3 feet(a[1].as_vector());
    const glm::dvec3 r = glm::length(feet) > 1.0 ? glm::normalize(feet) : p->up_vector();
    double half = 0.0;
    if (engine::CharacterBody* b = p->body()) half = b->height() / 2.0;
    p->set_position_d(feet + r * half);
    p->velocity = glm::dvec3(0.0);
}

bool Net::push_state() {
    Player* p = local_hero();
    engine::NetTransport* t = _rpc.transport();
    if (!p || !p->is_inside_tree() || !t || !t->is_connected()) return false;
    const glm::dvec3 up = p->up_vector();
    glm::dvec3 feet = p->position_d();
    // The capsule's centre is the body's position: the feet lie half its height below.
    if (engine::CharacterBody* b = p->body()) feet -= up * (b->height() / 2.0);
    const glm::dvec3 fwd = p->camera ? glm::dvec3(p->camera->global_forward()) : p->look().forward();
    PlayerState::Body body;
    body.eat_timer = p->life().survival.eating.eat_timer();
    if (HeroHands* h = p->hands()) {
        body.mine_progress = h->mining().mine_progress();
        body.swing = h->mining().swing();
    }
    body.on_floor = !p->body() || p->body()->is_on_floor();
    body.velocity = p->velocity;
    body.up = up;
    body.walk_speed = p->walk_speed;
    PlayerState::Extras extras;
    extras.lamp = p->inv.equip_light >= 0;
    extras.torch = p->inv.torch_on;
    extras.burning = p->life().is_burning();
    extras.armor = p->inv.equip_armor;
    const int act = PlayerState::act_code(PlayerState::act_of(body), extras);
    const int planet = shown_planet();
    if (!_short_set) {
        // From the first row on, a silent link is given up sooner.
        _short_set = true;
        t->set_peer_timeout(engine::NetTransport::SERVER_ID, PEER_TIMEOUT_MIN, PEER_TIMEOUT_MAX);
    }
    send(engine::NetTransport::SERVER_ID, "push",
         {NetValue(glm::vec3(feet)), NetValue(glm::vec3(fwd)), NetValue(glm::vec3(up)), NetValue(int64_t(act)),
          NetValue(int64_t(p->inv.held_item())), NetValue(int64_t(planet))});
    return true;
}

std::optional<ObjectNet::PlayerBody> Net::nearest_body(const glm::dvec3& at) const {
    std::optional<PlayerBody> best;
    double best_d = 0.0;
    if (Player* p = local_hero(); p && p->is_inside_tree() && !p->is_queued_for_deletion()) {
        best = PlayerBody{p->position_d(), 0};
        best_d = glm::length(best->position - at);
    }
    for (const auto& [peer, ref] : _figures.all()) {
        auto* fig = dynamic_cast<NetAvatar*>(ref.get());
        // A hidden figure's player has gone silent: nothing stands there to bite.
        if (!fig || !fig->is_inside_tree() || fig->is_queued_for_deletion() || !fig->visible) continue;
        const glm::dvec3 pos(fig->global_position());
        const double d = glm::length(pos - at);
        if (!best || d < best_d) {
            best = PlayerBody{pos, peer};
            best_d = d;
        }
    }
    return best;
}

void Net::ask_pvp_shot(int target, double dmg) {
    send(engine::NetTransport::SERVER_ID, "ask_pvp_shot", {NetValue(int64_t(target)), NetValue(dmg)});
}

void Net::ask_pvp(int target, double dmg) {
    send(engine::NetTransport::SERVER_ID, "ask_pvp", {NetValue(int64_t(target)), NetValue(dmg)});
}
