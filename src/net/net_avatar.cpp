/*
 * Builds and runs the body of one peer: its model, name label, hitbox, held item, worn parts,
 * lights, flames and sounds. setup() makes the nodes once, aim() sets where the figure should be
 * and look, and the show_ methods change what is seen when a value differs from the last one.
 * step() then eases the figure toward the aimed place each frame and moves the hand, greeting,
 * footsteps and sounds after it. step() does nothing until the first aim(), which puts the figure
 * straight at its place. Lights, sprites and audio players are made on first need and kept; an
 * absent service or model leaves that part out.
 */
#include "net/net_avatar.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/core/utf8.h"
#include "engine/files/user_paths.h"
#include "engine/render/animation_player.h"
#include "engine/render/font.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/label_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite_3d.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "frontend/skin_dresser.h"
#include "frontend/skins.h"
#include "items/gear_rules.h"
#include "world/item_ids.h"
#include "items/items.h"
#include "net/avatar_link.h"
#include "net/head_look.h"
#include "net/net_hitbox.h"
#include "net/player_state.h"
#include "player/footsteps.h"

namespace {

// One act and the ways to find its clip: an exact base name first, then words sought inside the
// clip names.
struct ClipRow {
    int act;
    std::string_view base;  // empty: no base clip
    // Must be in lower case, because clip_for() lowers the clip name, not the word, before it
    // searches.
    std::vector<std::string_view> words;
};

const std::vector<ClipRow>& clip_rows() {
    static const std::vector<ClipRow> rows = {
        {PlayerState::IDLE, "Idle", {"idle", "stand", "покой"}},
        {PlayerState::WALK, "Walk", {"walk", "ходь"}},
        {PlayerState::RUN, "Run", {"run", "sprint", "бег"}},
        {PlayerState::JUMP, "Jump", {"jump", "fall", "прыж"}},
        {PlayerState::MINE, "Attack", {"mine", "attack", "hit", "swing", "удар"}},
        {PlayerState::EAT, "", {"eat", "drink", "ед"}},
    };
    return rows;
}

// A held item with a model of its own; size is the length its longest side is scaled to.
struct HeldRow {
    int item;
    std::string_view file;
    double size;
};

// The three sabers share one file, and show_model() tells them apart by recolouring the blade.
constexpr HeldRow AV_MODELS[] = {
    {ItemIds::BLASTER, "models/Blaster/blaster.glb", 0.36},
    {ItemIds::RIFLE, "models/Rifle/rifle.glb", 0.7},
    {ItemIds::SABER_BLUE, "models/Saber/saber.glb", 1.0},
    {ItemIds::SABER_GREEN, "models/Saber/saber.glb", 1.0},
    {ItemIds::SABER_RED, "models/Saber/saber.glb", 1.0},
};

// Depth first, the node itself included, so the first match in tree order wins. A null start gives
// null, which lets callers pass a model that may be absent.
engine::Node* find_named(engine::Node* n, std::string_view name) {
    if (!n) return nullptr;
    if (n->name() == name) return n;
    for (engine::Node* c : n->children())
        if (engine::Node* f = find_named(c, name)) return f;
    return nullptr;
}

// The transform from `node` into the space of its ancestor `top`.
glm::mat4 matrix_to(const engine::Node* top, const engine::Node* node) {
    // Climbs from the node and puts each parent's matrix in front. The matrix of `top` itself is
    // left out, so the result doesn't depend on how `top` is placed or scaled; plain nodes without
    // a transform add nothing.
    glm::mat4 m(1.0f);
    for (const engine::Node* n = node; n && n != top; n = n->parent())
        if (auto* n3 = dynamic_cast<const engine::Node3D*>(n)) m = n3->local_matrix() * m;
    return m;
}

// The lowest and highest point of every mesh under `root`, in root's space.
bool measure(engine::Node3D* root, glm::vec3& lo, glm::vec3& hi) {
    bool any = false;
    // The bounds start inside out so that the first point replaces both. When the result is false
    // they are still inside out and must not be used.
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh) {
            const engine::Aabb box = mi->mesh->aabb();
            if (box.valid) {
                const glm::mat4 m = matrix_to(root, mi);
                for (const glm::vec3& c : {box.min, box.max}) {
                    const glm::vec3 p = glm::vec3(m * glm::vec4(c, 1.0f));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                    any = true;
                }
            }
        }
        for (engine::Node* c : n->children()) walk(c);
    };
    walk(root);
    return any;
}

// Removes the part of v along u, which must be of unit length. The result isn't normalised and is
// near zero when v runs along u.
glm::dvec3 flat(const glm::dvec3& v, const glm::dvec3& u) { return v - u * glm::dot(v, u); }

