/*
 * Runs what the hero holds and hears: the item in hand, weapons, saber, fishing rod, scanner,
 * torch, lamp, footsteps, water sound and the ship seat. The helper objects hold the rules and
 * call back into this class, which answers from the Player and turns their results into nodes and
 * sounds. install hangs the per-frame work on the Player's steps. refresh_held decides what the
 * hand should show and keeps it in the wanted flags; after_tool_view then settles what is visible,
 * once the tool view has had its say. Camera, world, HUD and audio may each be null, so most paths
 * check first.
 */
#include "player/hero_gear.h"

#include "creatures/creature_tag.h"
#include "creatures/mob_aim.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "audio/sfx.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_3d.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "frontend/settings.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "creatures/mob_aim.h"
#include "player/player.h"
#include "player/player_online.h"
#include "player/player_tables.h"
#include "props/placed_prop.h"
#include "sky/pilot_seat.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/block_ray.h"
#include "world/world.h"
#include "world/world_look.h"

namespace {

// Builds Y * X * Z, so a point is turned about z first, then x, then y. Another order would tilt
// the held models differently for the same three angles.
glm::mat3 euler_degrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    glm::mat4 m(1.0f);
    m = glm::rotate(m, r.y, {0, 1, 0});
    m = glm::rotate(m, r.x, {1, 0, 0});
    m = glm::rotate(m, r.z, {0, 0, 1});
    return glm::mat3(m);
}

// A volume computed as minus infinity, or one that is not a number, becomes -80 dB before it
// reaches the player.
double db_clamped(double db) { return std::isfinite(db) ? db : -80.0; }

// Goes depth first and calls a parent before its children; the root itself is not visited.
void each_descendant(engine::Node& root, const std::function<void(engine::Node&)>& fn) {
    for (engine::Node* c : root.children()) {
        fn(*c);
        each_descendant(*c, fn);
    }
}

// The node's transform relative to `root` (an ancestor).
glm::mat4 relative_matrix(engine::Node& node, engine::Node& root) {
    // Climbs from the node and puts each parent's matrix on the left. The root's own transform
    // stays out, and nodes that are not Node3D add nothing.
    glm::mat4 m(1.0f);
    for (engine::Node* n = &node; n && n != &root; n = n->parent())
        if (auto* n3 = dynamic_cast<engine::Node3D*>(n)) m = n3->local_matrix() * m;
    return m;
}

engine::Node* find_named(engine::Node& root, std::string_view name) {
    engine::Node* found = nullptr;
    each_descendant(root, [&](engine::Node& n) {
        // Keeps the first match in depth-first order; the walk still runs to its end.
        if (!found && n.name() == name) found = &n;
    });
    return found;
}

}  // namespace

// Each helper draws from its own random stream, so one using more numbers does not shift the
// others. World seed 10 gives 131 for the weapons, 173 for the saber, 195 for fishing, 237 for the
// footsteps and 301 for the rest; without a world the seed counts as 1. The seat starts with empty
// links and gets the real ones in the body.
HeroGear::HeroGear(Player& hero)
    : _hero(hero),
      _weapons(*this, hero.weapon_ammo, int64_t(hero.world ? hero.world->world_seed : 1) * 13 + 1),
      _saber(*this, int64_t(hero.world ? hero.world->world_seed : 1) * 17 + 3),
      _fishing(*this, int64_t(hero.world ? hero.world->world_seed : 1) * 19 + 5),
      _footsteps(engine::resource_dir(), hero.sfx, int64_t(hero.world ? hero.world->world_seed : 1) * 23 + 7),
      _seat(ShipSeat::Links{}),
      _rng(int64_t(hero.world ? hero.world->world_seed : 1) * 29 + 11) {
    // These links capture `this`, so the gear must stay at its address while the seat holds them.
    _seat = ShipSeat(ShipSeat::Links{
        .body_shown =
            [this](bool shown) {
                _hero.visible = shown;
                // Hiding takes the cube, the sprite and the hand along with the body. Showing does
                // not bring them back here: after_tool_view sets the cube and sprite again from
                // the wanted flags.
                if (!shown) {
                    if (_held_mesh) _held_mesh->visible = false;
                    if (_sprite) _sprite->visible = false;
                    if (HandView* v = _hero.hands() ? _hero.hands()->view() : nullptr) v->hand()->visible = false;
                }
            },
        .physics =
            [this](bool on) {
                _hero.set_physics_process(on);
                // Clears the speed, which would otherwise still be there when physics comes back
                // on.
                if (!on) _hero.velocity = glm::dvec3(0.0);
            },
        .close_crafting =
            [this] {
                // The call is a toggle: without the check on crafting_open it would open a closed
                // panel.
                if (_hero.hud && _hero.hud->crafting_open) _hero.controls().toggle_crafting();
            },
        .touch_mode =
            [this](bool in) {
                if (_hero.touch) _hero.touch->set_in_ship(in);
            },
        .capture_pointer = [this] { _hero.controls().capture_pointer(true); },
        .own_camera =
            [this] {
                if (_hero.camera) _hero.camera->make_current();
            },
        .fresh_facing = [this] { _hero.apply_basis(); },
        .rebuild_held = [this] { force_held_rebuild(); },
        .ask_seat =
            [this](int64_t id) {
                if (_hero.net) _hero.net->ask_ship_seat(id);
            },
        .online = [this] { return _hero.online(); },
    });

    // The cube and the lamp hang on the camera. Without a camera both stay null, and their users
    // test for that.
    if (engine::Camera3D* cam = _hero.camera) {
        _held_mesh = cam->make_child<engine::MeshInstance3D>("HeldItem");
        _held_mesh->basis = euler_degrees(HeldView::MESH_DEGREES);
        _held_mesh->scale = glm::vec3(HeldView::MESH_SCALE);
        _held_mesh->cast_shadow = false;
        _held_mesh->visible = false;

        _lamp_light = cam->make_child<engine::OmniLight3D>("LampLight");
        _lamp_light->color = {1.0f, 0.84f, 0.58f};
        _lamp_light->energy = float(KeroseneLamp::ENERGY);
        _lamp_light->range = 20.0f;
        _lamp_light->attenuation = 1.0f;
        // The lamp is made once and kept; from here on it is switched by its visibility alone.
        _lamp_light->visible = false;
        _lamp_light->shadow_enabled = !_hero.settings || _hero.settings->get_bool("shadows", true);
        _lamp_light->cull_mask = engine::ALL_RENDER_LAYERS;
    }
    if (HandView* v = _hero.hands() ? _hero.hands()->view() : nullptr)
        _sprite = dynamic_cast<engine::Sprite3D*>(v->held_sprite());
    // Steps sound from a place in the world, while the water loop is a plain player without a
    // position.
    if (engine::AudioDevice* audio = _hero.audio) {
        _step_sfx = audio->create_positional_player();
        _step_sfx->set_unit_size(6.0);
        _step_sfx->set_max_db(0.0);
        _step_sfx->set_volume_db(6.0);
        _water_sfx = audio->create_player();
        _water_sfx->set_volume_db(WaterAmbience::QUIET_DB);
        // If the loop cannot be loaded the player keeps no stream, and _update_water_sound then
        // returns before doing anything.
        if (std::shared_ptr<engine::PcmStream> loop =
                engine::AudioDecoder::load_file(engine::resource_path("music/water.mp3"))) {
            loop->set_loop(engine::LoopMode::FORWARD);
            _water_sfx->set_stream(std::move(loop));
        }
    }
}

