/*
 * Passes the creatures' blows and questions on to the scene's Player, which is looked up by name
 * on each call because it may not be there. Without one, blows are dropped and the answers are
 * false, zero or empty. Peer 0 means the local player; other peers are found among the Net's
 * figures, which exist only when a Net was given.
 */
#include "app/scene_creature_hero.h"
#include "app/scene_sibling.h"

#include "net/net.h"
#include "net/net_avatar.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "world/world.h"

// The creature's blow lands from where it stands, so the hero's cause rule names it.
void SceneCreatureHero::hurt(int amount, const glm::dvec3& from) {
    if (Player* p = scene_sibling<Player>(_world, "Player")) p->life().take_damage(double(amount), from);
}

void SceneCreatureHero::spear_hit(double damage, const glm::dvec3& from) {
    if (Player* p = scene_sibling<Player>(_world, "Player")) p->life().spear_hit(damage, from);
}

void SceneCreatureHero::slow(double seconds) {
    if (Player* p = scene_sibling<Player>(_world, "Player")) p->life().apply_slow(seconds);
}

bool SceneCreatureHero::quiet() const {
    const Player* p = scene_sibling<Player>(_world, "Player");
    return p && p->life().is_quiet();
}

double SceneCreatureHero::noise() const {
    const Player* p = scene_sibling<Player>(_world, "Player");
    return p ? p->noise_left : 0.0;
}

// No alien comes about a hero seated in or aboard a ship.
bool SceneCreatureHero::in_ship() const {
    const Player* p = scene_sibling<Player>(_world, "Player");
    return p && (p->in_ship || p->aboard);
}

std::optional<WatcherHost::Camera> SceneCreatureHero::camera() const {
    const Player* p = scene_sibling<Player>(_world, "Player");
    if (!p) return std::nullopt;
    return WatcherHost::Camera{p->camera_position(), p->camera_forward()};
}

std::optional<glm::dvec3> SceneCreatureHero::player_body(int peer) const {
    // The local position comes from the World itself, so this branch needs no Player node.
    if (peer == 0) return _world.player_position();
    NetAvatar* a = _net ? _net->figures().avatar(peer) : nullptr;
    // A figure outside the tree or about to be deleted counts as no body, so nothing aims at a
    // player who is leaving.
    if (!a || !a->is_inside_tree() || a->is_queued_for_deletion()) return std::nullopt;
    return a->figure_position();
}

bool SceneCreatureHero::saber_blocks(int peer, const glm::dvec3& from) {
    if (peer == 0) {
        Player* p = scene_sibling<Player>(_world, "Player");
        return p && p->saber_blocks(from);
    }
    NetAvatar* a = _net ? _net->figures().avatar(peer) : nullptr;
    // The roll is drawn only when the figure exists, so a missing avatar does not advance the
    // random sequence.
    return a && a->saber_blocks(from, _roll.randf());
}