// Radians from a to b, positive when counterclockwise seen from the tip of u. With u = (0,1,0), a
// = (1,0,0) and b = (0,0,-1), the cross product is (0,1,0) and the result is +90 degrees. Both a
// and b should already be flat to u.
double signed_angle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& u) {
    return std::atan2(glm::dot(glm::cross(a, b), u), glm::dot(a, b));
}

glm::dvec3 turn_about(const glm::dvec3& v, const glm::dvec3& u, double angle) {
    // The fourth component is 0 because v is a direction, not a point.
    return glm::dvec3(glm::rotate(glm::dmat4(1.0), angle, u) * glm::dvec4(v, 0.0));
}

// Strips scale and skew so that quat_cast gets a pure rotation. The y axis keeps its direction, z
// is squared up against it and x follows from the two; y must not be zero.
glm::mat3 orthonormal(const glm::mat3& m) {
    const glm::vec3 y = glm::normalize(m[1]);
    glm::vec3 z = m[2] - y * glm::dot(y, m[2]);
    z = glm::length(z) > 1e-6f ? glm::normalize(z) : glm::vec3(0, 0, 1);
    return glm::mat3(glm::cross(y, z), y, z);
}

}  // namespace

// The random sequence is seeded from the peer, so figures differ from each other while one peer
// repeats its own: peer 2 gives 2 * 7919 + 13 = 15851. The product is taken in 64 bits so that a
// large id can't overflow.
NetAvatar::NetAvatar(int peer_id, Services services)
    : engine::Node3D("Avatar" + std::to_string(peer_id)),
      _peer(peer_id),
      _services(std::move(services)),
      _rng(int64_t(peer_id) * 7919 + 13) {}

NetAvatar::~NetAvatar() = default;

// Picks the clip for an act: the skin's variant, then the plain base name, then the first clip
// containing one of the row's words. For EAT, which has no base, a clip "Drink_Loop" matches on
// "drink" and is returned in its own spelling. An empty result means there is nothing to play.
std::string NetAvatar::clip_for(const std::vector<std::string>& clips, int act, int skin_code) {
    if (clips.empty()) return {};
    for (const ClipRow& row : clip_rows()) {
        if (row.act != act) continue;
        if (!row.base.empty()) {
            const std::string variant = Skins::clip_variant(row.base, skin_code < 0 ? 0 : skin_code);
            for (const std::string& want : {variant, std::string(row.base)})
                if (std::find(clips.begin(), clips.end(), want) != clips.end()) return want;
        }
        // Clips are the outer loop, so the order of the model's clips decides between several
        // matches, not the order of the words.
        for (const std::string& c : clips) {
            const std::string l = engine::Utf8::lower(c);  // clip names may be Cyrillic
            for (std::string_view w : row.words)
                if (l.find(w) != std::string::npos) return c;
        }
        return {};
    }
    return {};
}

// Pairs of part name and material name for a wear code. Code 1 gives eleven pairs, an inner and an
// outer one for five parts plus the head; 2 and 3 cover only the outer body and arms. Other codes
// give none, which leaves the figure bare of wear.
std::vector<std::pair<std::string, std::string>> NetAvatar::paint_of(int wear_code) {
    std::vector<std::pair<std::string, std::string>> out;
    switch (wear_code) {
        case 1:
            for (const char* p : {"Body", "LArm", "RArm", "LLeg", "RLeg"}) {
                out.emplace_back(p, "suit_in");
                out.emplace_back(std::string(p) + "Out", "suit");
            }
            out.emplace_back("HeadOut", "visor");
            break;
        case 2:
        case 3:
            for (const char* p : {"BodyOut", "LArmOut", "RArmOut"}) out.emplace_back(p, wear_code == 2 ? "chitin" : "fur");
            break;
        default: break;
    }
    return out;
}

std::shared_ptr<engine::Material> NetAvatar::wear_material(const std::string& name) {
    // One set for every figure of the run, made on first use and never changed.
    static const std::map<std::string, std::shared_ptr<engine::Material>> cache = [] {
        auto make = [](glm::vec4 c, float rough, float metal, bool blend) {
            auto m = std::make_shared<engine::StandardMaterial>();
            m->albedo_color = c;
            m->roughness = rough;
            m->metallic = metal;
            if (blend) {
                // A see-through surface doesn't write depth, or it would hide what is drawn behind
                // it later.
                m->state.transparency = engine::Transparency::AlphaBlend;
                m->state.depth_write = false;
            }
            return std::shared_ptr<engine::Material>(m);
        };
        return std::map<std::string, std::shared_ptr<engine::Material>>{
            {"suit", make({0.92f, 0.93f, 0.9f, 1.0f}, 0.6f, 0.0f, false)},
            {"suit_in", make({0.84f, 0.86f, 0.83f, 1.0f}, 0.7f, 0.0f, false)},
            {"visor", make({0.08f, 0.12f, 0.16f, 0.6f}, 0.08f, 0.6f, true)},
            {"chitin", make({0.4f, 0.24f, 0.42f, 1.0f}, 0.3f, 0.35f, false)},
            {"fur", make({0.46f, 0.33f, 0.21f, 1.0f}, 1.0f, 0.0f, false)},
        };
    }();
    auto it = cache.find(name);
    // An unknown name gives null, which as an override means the mesh keeps its own material.
    return it == cache.end() ? nullptr : it->second;
}