HeroGear::~HeroGear() = default;

// The hooks hold `this`, so they must not run once the gear is destroyed.
void HeroGear::install() {
    _hero.add_physics_hook(PlayerPhysicsStep::FOOTSTEPS, [this](double delta) {
        _step_sounds(delta);
        return true;
    });
    _hero.add_frame_hook(PlayerFrameStep::HELD_ITEM, [this](double delta) {
        // Refreshed before the bob, so a newly chosen item is placed in the same frame it is
        // picked.
        refresh_held();
        _bob_held(delta);
        return true;
    });
    _hero.add_frame_hook(PlayerFrameStep::FLASHLIGHT, [this](double delta) {
        _update_torch_mode(delta);
        return true;
    });
    _hero.add_frame_hook(PlayerFrameStep::FISHING, [this](double delta) {
        _fishing.tick(delta);
        _sync_fishing();
        // In the seat the frame ends at the next row: the scope comes down first.
        if (_hero.in_ship) _weapons.drop_scope();
        return true;
    });
    _hero.add_frame_hook(PlayerFrameStep::WATER_AMBIENCE, [this](double delta) {
        _update_water_sound(delta);
        return true;
    });
    _hero.add_frame_hook(PlayerFrameStep::ORE_SCANNER, [this](double delta) {
        _update_scanner(delta);
        return true;
    });
    _hero.add_frame_hook(PlayerFrameStep::KEROSENE_LAMP, [this](double delta) {
        _update_lamp(delta);
        // An open panel ends the frame at the next row: the scope comes down first.
        if (HUD* h = _hero.hud; h && (h->crafting_open || h->personal_open || h->pod_open || h->pager_open))
            _weapons.drop_scope();
        return true;
    });
}

// ---------------------------------------------------------------- hands

bool HeroGear::hands(double delta, bool mine_held) {
    // Answers true only when the mine control is held and no weapon took the call. The timers come
    // before every return, so they count down whether or not the control is held. A weapon whose
    // count is 0 falls through and is treated like any other item.
    _weapons.timers(delta);
    const int item = selected_item();
    // Changing away from the rifle lowers the scope at once; otherwise the narrow view would stay
    // up with another item in hand.
    if (_weapons.scoped() && item != Items::RIFLE) _weapons.drop_scope();
    if (!mine_held) {
        _weapons.release();
        return false;
    }
    if (Items::is_weapon(item) && count_of(item) > 0) {
        _weapons.hold(delta, item);
        return false;
    }
    // A lit saber ticks here but does not claim the call: the answer is still true.
    if (_saber.lit()) _saber.tick(delta);
    return true;
}

void HeroGear::after_tool_view(bool tool_model_shown) {
    // Must run after the tool view has chosen its model. A tool model hides the cube, the sprite
    // and the held model alike; without one, the flags set by refresh_held decide for cube and
    // sprite. An open scope hides the held model and the hand.
    HandView* v = _hero.hands() ? _hero.hands()->view() : nullptr;
    const bool scoped = _weapons.scoped();
    if (_held_mesh) _held_mesh->visible = !tool_model_shown && _mesh_wanted;
    if (_sprite) _sprite->visible = !tool_model_shown && _sprite_wanted;
    if (_model) _model->visible = !tool_model_shown && !scoped;
    if (v && !tool_model_shown && scoped) v->hand()->visible = false;
}

bool HeroGear::saber_blocks(const glm::dvec3& from) {
    if (!_hero.camera) return false;
    return _saber.blocks(camera_position(), camera_forward(), from);
}

// ---------------------------------------------------------------- held item

std::shared_ptr<engine::Texture> HeroGear::_texture(const std::string& relative) {
    if (relative.empty()) return nullptr;
    // Failures are cached too: a missing file leaves a null entry, so the disk is asked once per
    // path and not every time the item is shown.
    if (auto it = _textures.find(relative); it != _textures.end()) return it->second;
    std::shared_ptr<engine::Texture> tex;
    const std::filesystem::path path = engine::resource_path(relative);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        engine::Image img = engine::Image::load_png(path);
        if (img.width() > 0 && img.height() > 0)
            tex = std::make_shared<engine::Texture>(std::move(img), engine::TextureOptions{.filter = engine::TextureFilter::Nearest});
    }
    _textures[relative] = tex;
    return tex;
}

