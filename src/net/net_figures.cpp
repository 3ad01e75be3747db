/*
 * Keeps one figure node per visible peer by comparing Net's roster with the _shown map. refresh()
 * walks the peers, then creates, hides, poses or frees their figures, and a last sweep drops
 * entries whose peer or node is gone. The nodes are owned by the scene tree; _shown holds only
 * references, so each use checks for null. forget() and clear() release figures outside that
 * cycle, and both queue the node for deletion before dropping the entry.
 */
#include "net/net_figures.h"

#include "engine/scene/scene_tree.h"
#include "frontend/skin_dresser.h"
#include "items/items_part.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "net/player_state.h"
#include "net/skin_net.h"
#include "player/footsteps.h"
#include "player/hero_gear.h"
#include "player/player.h"
#include "world/world.h"

namespace {

// Sounds and pictures come from the local hero's services and the World's
// pictures; a headless client has neither and its figures stay silent. The
// figures live under the World, so what they reach of it outlives them.
void figure_presentation(const Net& net, NetAvatar::Services& sv, World* world) {
    if (Player* hero = net.local_hero()) {
        sv.sfx = hero->sfx;
        sv.audio = hero->audio;
    }
    // The hero is looked up at each call, not captured, so the figure follows whichever hero
    // exists then and gets null while there is none. The sfx and audio values above are taken
    // once, when the figure is made.
    sv.footsteps = [&net]() -> Footsteps* {
        Player* hero = net.local_hero();
        return hero && hero->hero_gear() ? &hero->hero_gear()->footsteps() : nullptr;
    };
    if (!world) return;
    sv.block_at = [world](const glm::dvec3& at) { return world->get_block_at(at); };
    if (ItemsPart* items = world->part<ItemsPart>())
        sv.item_picture = [items](int item) { return items->pictures().item_sprite(item); };
}

}  // namespace

NetFigures::NetFigures(Net& net) : _net(net) {}

// Defined here because the header only forward-declares SkinDresser, and the unique_ptr needs the
// complete type to delete it.
NetFigures::~NetFigures() = default;

NetAvatar* NetFigures::avatar(int peer) const {
    auto it = _shown.find(peer);
    return it == _shown.end() ? nullptr : dynamic_cast<NetAvatar*>(it->second.get());
}

void NetFigures::refresh(int shown) {
    engine::SceneTree* tree = _net.tree();
    if (!tree || !tree->current_scene()) return;
    engine::Node* scene = tree->current_scene();
    engine::Node* host = scene->find_child("World");
    if (!host) host = scene;
    auto* world = dynamic_cast<World*>(host);
    const double t = _net.now();
    // Made once, on the first refresh with models enabled; without them the figures get a null
    // dresser.
    if (!_dresser && _net.avatar_models) _dresser = std::make_unique<SkinDresser>();
    for (const auto& [id, e] : _net.peers) {
        // A peer known only from the login answer has no place yet.
        if (e.t <= 0.0) continue;
        NetAvatar* fig = avatar(id);
        // Silence is tested before the planet, so a silent peer's figure is only hidden and comes
        // back with its next fresh row.
        if (e.t < t - Net::STALE_TIME) {
            if (fig) fig->visible = false;
            continue;
        }
        if (e.planet.value_or(0) != shown) {
            if (fig) fig->queue_free();
            _shown.erase(id);
            continue;
        }
        if (!fig) {
            NetAvatar::Services sv;
            sv.link = &_net;
            sv.dresser = _dresser.get();
            sv.physics = world ? &world->physics() : nullptr;
            sv.load_models = _net.avatar_models;
            figure_presentation(_net, sv, world);
            fig = static_cast<NetAvatar*>(host->add_child(std::make_unique<NetAvatar>(id, sv)));
            fig->setup(e.nick.empty() ? std::string("Игрок") : e.nick, id);
            _shown[id] = fig;
        }
        fig->visible = true;
        fig->aim(glm::dvec3(e.pos), glm::dvec3(e.fwd), glm::dvec3(e.up));
        const int64_t a = e.act.value_or(0);
        const PlayerState::Decoded d = PlayerState::decode(a);
        fig->show_state(d.action, int(e.item.value_or(-1)));
        fig->show_lamp(d.lamp);
        fig->show_torch(d.torch);
        fig->show_fire(d.fire);
        fig->show_wear(d.wear);
        const int skin = _net.skin_net ? _net.skin_net->skin_of_peer(id) : -1;
        fig->show_skin(skin < 0 ? 0 : skin);
    }
    // The loop above visits only peers still in the roster, so entries of departed ones, or
    // entries whose node died elsewhere, are dropped here.
    for (auto it = _shown.begin(); it != _shown.end();) {
        if (!_net.peers.count(it->first) || !it->second.get()) {
            if (engine::Node* n = it->second.get()) n->queue_free();
            it = _shown.erase(it);
        } else {
            ++it;
        }
    }
}

void NetFigures::forget(int peer) {
    if (auto it = _shown.find(peer); it != _shown.end()) {
        if (engine::Node* n = it->second.get()) n->queue_free();
        _shown.erase(it);
    }
}

void NetFigures::clear() {
    for (auto& [id, ref] : _shown)
        if (engine::Node* n = ref.get()) n->queue_free();
    _shown.clear();
}