void NetAvatar::setup(const std::string& who, int peer_id) {
    // The hitbox doubles as the mark that setup has run, so a second call changes nothing, not
    // even the name.
    if (_hit) return;
    // Zero keeps the peer given to the constructor. This has to come before the hitbox is set up
    // with _peer.
    if (peer_id) _peer = peer_id;
    _nick = who;
    _hit = make_child<NetHitbox>();
    _hit->link = _services.link;
    _hit->setup(_peer, BODY_HEIGHT, 0.35, _services.physics);
    make_child<engine::Node3D>("Steps");
    if (_services.load_models) build_model();
    _label = make_child<engine::Label3D>("Nick");
    _label->text = who;
    _label->font = engine::Font::shared_default();
    _label->font_size = 48.0f;
    _label->pixel_size = 0.004f;
    _label->no_depth_test = true;
    _label->outline_size = 6.0f;
    _label->position = glm::vec3(0.0f, float(NICK_HEIGHT), 0.0f);
}

// Loads the body and fits it to BODY_HEIGHT, then adds the animation player and the head control.
// If the file can't be loaded, _model, _anim and _head stay unset and the other methods skip what
// depends on them.
void NetAvatar::build_model() {
    engine::GltfScene scene = engine::load_glb(engine::resource_path(MODEL_PATH));
    if (!scene.ok) return;
    auto holder = std::make_unique<engine::Node3D>("Model");
    holder->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(float(MODEL_YAW_DEGREES)), glm::vec3(0, 1, 0)));
    holder->add_child(std::move(scene.root));
    _model = static_cast<engine::Node3D*>(add_child(std::move(holder)));
    glm::vec3 lo, hi;
    if (measure(_model, lo, hi)) {
        // In the holder's own space, before its scale: the turn about up
        // changes no heights.
        const float height = hi.y - lo.y;
        // A flat or empty model would make the scale explode, so it is left at its own size.
        if (height >= 0.001f) {
            // Position applies after scale, so the lowest point ends at lo.y * k - lo.y * k -
            // MODEL_SINK, just under the figure's origin. For a model reaching from -1 to 3, k is
            // BODY_HEIGHT / 4 and the lift is k less the sink.
            const float k = float(BODY_HEIGHT) / height;
            _model->scale = glm::vec3(k);
            _model->position = glm::vec3(0.0f, -lo.y * k - float(MODEL_SINK), 0.0f);
        }
    }
    if (!scene.animations.empty()) {
        _anim = static_cast<engine::AnimationPlayer*>(
            add_child(std::make_unique<engine::AnimationPlayer>(std::move(scene.animations), _model)));
    }
    // The skeleton: the model's bone tree.
    auto* skeleton = dynamic_cast<engine::Node3D*>(find_named(_model, "Armature"));
    if (skeleton) {
        _head = static_cast<HeadLook*>(skeleton->add_child(std::make_unique<HeadLook>()));
        // Comes after the animation player is made, since the head control is handed it; _anim is
        // null here for a model without clips.
        _head->attach(skeleton, _anim);
    }
}

// Stores the target; step() does the moving. Near-zero directions are ignored, so the last good
// look and up stay and normalising never divides by zero.
void NetAvatar::aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up) {
    _want_pos = pos;
    if (glm::dot(fwd, fwd) > 0.001) _look = glm::normalize(fwd);
    if (glm::dot(up, up) > 0.001) _up = glm::normalize(up);
    // The first target is taken at once with a full turn. Otherwise the figure would slide in from
    // the origin.
    if (!_aimed) {
        _aimed = true;
        position = glm::vec3(pos);
        face(1.0);
    }
    // The hitbox goes where the figure is drawn now, not to the target it is still moving toward.
    if (_hit) _hit->follow(glm::dvec3(position), _up);
}

void NetAvatar::show_state(int act, int item) {
    if (act != _act) {
        _act = act;
        play_act();
    }
    if (item != _item) {
        _item = item;
        show_item();
    }
}