std::shared_ptr<engine::Texture> HeroGear::_item_sprite(int item) {
    // The scanner's picture follows the ore it has found, and any ore other than copper or gold
    // gets the metal one. If that picture is missing, the item's ordinary sprite is used.
    if (item == Items::SCANNER && _scanner.ore() >= 0) {
        const char* pic = _scanner.ore() == Vox::COPPER_ORE ? "sprayts/scanner_copper.png"
                          : _scanner.ore() == Vox::GOLD_ORE ? "sprayts/scanner_gold.png"
                                                             : "sprayts/scanner_metal.png";
        if (auto t = _texture(pic)) return t;
    }
    return _texture(Items::sprite_path(item));
}

void HeroGear::_show_sprite(const std::shared_ptr<engine::Texture>& tex, float pixel_size, glm::vec2 shift) {
    if (!_sprite) return;
    _sprite->texture = tex;
    _sprite->pixel_size = pixel_size;
    // The shift counts up in the picture; the sprite's offset counts down.
    _sprite->offset = {shift.x, -shift.y};
    // Remembered because rod_tip needs the same shift to find the tip's pixel.
    _sprite_shift = shift;
}

// The node is only queued for freeing, so the pointers are cleared now. The blade goes with the
// model, since it is a part of it.
void HeroGear::_free_model() {
    if (_model) _model->queue_free();
    _model = nullptr;
    _blade = nullptr;
}

// Answers false when the item has no model row, there is no hand, or the file does not load;
// refresh_held then falls back to a sprite or a cube. The previous model is gone in either case.
bool HeroGear::_show_held_model(int item) {
    _free_model();
    std::string_view file;
    for (const HeldModelRow& r : PlayerTables::ITEM_MODELS)
        if (r.item == item) file = r.model;
    HandView* v = _hero.hands() ? _hero.hands()->view() : nullptr;
    if (file.empty() || !v) return false;
    const std::filesystem::path path = engine::resource_path(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    engine::GltfScene scene = engine::load_glb(path);
    if (!scene.ok || !scene.root) return false;
    // Gathers the bounds of the meshes in the root's own space, before the scene joins the hand.
    // The fit's scale and position can then be set straight on the root.
    engine::Aabb box;
    each_descendant(*scene.root, [&](engine::Node& n) {
        auto* mi = dynamic_cast<engine::MeshInstance3D*>(&n);
        if (!mi || !mi->mesh) return;
        mi->cast_shadow = false;
        const engine::Aabb local = mi->mesh->aabb();
        if (!local.valid) return;
        const glm::mat4 m = relative_matrix(n, *scene.root);
        box.expand(glm::vec3(m * glm::vec4(local.min, 1.0f)));
        box.expand(glm::vec3(m * glm::vec4(local.max, 1.0f)));
    });
    // The hand takes ownership of the scene; _model is only a pointer into it, cleared by
    // _free_model.
    auto* root = static_cast<engine::Node3D*>(v->hand()->add_child(std::move(scene.root)));
    root->set_name("HeldModel");
    if (const std::optional<HeldView::Fit> f = HeldView::fit(box, HeldView::held_size(item))) {
        root->scale = glm::vec3(f->scale);
        root->position = f->position;
    }
    _model = root;
    return true;
}

void HeroGear::refresh_held() {
    if (!_held_mesh) return;
    const int item = selected_item();
    // Runs each frame and stops here while the item is unchanged. The scanner is let through, as
    // its picture can change while it stays in hand.
    if (item == _held_item && item != Items::SCANNER) return;
    _held_item = item;
    _mesh_wanted = _sprite_wanted = false;
    if (item < 0) {
        _free_model();
        _saber.unequip();
        return;
    }
    const std::shared_ptr<engine::Texture> sprite = _item_sprite(item);
    // Every item with a hand model shows it: all but the buckets are shown so
    // even with a sprite, and the buckets have none.
    if (PlayerTables::has_hand_model(item) && _show_held_model(item)) {
        // The model has to exist before the saber is equipped, because light_blade works on
        // _model.
        if (Items::is_saber(item)) _saber.equip(item);
        else _saber.unequip();
        return;
    }
    _saber.unequip();
    _free_model();
    if (sprite) {
        _show_sprite(sprite, HeldView::sprite_pixel_size(sprite->height()), {0, 0});
        _sprite_wanted = true;
        return;
    }
    _mesh_wanted = true;
    // _mesh_item remembers the cube apart from _held_item: going from stone to a sprite item and
    // back to stone reuses the mesh already built.
    if (_mesh_item == item && _held_mesh->mesh) return;
    _mesh_item = item;
    // Blocks get a cube textured from the world's atlas; other items without model or sprite get a
    // plain box in their own colour.
    if (Items::is_block(item)) {
        auto mat = std::make_shared<engine::StandardMaterial>();
        if (_hero.world) mat->albedo_texture = _hero.world->look().atlas;
        mat->filter = engine::TextureFilter::Nearest;
        mat->roughness = 0.9f;
        _held_mesh->mesh = engine::PrimitiveMeshes::make(HeldView::block_cube(item), mat);
    } else {
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = glm::vec4(Items::color_of(item), 1.0f);
        _held_mesh->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(1.0f)), mat);
    }
}

void HeroGear::_bob_held(double delta) {
    Mining* mining = _hero.hands() ? &_hero.hands()->mining() : nullptr;
    // The shake is shared with the mining code. The larger value goes into the step and the faded
    // one is written back: with 0.2 here and 1.0 there, 1.0 is stepped. Without the write-back the
    // old 1.0 would return next frame and the shake would not fade.
    if (mining) _bob.grab_shake = std::max(_bob.grab_shake, mining->grab_shake());
    const engine::CharacterBody* body = _hero.body();
    // Walking bob needs the floor underfoot and more than 0.5 of speed, so falling and tiny slides
    // do not swing the hand.
    const bool moving = !_hero.in_ship && body && body->is_on_floor() && glm::length(_hero.velocity) > 0.5;
    const HeldBob::Offsets o = _bob.step(delta, moving);
    if (mining) mining->set_grab_shake(_bob.grab_shake);
    HandView* v = _hero.hands() ? _hero.hands()->view() : nullptr;
    // Hidden ones are placed too: the tool view shows them later in this
    // frame, and a cube never placed before would be drawn once around the
    // eye, a hand once at its build pose.
    if (v) v->hand()->position = glm::vec3(o.hand);
    if (_held_mesh) {
        // Placed at the rest point itself, the cube would sit beside the
        // camera, out of view; it sits where the hand holds its sprite,
        // carrying the mesh's own share of the bob and shakes.
        glm::vec3 at = glm::vec3(o.mesh);
        if (v) {
            const engine::Node3D& hand = *v->hand();
            // The two o.hand terms cancel, which leaves o.mesh plus the place of the sprite within
            // the hand.
            at = glm::vec3(o.hand) + hand.basis * (HeldView::SPRITE_AT * hand.scale) + glm::vec3(o.mesh - o.hand);
        }
        _held_mesh->position = at;
    }
}

// ---------------------------------------------------------------- weapon host

int HeroGear::count_of(int item) const { return Contents::count(_hero.inv.inventory, item); }
// The weapons, saber and fishing helpers are built with `*this` and reach the hero through small
// calls like these, so they need not know the Player.
void HeroGear::consume(int item) { _hero.inv.consume(item); }
void HeroGear::give(int item, int count) { _hero.inv.give(item, count); }
bool HeroGear::creative() const { return _hero.inv.craft_state().creative; }
bool HeroGear::has_hud() const { return _hero.hud != nullptr; }
void HeroGear::notify(std::string_view text) { _hero.notify(text); }
void HeroGear::refresh_belt() { _hero.inv.refresh_hotbar(); }
bool HeroGear::has_camera() const { return _hero.camera != nullptr; }
int HeroGear::selected_item() const { return _hero.inv.held_item(); }
bool HeroGear::in_ship() const { return _hero.in_ship; }
glm::dvec3 HeroGear::hero_position() const { return _hero.position_d(); }
glm::dvec3 HeroGear::camera_position() const { return _hero.camera_position(); }
glm::dvec3 HeroGear::camera_forward() const { return _hero.camera_forward(); }
bool HeroGear::online() const { return _hero.online(); }

ShotEye HeroGear::eye() const {
    ShotEye e;
    e.position = _hero.camera_position();
    e.forward = _hero.camera_forward();
    const glm::dvec3 up = _hero.up_vector();
    glm::dvec3 right = glm::cross(e.forward, up);
    // Looking straight along up makes the cross product vanish, and normalizing it would give NaN.
    // The look's own forward stands in for that case.
    if (glm::length(right) < 1e-9) right = glm::cross(_hero.look().forward(), up);
    e.right = glm::normalize(right);
    // Up is worked out again from right and forward, so the three axes stand square even when the
    // view is tilted.
    e.up = glm::normalize(glm::cross(e.right, e.forward));
    return e;
}

ShotTarget* HeroGear::shot_target_of(const engine::Node& world, const void* user) {
    // A body's owner is a child of the World, or a child of one: another
    // player's hit body hangs under that player's figure. The owner found,
    // the search ends, whether it takes shots or not (a chunk's ground).
    const auto owns = [user](engine::Node* n) {
        // The same object can have different addresses as a Node and as a ShotTarget when it
        // inherits from both, so `user` is compared with each.
        return static_cast<const void*>(n) == user || static_cast<const void*>(dynamic_cast<ShotTarget*>(n)) == user;
    };
    const auto target = [](engine::Node* n) -> ShotTarget* {
        return n->is_queued_for_deletion() ? nullptr : dynamic_cast<ShotTarget*>(n);
    };
    // The whole first level is searched before any grandchild. An owner queued for deletion
    // answers null instead of a pointer about to go stale.
    const std::vector<engine::Node*> top = world.children();
    for (engine::Node* n : top)
        if (owns(n)) return target(n);
    for (engine::Node* n : top) {
        if (n->is_queued_for_deletion()) continue;
        for (engine::Node* c : n->children())
            if (owns(c)) return target(c);
    }
    return nullptr;
}

// Answers the first thing between the two points, or nothing when the way is free. The hero's own
// body is excluded, since the ray may start inside it.
std::optional<ShotRayHit> HeroGear::shot_ray(const glm::dvec3& from, const glm::dvec3& to) {
    if (!_hero.world) return std::nullopt;
    engine::QueryFilter filter;
    filter.mask = engine::ALL_LAYERS & ~engine::LayerBits(512);
    filter.hit_areas = false;
    if (const engine::CharacterBody* body = _hero.body()) filter.exclude.push_back(body->id());
    const std::optional<engine::RayHit> hit = _hero.world->physics().ray_cast(from, to, filter);
    // Creatures are not bodies of the collision world: their own aim finds
    // the first one before whatever the ray hit. Their walking capsules are,
    // and the aim's stack of spheres lies a little inside a capsule's side:
    // a shot stopped on the capsule still reaches the creature behind it.
    if (MobAim* aim = _hero.world->part<MobAim>()) {
        constexpr double CAPSULE_SLACK = 0.4;
        // A ray stopped after 10 m lets the creature search reach 10.4 m; one that met nothing
        // searches just its own length. A creature found within that reach wins over the body hit.
        const double len = glm::length((hit ? hit->position : to) - from) + (hit ? CAPSULE_SLACK : 0.0);
        if (const auto mob = len > 1e-9 ? aim->shot_on_ray(from, to - from, len) : std::nullopt) {
            ShotRayHit out;
            out.point = mob->point;
            out.target = mob->target;
            return out;
        }
    }
    if (!hit) return std::nullopt;
    ShotRayHit out;
    out.point = hit->position;
    // Ground and other bodies without a ShotTarget still give a point, so a shot ends on them
    // though nothing takes the damage.
    if (hit->user && hit->user != static_cast<void*>(&_hero)) out.target = shot_target_of(*_hero.world, hit->user);
    return out;
}