// Starts the clip for the current act, unless it is already the one in _clip, so a running loop
// isn't restarted. When no clip fits, the old one goes on. Clearing _clip beforehand forces a
// fresh start.
void NetAvatar::play_act() {
    if (!_anim) return;
    // A greeting goes on through idling and walking.
    if (_greet_left > 0.0 && (_act == PlayerState::IDLE || _act == PlayerState::WALK)) return;
    // Any other act, such as running or mining, cuts the greeting short.
    _greet_left = 0.0;
    const std::string c = clip_for(_anim->clip_names(), _act, _skin);
    if (c.empty() || c == _clip) return;
    const bool loop = _act == PlayerState::IDLE || _act == PlayerState::WALK || _act == PlayerState::RUN;
    // _clip is noted only when playing succeeded, so a failed start is tried again on the next
    // call.
    if (_anim->play(c, loop, BLEND)) _clip = c;
}

void NetAvatar::show_skin(int code) {
    code = Skins::valid(code);
    if (code == _skin) return;
    // A negative _skin means none was shown yet, which counts as a new kind. Clip variants depend
    // on the skin, so the act is then started anew.
    const bool new_prof = _skin < 0 || Skins::prof(_skin) != Skins::prof(code);
    _skin = code;
    if (_services.dresser && _model) _services.dresser->apply(_model, code);
    if (new_prof) {
        _clip.clear();
        play_act();
    }
}

void NetAvatar::show_lamp(bool on) {
    // Nothing to do when the state is unchanged, except when the lamp should be lit but has not
    // been made.
    if (on == _lamp_on && (!on || _lamp)) return;
    _lamp_on = on;
    if (on && !_lamp) {
        _lamp = make_child<engine::OmniLight3D>("Lamp");
        _lamp->position = {0.34f, 1.116f, -0.5f};
        _lamp->color = {1.0f, 0.84f, 0.58f};
        _lamp->energy = 3.2f;
        _lamp->range = 20.0f;
        _lamp->attenuation = 1.0f;
    }
    if (!_lamp) return;
    // The lamp is hidden rather than removed, and its place in the light group follows, so that a
    // dark lamp isn't found there as a fire.
    _lamp->visible = on;
    if (on)
        _lamp->add_to_group("world_fire_light");
    else
        _lamp->remove_from_group("world_fire_light");
}

void NetAvatar::show_torch(bool on) {
    if (on && !_torch) {
        _torch = make_child<engine::SpotLight3D>("Torch");
        _torch->position = {0.2f, 1.35f, -0.3f};
        _torch->color = {1.0f, 0.96f, 0.86f};
        _torch->energy = 4.0f;
        _torch->range = 26.0f;
        _torch->spot_angle_degrees = 22.0f;
        _torch->spot_attenuation = 0.6f;
    }
    if (_torch) _torch->visible = on;
}

void NetAvatar::show_fire(bool on) {
    // Same rule as for the lamp: an unchanged state is skipped unless the flames still have to be
    // made.
    if (on == _fire_on && (!on || _fire)) return;
    _fire_on = on;
    if (on && !_fire) {
        _fire = make_child<engine::Node3D>("Fire");
        auto* glow = _fire->make_child<engine::OmniLight3D>("Glow");
        glow->color = {1.0f, 0.5f, 0.18f};
        glow->energy = 1.6f;
        glow->range = 6.0f;
        glow->position = {0.0f, 1.08f, 0.0f};
        // The flames: a few glowing puffs around the body that flicker in step().
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->state.unshaded = true;
        mat->state.transparency = engine::Transparency::AlphaBlend;
        mat->state.depth_write = false;
        mat->albedo_color = {1.0f, 0.55f, 0.12f, 0.8f};
        mat->emission = {1.0f, 0.45f, 0.1f};
        // The six puffs share this one mesh and material; only their position and scale differ,
        // and step() sets those.
        auto puff = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.16f, 0.32f, 8, 4), mat);
        for (int k = 0; k < 6; ++k) {
            auto* p = _fire->make_child<engine::MeshInstance3D>("Puff" + std::to_string(k));
            p->mesh = puff;
            p->cast_shadow = false;
        }
    }
    if (!_fire) return;
    _fire->visible = on;
    for (engine::Node* c : _fire->children())
        if (c->name() == "Glow") {
            if (on)
                c->add_to_group("world_fire_light");
            else
                c->remove_from_group("world_fire_light");
        }
    // The crackle of the burning, heard to 18 m; step() starts it again each
    // time it ends while the flames stay.
    if (on && _services.sfx) {
        if (engine::AudioPlayer* p = sound(_fire_sfx, 3.0, 18.0); p && !p->playing()) {
            // The stream is chosen once and kept by the player for later fires.
            if (!p->stream()) p->set_stream(_services.sfx->fire(3));
            p->set_position(glm::dvec3(global_position()));
            p->play();
        }
    } else if (!on && _fire_sfx) {
        _fire_sfx->stop();
    }
}