// Finds the shot's starting point on the held model, just 0.02 ahead of the tip node. The zero
// vector means there is no such point: no model, or neither node name in it.
glm::dvec3 HeroGear::muzzle_point() const {
    if (!_model) return glm::dvec3(0.0);
    engine::Node* tip = find_named(*_model, "B_Tip");
    if (!tip) tip = find_named(*_model, "R_Muzzle");
    auto* tip3 = dynamic_cast<engine::Node3D*>(tip);
    if (!tip3) return glm::dvec3(0.0);
    const glm::mat4 m = _model->global_matrix();
    // Forward is the model's negative z axis. It is normalized because the matrix also carries the
    // scale of the fit.
    glm::dvec3 fwd = -glm::dvec3(m[2]);
    if (glm::length(fwd) > 1e-9) fwd = glm::normalize(fwd);
    return glm::dvec3(tip3->global_matrix()[3]) + fwd * 0.02;
}

void HeroGear::draw_shot(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit) {
    if (_hero.world) _hero.world->draw_shot(from, to, colour, hit);
}

// Noises overlap and do not add up: with 3 s left, a new noise of 2 s changes nothing.
void HeroGear::make_noise(double seconds) { _hero.noise_left = std::max(_hero.noise_left, seconds); }

void HeroGear::set_swing(double swing) {
    if (_hero.hands()) _hero.hands()->mining().set_swing(swing);
}

void HeroGear::swing() { set_swing(1.0); }

void HeroGear::note_hit(ShotTarget& target) {
    // A target that is not a creature is passed on as a null tag.
    _hero.life().survival.stats.note_hit(dynamic_cast<const CreatureTag*>(&target), _hero.life().now_s());
}

void HeroGear::send_shot(const glm::dvec3& from, const glm::dvec3& to, int gun, bool hit) {
    if (_hero.net) _hero.net->send_shot(from, to, gun, hit);
}

// Makes the slot's player on first use and keeps it for later sounds. The result is null without
// an audio device, which _play accepts.
engine::AudioPlayer* HeroGear::_flat(std::unique_ptr<engine::AudioPlayer>& slot, double db) {
    if (!slot && _hero.audio) {
        slot = _hero.audio->create_player();
        slot->set_volume_db(db);
    }
    return slot.get();
}

void HeroGear::_play(engine::AudioPlayer* player, const engine::PcmStreamPtr& stream, double db, double pitch) {
    if (!player || !stream) return;
    player->set_stream(stream);
    player->set_volume_db(db_clamped(db));
    player->set_pitch(pitch);
    player->play();
}

void HeroGear::gun_sound(GunSound sound, double pitch) {
    if (!_hero.sfx) return;
    engine::AudioPlayer* p = _flat(_gun_sfx, GUN_DB);
    const engine::PcmStreamPtr s = sound == GunSound::RELOAD_CLICK ? _hero.sfx->reload_click()
                                                                  : _hero.sfx->zap(sound == GunSound::ZAP_HEAVY);
    _play(p, s, GUN_DB, pitch);
}

void HeroGear::scope_view(bool on) {
    engine::Camera3D* cam = _hero.camera;
    if (!cam) return;
    // The resting angle is taken once, on the first call, with a negative value meaning not yet
    // taken. Read again in the middle of a zoom, it would fix a half-narrowed view as the normal
    // one.
    if (_fov0 < 0.0) _fov0 = cam->fov_y_degrees;
    // The running zoom is stopped first, or two tweens would both write the angle. The new one
    // starts from the angle reached so far, so quick toggling does not jump.
    if (_zoom) _zoom->kill();
    const double from = cam->fov_y_degrees, to = on ? HeroWeapons::SCOPE_FOV : _fov0;
    if (engine::SceneTree* tree = _hero.tree()) {
        _zoom = tree->create_tween();
        // The tween's function holds a bare camera pointer, so the tween is bound to that node.
        _zoom->bind_node(cam);
        _zoom->set_trans(engine::Trans::Sine).set_ease(engine::Ease::Out);
        _zoom->tween_method([cam](double v) { cam->fov_y_degrees = float(v); }, from, to, 0.15);
    } else {
        cam->fov_y_degrees = float(to);
    }
    if (_hero.hud) _hero.hud->show_scope(on);
    if (_model) _model->visible = !on;
}

// ---------------------------------------------------------------- saber host

void HeroGear::light_blade(int item) {
    if (!_model) return;
    _model->position = HeroSaber::HOLD;
    _model->basis = euler_degrees(HeroSaber::TILT_DEGREES);
    // The tinted part is taken as the blade; if tinting gives none, the node named "Blade" is
    // looked up instead.
    _blade = dynamic_cast<engine::Node3D*>(Items::tint_saber(_model, Items::saber_color(item)));
    if (!_blade) _blade = dynamic_cast<engine::Node3D*>(find_named(*_model, "Blade"));
    if (_blade) {
        engine::Node3D* blade = _blade;
        const glm::vec3 full = blade->scale;
        // The blade starts at 2 % of its length along z and grows to the full scale; x and y keep
        // their thickness. Without a scene tree there is no tween, and it gets its full length at
        // once.
        blade->scale = glm::vec3(full.x, full.y, full.z * 0.02f);
        if (engine::SceneTree* tree = _hero.tree()) {
            auto grow = tree->create_tween();
            grow->bind_node(blade);
            grow->set_trans(engine::Trans::Cubic).set_ease(engine::Ease::Out);
            grow->tween_method([blade, full](double z) { blade->scale = glm::vec3(full.x, full.y, full.z * float(z)); },
                               0.02, 1.0, HeroSaber::IGNITE_TIME);
        } else {
            blade->scale = full;
        }
    }
    if (_hero.sfx) {
        engine::AudioPlayer* hum = _flat(_saber_hum, -14.0);
        if (hum) {
            // The 1 s loop starts at a random point: two sabers never hum in step.
            hum->set_stream(_hero.sfx->saber_hum(1));
            hum->set_volume_db(-14.0);
            hum->play(_rng.randf_range(0.0, 0.9));
        }
    }
}

// Only forgets the blade and stops the hum; the model itself is freed by _free_model.
void HeroGear::douse_blade() {
    _blade = nullptr;
    if (_saber_hum) _saber_hum->stop();
}

void HeroGear::saber_sound(SaberSound sound) {
    if (!_hero.sfx) return;
    engine::AudioPlayer* p = _flat(_saber_fx, 0.0);
    // Each sound varies by up to 5 % in pitch, so repeated swings do not sound alike.
    const double pitch = _rng.randf_range(0.95, 1.05);
    switch (sound) {
    case SaberSound::IGNITE: _play(p, _hero.sfx->saber_ignite(_rng.randi_range(0, 999)), 0.0, pitch); break;
    case SaberSound::OFF: _play(p, _hero.sfx->saber_off(1), -6.0, pitch); break;
    case SaberSound::SWING: _play(p, _hero.sfx->saber_swing(_rng.randi_range(0, 999)), -2.0, pitch); break;
    }
}

// ---------------------------------------------------------------- scanner, torch, lamp, water

void HeroGear::use_scanner() {
    if (!_hero.world) return;
    World& w = *_hero.world;
    const std::optional<OreFind> found = _scanner.use(Geom::block_at(_hero.position_d()), [&w](int f, int i, int j, int y) {
        return w.get_block_ijy(f, i, j, y);
    });
    // The held picture depends on the ore just found, so it is refreshed before the notice.
    refresh_held();
    if (!found) notify(TEXT_NO_ORE);
    else notify(engine::strf(TEXT_ORE, std::string(Items::name_of(found->ore)).c_str(), int(found->dist)));
}

void HeroGear::_update_scanner(double delta) {
    if (_hero.in_ship) return;
    World* w = _hero.world;
    // With another item in hand the find is dropped and the hint emptied. The held view is
    // refreshed only when clear() reports a change.
    if (selected_item() != Items::SCANNER || !w) {
        if (_scanner.clear()) refresh_held();
        if (_hero.hud) _hero.hud->set_scanner_hint("");
        return;
    }
    const OreScanner::Frame f = _scanner.update(delta, Geom::block_at(_hero.position_d()),
                                                [w](int fc, int i, int j, int y) { return w->get_block_ijy(fc, i, j, y); });
    if (f.refresh_view) refresh_held();
    if (_hero.hud)
        _hero.hud->set_scanner_hint(_scanner.ore() >= 0 ? engine::strf("%s: %.1f м",
                                                                       std::string(Items::name_of(_scanner.ore())).c_str(),
                                                                       _scanner.dist())
                                                        : std::string(TEXT_NO_ORE));
    if (f.beep && _hero.sfx && _hero.audio)
        _play(_flat(_scan_sfx, 0.0), _hero.sfx->beep(_scanner.ore()), OreScanner::beep_db(_scanner.dist()), 1.0);
}

void HeroGear::toggle_torch() {
    // Below 0 the light slot is empty: the switch stays as it was and the player is told why.
    if (_hero.inv.equip_light < 0) {
        notify(TEXT_TORCH_SLOT);
        return;
    }
    _hero.inv.torch_on = !_hero.inv.torch_on;
    update_torch();
    _hero.inv.push_hud();
}

// The one place that turns the switch and the slot into light. The lamp head is made when first
// wanted; later calls only show or hide it, so emptying the slot darkens a torch still switched
// on.
void HeroGear::update_torch() {
    const bool wanted = _hero.inv.torch_on && _hero.inv.equip_light >= 0;
    if (!_torch) {
        if (!wanted || !_hero.camera) return;
        _torch = _hero.camera->make_child<engine::SpotLight3D>("Torch");
        _torch->position = {0.18f, -0.12f, 0.0f};
        _torch->color = {1.0f, 0.96f, 0.86f};
        _torch->spot_attenuation = 0.6f;
        _torch->attenuation = 0.8f;
        _torch->shadow_enabled = false;
        // A new torch starts in its near setting, applied at once so the light does not show
        // default values.
        _torch_beam.reset_far();
        _apply_torch_mode();
    }
    _torch->visible = wanted;
}

void HeroGear::_apply_torch_mode() {
    if (!_torch) return;
    const TorchLook l = TorchBeam::look(_torch_beam.far());
    _torch->spot_angle_degrees = float(l.angle_degrees);
    _torch->range = float(l.range);
    _torch->energy = float(l.energy);
}

void HeroGear::_update_torch_mode(double delta) {
    if (!_torch || !_torch->visible || !_hero.world || !_hero.camera) return;
    World& w = *_hero.world;
    const glm::dvec3 eye = camera_position(), fwd = camera_forward();
    // The ray is handed over as a function, so the beam can decide when a probe is worth its cost.
    // No block within reach counts as infinitely far.
    const bool changed = _torch_beam.update(delta, [&] {
        const std::optional<BlockRayHit> hit = w.raycast(eye, fwd, TorchBeam::PROBE_LENGTH);
        return hit ? glm::distance(eye, hit->prev_pos) : INFINITY;
    });
    if (changed) _apply_torch_mode();
}

void HeroGear::toggle_lamp() {
    notify(_lamp.toggle(count_of(Items::LAMP) > 0));
    if (_lamp_light) _lamp_light->visible = _lamp.on;
}

void HeroGear::set_lamp_shadows(bool on) {
    if (_lamp_light) _lamp_light->shadow_enabled = on;
}