// Indexes the body's meshes by node name, once. The map holds plain pointers into _model, so it is
// good only while that tree stays as it is. Several meshes may share a name and are then painted
// together.
void NetAvatar::collect_parts() {
    if (_parts_done || !_model) return;
    _parts_done = true;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n)) _parts[n->name()].push_back(mi);
        for (engine::Node* c : n->children()) walk(c);
    };
    walk(_model);
}

void NetAvatar::show_wear(int code) {
    if (code == _wear) return;
    _wear = code;
    collect_parts();
    // Every override is cleared first, because the new wear may cover fewer parts than the old:
    // going from code 1 to 2 must free the legs and head.
    for (auto& [name, list] : _parts)
        for (engine::MeshInstance3D* mi : list) mi->material_override = nullptr;
    for (const auto& [part, material] : paint_of(code)) {
        auto it = _parts.find(part);
        if (it == _parts.end()) continue;
        for (engine::MeshInstance3D* mi : it->second) mi->material_override = wear_material(material);
    }
}

void NetAvatar::show_item() {
    // Changing from one saber to another doesn't count as going out, so the hum isn't stopped
    // here.
    if (_saber_lit && !GearRules::is_saber(_item)) {
        _saber_lit = false;
        if (_hum_sfx) _hum_sfx->stop();
        if (_services.sfx) play_at_hand(_services.sfx->saber_off(1));
    }
    if (_held) {
        // The pointer is cleared along with the node, as a null _held is how the other methods
        // know there is no model in the hand.
        remove_child(_held);
        _held = nullptr;
    }
    // The model goes first: show_sprite() looks at _held to decide whether a picture is needed.
    if (_services.load_models) show_model();
    show_sprite();
}

void NetAvatar::show_model() {
    for (const HeldRow& row : AV_MODELS) {
        if (row.item != _item) continue;
        engine::GltfScene scene = engine::load_glb(engine::resource_path(row.file));
        // With _held left null, show_sprite() falls back to the item's picture.
        if (!scene.ok) break;
        auto holder = std::make_unique<engine::Node3D>("HeldModel");
        holder->position = HAND_REST;
        holder->add_child(std::move(scene.root));
        _held = static_cast<engine::Node3D*>(add_child(std::move(holder)));
        glm::vec3 lo, hi;
        if (measure(_held, lo, hi)) {
            const float side = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
            // Fits the longest side to the row's size. A rifle model 2.0 long gets 0.7 / 2.0 =
            // 0.35.
            if (side > 0.001f) _held->scale = glm::vec3(float(row.size) / side);
        }
        if (GearRules::is_saber(_item)) {
            // The same 70 degrees that hand_step() holds a saber at, so it doesn't swing into
            // place when drawn.
            _held->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(70.0f), glm::vec3(1, 0, 0)));
            const glm::vec3 c = GearRules::saber_color(_item);
            auto blade_mat = std::make_shared<engine::StandardMaterial>();
            blade_mat->state.unshaded = true;
            // Black stands for no colour here and becomes white, since an unshaded black blade
            // would not glow.
            blade_mat->albedo_color = glm::vec4(c == glm::vec3(0.0f) ? glm::vec3(1.0f) : c, 1.0f);
            if (auto* blade = dynamic_cast<engine::MeshInstance3D*>(find_named(_held, "Blade")))
                blade->material_override = blade_mat;
            _saber_lit = true;
            if (_services.sfx) {
                play_at_hand(_services.sfx->saber_ignite(_rng.randi_range(0, 999)));
                // The hum starts somewhere into its loop, so two figures lit
                // together do not drone in step.
                if (engine::AudioPlayer* hum = sound(_hum_sfx, 3.0, 25.0)) {
                    hum->set_volume_db(-10.0);
                    hum->set_position(hand_point());
                    if (!hum->stream()) hum->set_stream(_services.sfx->saber_hum(1));
                    hum->play(_rng.randf_range(0.0, 0.9));
                }
            }
        }
        break;
    }
}

void NetAvatar::show_sprite() {
    // A held model stands in for the picture.
    std::shared_ptr<engine::Texture> picture;
    if (!_held && _item >= 0 && _services.item_picture) picture = _services.item_picture(_item);
    // A picture without height is refused, as the height divides the pixel size below.
    if (!picture || picture->height() <= 0) {
        if (_held_sprite) _held_sprite->visible = false;
        return;
    }
    if (!_held_sprite) {
        _held_sprite = make_child<engine::Sprite3D>("Held");
        _held_sprite->shaded = false;
        _held_sprite->alpha_cut = true;
        _held_sprite->filter = engine::TextureFilter::Nearest;
    }
    _held_sprite->texture = std::move(picture);
    // Every picture gets the same height in the world whatever its resolution: 32 rows get half
    // the pixel size of 16.
    _held_sprite->pixel_size = float(HELD_SPRITE_HEIGHT / double(_held_sprite->texture->height()));
    _held_sprite->position = HAND_REST;
    _held_sprite->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(-25.0f), glm::vec3(0, 0, 1)));
    _held_sprite->visible = true;
}

// The zero vector means there is no muzzle: no held model, or neither named node in it.
glm::dvec3 NetAvatar::muzzle_point() const {
    if (!_held) return glm::dvec3(0.0);
    engine::Node* tip = find_named(_held, "B_Tip");
    if (!tip) tip = find_named(_held, "R_Muzzle");
    auto* t3 = dynamic_cast<engine::Node3D*>(tip);
    return t3 ? glm::dvec3(t3->global_position()) : glm::dvec3(0.0);
}

// A lit saber stops what comes from within about 45 degrees of the look, if the caller's roll is
// below 0.75. At 45 degrees the dot product is 0.707 and passes; at 46 it is 0.695 and fails.
bool NetAvatar::saber_blocks(const glm::dvec3& from, double roll) const {
    if (!_saber_lit) return false;
    const glm::dvec3 to = from - glm::dvec3(position);
    // A source at the figure's own position has no direction and can't be normalised.
    if (glm::dot(to, to) < 1e-12) return false;
    return glm::dot(_look, glm::normalize(to)) > 0.7 && roll < 0.75;
}

void NetAvatar::greet() {
    if (!_anim) return;
    const std::string c = SkinDresser::clip(&_anim->clips(), "Greet", _skin < 0 ? 0 : _skin);
    if (c.empty() || !_anim->play(c, false, BLEND)) return;
    _clip = c;
    // Read after play(), so that it is the length of the greeting; greet_check() counts it down.
    _greet_left = _anim->length();
}

// Turns the body toward the look by a share k, 1 being the full step. While standing, the head
// alone follows small turns and the body joins in beyond BODY_FOLLOW.
void NetAvatar::face(double k) {
    const glm::dvec3 u = _up;
    glm::dvec3 f = flat(_look, u);
    // A look almost straight up or down has no heading, so the body and head keep their last
    // directions.
    if (glm::length(f) < 0.01) return;
    f = glm::normalize(f);
    const bool moving = glm::distance(glm::dvec3(position), _want_pos) > MOVING_FROM;
    if (!_has_body_fwd) {
        _body_fwd = f;
        _has_body_fwd = true;
    }
    // The stored heading is flattened again because up may have changed since the last call.
    glm::dvec3 b = flat(_body_fwd, u);
    b = glm::length(b) < 1e-6 ? f : glm::normalize(b);
    const double diff = signed_angle(b, f, u);
    if (moving || std::abs(diff) > BODY_FOLLOW) {
        // Say the limit is 1.0, diff is 1.1 and k is 1: 0.6 of it is 0.66, leaving 0.44, so the
        // next check cuts the turn to 0.1 and leaves exactly 1.0.
        double turn = diff * std::clamp(k * 0.6, 0.0, 1.0);
        // A standing body turns only until the look is back within reach of the head.
        if (!moving && std::abs(diff - turn) < BODY_FOLLOW) turn = diff - std::copysign(BODY_FOLLOW, diff);
        b = glm::normalize(turn_about(b, u, turn));
    }
    _body_fwd = b;
    // Columns are right, up and back: the figure faces along its own -Z.
    const glm::mat3 want(glm::vec3(glm::cross(b, u)), glm::vec3(u), glm::vec3(-b));
    const glm::quat q0 = glm::quat_cast(orthonormal(basis));
    const glm::quat q1 = glm::quat_cast(want);
    basis = orthonormal(glm::mat3_cast(glm::slerp(q0, q1, float(std::clamp(k, 0.0, 1.0)))));
    if (_head) {
        _head->look = _look;
        _head->body_fwd = b;
        _head->up = u;
    }
}

// Runs down a greeting in progress, otherwise looks now and then for the local player. The
// distance to greet and the one to forget differ, so a player lingering at the edge isn't greeted
// over and over.
void NetAvatar::greet_check(double dt) {
    if (_greet_left > 0.0) {
        _greet_left -= dt;
        if (_greet_left <= 0.0) {
            _greet_left = 0.0;
            // Forgetting the greeting clip makes play_act() start the clip of the current act.
            _clip.clear();
            play_act();
        }
        return;
    }
    _scan_left -= dt;
    if (_scan_left > 0.0) return;
    _scan_left = GREET_SCAN;
    if (!tree() || !is_visible_in_tree()) return;
    auto* me = dynamic_cast<engine::Node3D*>(tree()->get_first_node_in_group("player"));
    if (!me) return;
    const double d = glm::distance(glm::dvec3(me->global_position()), glm::dvec3(global_position()));
    if (_greeted) {
        if (d > GREET_FAR) _greeted = false;
    } else if (d < GREET_NEAR && (_act == PlayerState::IDLE || _act == PlayerState::WALK)) {
        // Set even if greet() finds no clip, so it isn't tried again until the player has gone far
        // off.
        _greeted = true;
        greet();
    }
}