void HeroGear::_update_lamp(double delta) {
    if (!_lamp_light || _hero.in_ship) return;
    // auto_light answers whether the lamp's state changed, from the item in hand and whether a
    // lamp is still carried; only then is the light touched.
    if (_lamp.auto_light(selected_item() == Items::LAMP, count_of(Items::LAMP) > 0)) _lamp_light->visible = _lamp.on;
    if (!_lamp.on) return;
    if (_lamp.self_layer_due(delta)) _mark_self_layer();
    // Without a clock the time stays 0 and the flame keeps one steady brightness.
    const double now = _hero.clock_ms ? _hero.clock_ms() : 0.0;
    _lamp_light->energy = float(KeroseneLamp::energy_at(now));
}

void HeroGear::_mark_self_layer() {
    // Called again from time to time while the lamp burns, because refresh_held keeps adding new
    // model nodes that are not yet on this layer. Lights are passed over and keep their own
    // layers.
    each_descendant(_hero, [](engine::Node& n) {
        if (dynamic_cast<engine::Light3D*>(&n)) return;
        if (auto* vi = dynamic_cast<engine::VisualInstance3D*>(&n)) vi->layers = SELF_LAYER;
    });
    if (_lamp_light) _lamp_light->cull_mask = engine::ALL_RENDER_LAYERS;
}

void HeroGear::_update_water_sound(double delta) {
    if (_hero.in_ship || !_water_sfx || !_water_sfx->stream() || !_hero.world) return;
    World& w = *_hero.world;
    const std::optional<int> n = _water.update(delta, _hero.position_d(), _hero.look().forward(), _hero.up_vector(),
                                               [&w](const glm::dvec3& at) { return w.get_block_at(at) == Vox::WATER; });
    // No value means nothing to change yet, which is different from 0, no water near, where the
    // loop stops.
    if (!n) return;
    if (*n == 0) {
        _water_sfx->stop();
        return;
    }
    _water_sfx->set_volume_db(WaterAmbience::volume_db(*n));
    // Started only when silent: calling play on every update would begin the loop again each time.
    if (!_water_sfx->playing()) _water_sfx->play();
}

// ---------------------------------------------------------------- footsteps

void HeroGear::_step_sounds(double delta) {
    if (!_step_sfx) return;
    const engine::CharacterBody* body = _hero.body();
    StepPacer::Body b;
    b.on_ladder = _hero.on_ladder;
    b.in_ship = _hero.in_ship;
    b.on_floor = body && body->is_on_floor();
    b.speed = glm::length(_hero.velocity);
    b.walk_speed = _hero.walk_speed;
    const StepPacer::Event e = _pacer.step(delta, b);
    // Moved even when no new sound is due, so one still playing follows the hero.
    _step_sfx->set_position(_hero.position_d());
    switch (e.sound) {
    case StepPacer::Sound::NONE: return;
    case StepPacer::Sound::STOP:
        if (_step_sfx->playing()) _step_sfx->stop();
        return;
    case StepPacer::Sound::LADDER: {
        const StepPick p = _footsteps.pick("ladder", false);
        _play(_step_sfx.get(), p.stream, 6.0, p.pitch * _rng.randf_range(0.93, 1.07));
        return;
    }
    case StepPacer::Sound::STEP: {
        if (!_hero.world) return;
        // The position is the body's centre, 0.9 m above the feet, so 1.4 m down looks 0.5 m below
        // the soles, into the block stood on.
        const int block = _hero.world->get_block_at(_hero.position_d() - _hero.up_vector() * 1.4);
        const std::string_view kind = Items::step_sound_for(block);
        // Blocks without a step sound, such as those the table has no kind for, are walked on
        // silently.
        if (kind.empty()) return;
        const StepPick p = _footsteps.pick(kind, e.running);
        _play(_step_sfx.get(), p.stream, 6.0, p.pitch * _rng.randf_range(0.93, 1.07));
        return;
    }
    }
}

// ---------------------------------------------------------------- fishing

int HeroGear::block_at(const glm::dvec3& at) const { return _hero.world ? _hero.world->get_block_at(at) : Vox::AIR; }

glm::dvec3 HeroGear::rod_tip() const {
    // Tries the visible rod sprite first, then a point ahead and to the right of the eye, then one
    // above the hero, so the line has a start even without a picture or camera.
    if (_sprite && _sprite->is_visible_in_tree() && _sprite->texture) {
        const auto& t = *_sprite->texture;
        // The tip's pixel as on a picture 128 pixels high, scaled to this one's
        // height: item pictures come in other sizes.
        const float k = float(t.height()) / 128.0f;
        // On a picture 64 pixels high k is 0.5, and the resting tip lies at pixel (53, 7). If it
        // is also 64 wide, that is 21 pixels right of the centre and 25 above it.
        const glm::vec2 px = (_cast_look ? glm::vec2(158.0f, 18.0f) : glm::vec2(106.0f, 14.0f)) * k;
        // Pixels count from the top left corner and the sprite's plane from its centre with y up,
        // hence the turned sign for y.
        const glm::vec2 local((px.x - t.width() / 2.0f + _sprite_shift.x) * _sprite->pixel_size,
                              (t.height() / 2.0f - px.y + _sprite_shift.y) * _sprite->pixel_size);
        return glm::dvec3(_sprite->global_matrix() * glm::vec4(local, 0.0f, 1.0f));
    }
    if (_hero.camera) {
        const ShotEye e = eye();
        return e.position + e.right * 0.3 + e.forward * 0.8;
    }
    return _hero.position_d() + _hero.up_vector() * 1.5;
}

void HeroGear::splash(const glm::dvec3& at, bool big) {
    if (!_hero.sfx || !_hero.audio) return;
    if (!_splash_sfx) {
        _splash_sfx = _hero.audio->create_positional_player();
        _splash_sfx->set_unit_size(8.0);
        _splash_sfx->set_max_distance(40.0);
    }
    _splash_sfx->set_position(at);
    _play(_splash_sfx.get(), _hero.sfx->splash(_rng.randi_range(0, 999), big), big ? 0.0 : -4.0, 1.0);
}

void HeroGear::pickup_feedback() {
    if (HeroHands* hands = _hero.hands()) hands->mining().on_pickup_grabbed();
}

void HeroGear::rod_cast_look(bool on) {
    if (on) {
        if (selected_item() != Items::FISHING_ROD) return;
        const std::shared_ptr<engine::Texture> cast = _texture(ROD_CAST_TEX);
        // Without the cast picture the rod keeps its resting look, and _cast_look stays unset so
        // that rod_tip reads the matching pixel.
        if (!cast) return;
        _cast_look = true;
        // One pixel is about 0.00252 units here, so the shift of 32 moves the picture some 0.081
        // to the right and up.
        _show_sprite(cast, float(0.2 / 128.0 / 0.62), {32.0f, 32.0f});
        return;
    }
    _cast_look = false;
    // The rod's picture comes back only if the rod is still held; otherwise it would replace the
    // next item's sprite. The shift is cleared either way.
    if (selected_item() == Items::FISHING_ROD)
        if (const std::shared_ptr<engine::Texture> rod = _item_sprite(Items::FISHING_ROD))
            _show_sprite(rod, HeldView::sprite_pixel_size(rod->height()), {0.0f, 0.0f});
    _sprite_shift = {0.0f, 0.0f};
    if (_sprite) _sprite->offset = {0.0f, 0.0f};
}

void HeroGear::_sync_fishing() {
    World* w = _hero.world;
    const FishingRod::Look& l = _fishing.look();
    if (!w) return;
    const bool any = l.float_shown || l.hook_shown || l.line_shown || l.fish_shown;
    // Nothing is made until something has to be shown. Once the nodes exist the method goes on
    // even with nothing to show, since they must still be hidden.
    if (!any && !_float_sprite) return;
    if (!_float_sprite) {
        _float_sprite = w->make_child<engine::Sprite3D>("FishFloat");
        if (auto t = _texture("sprayts/fishing_float.png")) {
            _float_sprite->texture = t;
            _float_sprite->pixel_size = float(0.48 / t->height());
        }
        _hook = w->make_child<engine::Sprite3D>("FishHook");
        _hook->billboard = engine::BillboardMode::Enabled;
        if (auto t = _texture("sprayts/worm_on_a_hook.png")) {
            _hook->texture = t;
            _hook->pixel_size = float(0.16 / t->height());
        }
        _line = w->make_child<engine::MeshInstance3D>("FishLine");
        _line->cast_shadow = false;
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = {0.16f, 0.16f, 0.15f, 1.0f};
        mat->state.unshaded = true;
        _line->mesh = std::make_shared<engine::Mesh>();
        engine::SurfaceArrays a;
        a.primitive = engine::PrimitiveKind::Lines;
        // Two points at the origin give the mesh a surface 0, which set_surface_arrays replaces
        // below each time the line is shown.
        a.vertices.assign(2, glm::vec3(0.0f));
        _line->mesh->add_surface(a, mat);
    }
    _float_sprite->visible = l.float_shown;
    _hook->visible = l.hook_shown;
    _line->visible = l.line_shown;
    if (l.float_shown) {
        _float_sprite->position = glm::vec3(l.float_pos);
        // Turned to the camera about the local up.
        const glm::dvec3 to_cam = camera_position() - l.float_pos;
        glm::dvec3 flat = to_cam - l.up * glm::dot(to_cam, l.up);
        // With the camera right above or below the float no direction is left in the plane, so the
        // last turn is kept.
        if (glm::length(flat) > 0.01) {
            flat = glm::normalize(flat);
            const glm::dvec3 x = glm::cross(l.up, flat);
            _float_sprite->basis = glm::mat3(glm::vec3(x), glm::vec3(l.up), glm::vec3(flat));
        }
    }
    if (l.hook_shown) _hook->position = glm::vec3(l.hook_pos);
    if (l.line_shown) {
        engine::SurfaceArrays a;
        a.primitive = engine::PrimitiveKind::Lines;
        // Separate segments need both ends, so inner points are stored twice: 5 points would make
        // 4 segments and 8 vertices.
        for (int k = 0; k + 1 < FishingRod::LINE_POINTS; ++k) {
            a.vertices.push_back(glm::vec3(l.line[size_t(k)]));
            a.vertices.push_back(glm::vec3(l.line[size_t(k + 1)]));
        }
        _line->mesh->set_surface_arrays(0, std::move(a));
    }
    if (l.fish_shown && !_fly) {
        _fly = w->make_child<engine::Sprite3D>("FishFly");
        _fly->billboard = engine::BillboardMode::Enabled;
        _fly->filter = engine::TextureFilter::Nearest;
    }
    if (_fly) {
        _fly->visible = l.fish_shown;
        if (l.fish_shown) {
            // The picture changes only with the kind of fish. Its longer side is always 0.42 units
            // before scaling, so a picture of 64 by 32 shows as 0.42 by 0.21.
            if (_fly_item != l.fish_item) {
                _fly_item = l.fish_item;
                _fly->texture = _item_sprite(l.fish_item);
                if (_fly->texture)
                    _fly->pixel_size = float(0.42 / std::max(_fly->texture->width(), _fly->texture->height()));
            }
            _fly->position = glm::vec3(l.fish_pos);
            _fly->scale = glm::vec3(l.fish_scale);
        }
    }
}

// ---------------------------------------------------------------- ship seat

PilotSeat* HeroGear::ship_in_reach() {
    if (!_hero.world) return nullptr;
    return ShipSeat::in_reach(_hero.world->children(), _hero.position_d());
}

void HeroGear::sit_in_ship(PilotSeat& ship) {
    _seat.sit(ship, _hero);
    // The flag is read back from the seat, which has the last word on whether the hero sits.
    _hero.in_ship = _seat.in_ship();
}

void HeroGear::enter_ship(PilotSeat& ship) {
    // Set before the seat does its work, so the links it calls already see a hero on board;
    // leave_ship clears it first for the same reason.
    _hero.in_ship = true;
    _seat.enter(ship, _hero);
}

void HeroGear::leave_ship() {
    _hero.in_ship = false;
    _seat.leave();
}