// Eases the held model toward its pose for the current act; without a model the picture is moved
// instead.
void NetAvatar::hand_step(double dt) {
    if (!_held) {
        sprite_step(dt);
        return;
    }
    const double before = _gesture;
    _gesture += dt;
    // The share of the way covered this frame: at 60 frames a second 12 / 60 = 0.2, and a long
    // frame stops at 1 instead of overshooting.
    const float k = float(std::clamp(dt * 12.0, 0.0, 1.0));
    glm::vec3 want = HAND_REST;
    glm::vec3 rot(GearRules::is_saber(_item) ? 70.0f : 0.0f, 0.0f, 0.0f);
    if (_act == PlayerState::MINE) {
        const float s = float(std::sin(_gesture * 12.0));
        if (GearRules::is_saber(_item)) {
            // s runs from -1 to 1, so the blade tips between 70 and -25 degrees.
            rot = {70.0f - (s * 0.5f + 0.5f) * 95.0f, s * 20.0f, 0.0f};
            want = HAND_REST + glm::vec3(-0.1f, 0.15f, -0.1f);
            // True in the frame where the clock crosses a multiple of the interval. From 0.9 to
            // 1.1 intervals the floors are 0 and 1, so one swing sounds whatever the frame rate.
            const bool passed = std::floor(_gesture / SWING_SOUND_EVERY) != std::floor(before / SWING_SOUND_EVERY);
            if (_saber_lit && passed && _services.sfx)
                play_at_hand(_services.sfx->saber_swing(_rng.randi_range(0, 999)));
        } else {
            want = HAND_REST + glm::vec3(0.0f, 0.05f, -0.08f);
        }
    }
    _held->position += (want - _held->position) * k;
    const glm::quat q1 = glm::quat(glm::radians(rot));
    const glm::quat q0 = glm::quat_cast(orthonormal(_held->basis));
    _held->basis = glm::mat3_cast(glm::slerp(q0, q1, k));
}

void NetAvatar::sprite_step(double dt) {
    if (!_held_sprite || !_held_sprite->visible) return;
    _gesture += dt;
    const float k = float(std::clamp(dt * 12.0, 0.0, 1.0));
    glm::vec3 want = HAND_REST;
    float roll = -25.0f;
    if (_act == PlayerState::EAT) {
        want = HAND_MOUTH + glm::vec3(0.0f, float(std::sin(_gesture * 14.0) * 0.03), 0.0f);
        roll = -70.0f;
    } else if (_act == PlayerState::MINE) {
        const float s = float(std::sin(_gesture * 12.0));
        // The lift stays between 0.04 and 0.40 above rest, and the roll between -70 and 20
        // degrees.
        want = HAND_REST + glm::vec3(0.0f, 0.22f + s * 0.18f, -0.12f);
        roll = -25.0f + s * 45.0f;
    }
    _held_sprite->position += (want - _held_sprite->position) * k;
    // The current roll is read back from the sprite's x axis, so no separate angle has to be kept.
    const glm::vec3 x = _held_sprite->basis[0];
    const float now = std::atan2(x.y, x.x);
    float d = glm::radians(roll) - now;
    // Wraps the difference to the shorter way round: -195 degrees becomes 165.
    d = std::atan2(std::sin(d), std::cos(d));
    _held_sprite->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), now + d * k, glm::vec3(0, 0, 1)));
}

// Makes the player in the slot on first use. Both distances are applied only then, so later calls
// with other values don't change them. Gives null when there is no audio.
engine::AudioPlayer* NetAvatar::sound(std::unique_ptr<engine::AudioPlayer>& slot, double unit, double max_distance) {
    if (!slot && _services.audio) {
        slot = _services.audio->create_positional_player();
        slot->set_unit_size(unit);
        slot->set_max_distance(max_distance);
    }
    return slot.get();
}

// The saber's ignition, swing and going out share one player at the hand.
void NetAvatar::play_at_hand(const std::shared_ptr<const engine::PcmStream>& stream) {
    engine::AudioPlayer* p = sound(_saber_fx, 5.0, 35.0);
    if (!p || !stream) return;
    p->set_position(hand_point());
    p->set_stream(stream);
    p->play();
}

// The resting place of the hand in the world; it doesn't follow the item through a swing.
glm::dvec3 NetAvatar::hand_point() const { return glm::dvec3(global_matrix() * glm::vec4(HAND_REST, 1.0f)); }

// Steps are counted by distance really moved on screen, not by the act, so a sound comes once per
// STEP_EVERY travelled at any speed.
void NetAvatar::footsteps(double dt) {
    const glm::dvec3 at = glm::dvec3(global_position());
    // The first call has no earlier place to compare with and counts as no movement, or it would
    // hear a leap.
    const double moved = _has_last_pos ? glm::distance(at, _last_pos) : 0.0;
    _last_pos = at;
    _has_last_pos = true;
    const double speed = moved / std::max(dt, 0.001);
    if (_act == PlayerState::JUMP || speed < STEP_MIN_SPEED) {
        // Jumping or standing drops the distance gathered, so walking on begins with a whole
        // stride.
        _step_dist = 0.0;
        if (_step_sfx && _step_sfx->playing()) _step_sfx->stop();
        return;
    }
    _step_dist += moved;
    if (_step_dist < STEP_EVERY) return;
    _step_dist = 0.0;
    if (!_services.block_at || !_services.audio) return;
    // Looks a little way below the feet along the figure's own down, so it works with any up
    // direction.
    const std::string_view kind = Items::step_sound_for(_services.block_at(at - _up * STEP_PROBE));
    if (kind.empty()) return;
    Footsteps* picker = _services.footsteps ? _services.footsteps() : nullptr;
    if (!picker) return;
    const StepPick pick = picker->pick(kind, speed > STEP_RUN_SPEED);
    if (!pick.stream) return;
    // Not null, since the audio service was checked above.
    engine::AudioPlayer* p = sound(_step_sfx, 6.0, 0.0);
    p->set_max_db(0.0);
    p->set_position(at);
    p->set_stream(pick.stream);
    // A random 8 percent either way keeps repeated steps from sounding alike.
    p->set_pitch(pick.pitch * _rng.randf_range(0.92, 1.08));
    p->play();
}

// Positional players follow the figure: the steps and flames at its feet,
// the saber at its hand.
void NetAvatar::place_sounds() {
    if (_step_sfx) _step_sfx->set_position(glm::dvec3(global_position()));
    if (_fire_sfx) {
        _fire_sfx->set_position(glm::dvec3(global_position()));
        // _fire_on is checked so that a crackle stopped by show_fire() isn't started again.
        if (_fire_on && !_fire_sfx->playing()) _fire_sfx->play();
    }
    if (_saber_fx || _hum_sfx) {
        const glm::dvec3 hand = hand_point();
        if (_saber_fx) _saber_fx->set_position(hand);
        if (_hum_sfx) _hum_sfx->set_position(hand);
    }
}

void NetAvatar::solid_check(double dt) {
    _solid_left -= dt;
    if (_solid_left > 0.0 || !_hit) return;
    _solid_left = SOLID_CHECK;
    // The hitbox stops being solid where the link reports a guarded place. Without a link, or
    // while it is offline, the figure stays solid.
    const bool guarded = _services.link && _services.link->avatar_online() &&
                         _services.link->avatar_guarded(glm::dvec3(position));
    _hit->set_solid(!guarded);
}

// The figure moves first, since the turn, hitbox, footsteps and sound positions all read the new
// place. Each step covers dt / SMOOTH of the remaining gap: a quarter of SMOOTH covers a quarter,
// and a frame of SMOOTH or longer lands on the target.
void NetAvatar::step(double dt) {
    if (!_aimed) return;
    const double k = std::clamp(dt / SMOOTH, 0.0, 1.0);
    const glm::dvec3 p = glm::dvec3(position);
    position = glm::vec3(p + (_want_pos - p) * k);
    face(k);
    if (_hit) _hit->follow(glm::dvec3(position), _up);
    hand_step(dt);
    greet_check(dt);
    footsteps(dt);
    solid_check(dt);
    place_sounds();
    if (_fire && _fire_on) {
        // Flames lick up the body, each puff on its own phase.
        int n = 0;
        for (engine::Node* c : _fire->children()) {
            auto* p3 = dynamic_cast<engine::Node3D*>(c);
            if (!p3 || c->name() == "Glow") continue;
            // The phase runs from 0 to 1 and starts over: the puff rises from 0.25 to 1.65 while
            // shrinking from 1.2 to 0.2. Offsets of 0.17 spread six puffs over nearly one whole
            // cycle, and 1.047 radians set them 60 degrees apart.
            const double ph = std::fmod(_gesture * 1.4 + n * 0.17, 1.0);
            const double a = n * 1.047 + _gesture * 0.8;
            p3->position = glm::vec3(float(std::cos(a) * 0.22), float(0.25 + ph * 1.4), float(std::sin(a) * 0.18));
            p3->scale = glm::vec3(float(1.2 - ph));
            ++n;
        }
        _gesture += dt;
    }
}
