/*
 * Runs the hero choice from building the screen to emitting the result. Entering the tree creates
 * the state, the stage and the controls, in that order, and then calls _show, which copies the
 * state into labels, toggles and model. The arrows and toggles change the state and go through
 * _show again, which restarts the greeting. Each frame _process advances the state, starts the
 * idle loop when told to and turns the turntable, while _gui_event feeds drags into the same
 * state. done and cancel share _finished, so only the first of them takes effect.
 */
#include "frontend/skin_picker.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/files/user_paths.h"
#include "engine/render/animation_player.h"
#include "engine/render/camera_3d.h"
#include "engine/render/environment.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "frontend/settings.h"
#include "frontend/skins.h"

using engine::Control;

namespace {

// Also the stage's clear colour, so the two halves of the screen share one background.
constexpr glm::vec4 PANEL_FILL{0.11f, 0.13f, 0.17f, 1.0f};
// The picked toggle stands out; the other is dimmed.
constexpr engine::PanelStyle PICKED{{0.22f, 0.42f, 0.30f, 0.97f}, {0.55f, 0.90f, 0.62f, 1.0f}, 2.0f};

glm::mat3 turn_y(double degrees) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), float(glm::radians(degrees)), glm::vec3(0, 1, 0)));
}

// The matrix is yaw times pitch: the tilt is applied first, about the x axis, and the result is
// then turned about the vertical. A negative pitch points the -Z direction downwards, which is how
// the camera looks down at the turntable.
glm::mat3 pitch_yaw(double pitch_deg, double yaw_deg) {
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), float(glm::radians(yaw_deg)), glm::vec3(0, 1, 0));
    m = glm::rotate(m, float(glm::radians(pitch_deg)), glm::vec3(1, 0, 0));
    return glm::mat3(m);
}

// The bounding box of every mesh below a node, in the node's own space.
void gather_box(engine::Node* n, const glm::mat4& to_root, engine::Aabb& box) {
    glm::mat4 m = to_root;
    // Nodes without a 3D transform pass the parent's matrix on unchanged. The starting node's own
    // matrix counts too, so with the identity passed in, the box is in the space of the node's
    // future parent.
    if (auto* n3 = dynamic_cast<engine::Node3D*>(n)) m = to_root * n3->local_matrix();
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh) box.merge(mi->mesh->aabb().transformed(m));
    for (int i = 0; i < n->child_count(); ++i) gather_box(n->child(i), m, box);
}

engine::AnimationPlayer* first_player(engine::Node* n) {
    if (auto* a = dynamic_cast<engine::AnimationPlayer*>(n)) return a;
    for (engine::Node* c : n->children())
        if (engine::AnimationPlayer* a = first_player(c)) return a;
    return nullptr;
}

// The file keeps its clips beside the node tree; they go into a player under
// the model's root, which poses the root's named bones.
std::unique_ptr<engine::Node3D> colonist_model() {
    const std::filesystem::path path = engine::resource_path(Skins::MODEL);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    engine::GltfScene scene = engine::load_glb(path);
    if (!scene.ok) return nullptr;
    std::unique_ptr<engine::Node3D> root = std::move(scene.root);
    // The player keeps a plain pointer to the root that owns it. Returning the unique_ptr moves
    // only the ownership, not the node, so the pointer stays valid.
    if (!scene.animations.empty())
        root->add_child(std::make_unique<engine::AnimationPlayer>(std::move(scene.animations), root.get()));
    return root;
}

}  // namespace

SkinPicker::SkinPicker() : engine::Control("SkinPicker") {
    set_full_rect();
    // Nothing below can be used while it is open.
    mouse_filter = engine::MouseFilter::STOP;
    // Only a default: the owner may replace it, or empty it to show no model, until the picker
    // enters the tree.
    load_model = colonist_model;
}

SkinPicker::~SkinPicker() = default;

void SkinPicker::_enter_tree() {
    // A second entry keeps the state and children of the first, so nothing is built twice and the
    // current choice survives.
    if (_state) return;
    const int stored = settings ? int(settings->get_int("skin", -1)) : -1;
    _state = std::make_unique<PickerState>(PickerState::opening_code(start_code, stored));
    _build_stage();
    _build_controls();
    _show(true);
}

void SkinPicker::_build_stage() {
    _stage = make_child<engine::Node3D>("Stage");
    auto* env_node = _stage->make_child<engine::WorldEnvironment>("Environment");
    engine::Environment& env = *env_node->environment;
    env.background = engine::BackgroundMode::ClearColor;
    env.clear_color = glm::vec3(PANEL_FILL);
    env.ambient_color = {0.75f, 0.78f, 0.85f};
    env.ambient_energy = 0.7f;
    env.ambient_sky_contribution = 0.0f;
    env.tonemap_aces = false;
    auto* sun = _stage->make_child<engine::DirectionalLight3D>("Sun");
    sun->basis = pitch_yaw(-40.0, 30.0);
    sun->energy = 1.3f;
    _camera = _stage->make_child<engine::Camera3D>("Camera");
    _camera->position = {0.0f, float(CAMERA_Y + CAMERA_LIFT), float(CAMERA_Z)};
    _camera->basis = pitch_yaw(-7.0, 0.0);
    _camera->fov_y_degrees = 38.0f;
    _camera->make_current();
    // The disk's top lies at height 0.
    auto* disk = _stage->make_child<engine::MeshInstance3D>("Disk");
    auto disk_mat = std::make_shared<engine::StandardMaterial>();
    disk_mat->albedo_color = {0.32f, 0.36f, 0.44f, 1.0f};
    disk->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::cylinder(0.75f, 0.8f, 0.08f, 48, 1), disk_mat);
    // The cylinder is 0.08 high and centred on its origin, so lowering it by half of that, 0.04,
    // puts its top at 0.
    disk->position = {0.0f, -0.04f, 0.0f};
    _turntable = _stage->make_child<engine::Node3D>("Turntable");

    std::unique_ptr<engine::Node3D> model = load_model ? load_model() : nullptr;
    // The picker works without a model: _model and _anim stay null, which _show and _play check,
    // and the turntable stays empty.
    if (!model) return;
    engine::Aabb box;
    // Measured before the model hangs below the holder, so the holder's turn and scale are not
    // part of the box.
    gather_box(model.get(), glm::mat4(1.0f), box);
    auto* holder = _turntable->make_child<engine::Node3D>("Holder");
    // The quarter turn, scale and offset sit on the holder. _process overwrites the turntable's
    // basis on each frame and would wipe them out there.
    holder->basis = turn_y(-90.0);
    // With no mesh to measure, or no fit found, the model is shown at its own size and place.
    if (box.valid) {
        if (auto fit = ModelFit::of_box(glm::dvec3(box.min), glm::dvec3(box.max))) {
            holder->scale = glm::vec3(float(fit->scale));
            holder->position = glm::vec3(fit->offset);
        }
    }
    // The tree owns the model from here on; _model is a plain pointer to the node just handed
    // over, so the cast back to Node3D holds.
    _model = static_cast<engine::Node3D*>(holder->add_child(std::move(model)));
    _anim = first_player(_model);
}

void SkinPicker::_build_controls() {
    // The right half is the picker's own panel; the left half shows the stage.
    auto* right = make_child<engine::ColorRect>("Right", PANEL_FILL);
    right->set_anchors(0.5f, 0.0f, 1.0f, 1.0f);
    right->mouse_filter = engine::MouseFilter::STOP;
    auto* col = right->make_child<engine::BoxContainer>("Column", true);
    // Both side anchors lie on the panel's middle, so the offsets -200 and 200 give a column 400
    // px wide at any window size. It starts 18 % down the panel and ends 20 px above its bottom.
    col->set_anchors(0.5f, 0.18f, 0.5f, 1.0f);
    col->set_offsets(-200, 0, 200, -20);
    col->separation = 12;

    auto* row = col->make_child<engine::BoxContainer>("Profession", false);
    row->separation = 8;
    auto* prev = row->make_child<engine::Button>("Prev", "◀");
    prev->min_size = {52, 46};
    _title = row->make_child<engine::Label>("Name");
    _title->font_size = 24;
    _title->h_align = engine::HAlign::CENTER;
    _title->v_align = engine::VAlign::CENTER;
    _title->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    _title->mouse_filter = engine::MouseFilter::IGNORE;
    auto* next = row->make_child<engine::Button>("Next", "▶");
    next->min_size = {52, 46};
    prev->pressed.connect(alive_token(), [this] { step(-1); });
    next->pressed.connect(alive_token(), [this] { step(1); });

    _about = col->make_child<engine::Label>("About");
    _about->font_size = 16;
    _about->autowrap = true;
    _about->color = {0.86f, 0.89f, 0.95f, 1.0f};
    _about->mouse_filter = engine::MouseFilter::IGNORE;

    auto* sex = col->make_child<engine::BoxContainer>("Sex", false);
    sex->separation = 10;
    _boy = sex->make_child<engine::Button>("Boy", "Мальчик");
    _girl = sex->make_child<engine::Button>("Girl", "Девочка");
    for (engine::Button* b : {_boy, _girl}) {
        b->min_size = {0, 44};
        b->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    }
    _boy->pressed.connect(alive_token(), [this] { set_female(false); });
    _girl->pressed.connect(alive_token(), [this] { set_female(true); });

    auto* ok = col->make_child<engine::Button>("Done", "Готово");
    ok->min_size = {0, 46};
    ok->pressed.connect(alive_token(), [this] { done(); });
    // Otherwise _back stays null and back_button returns null. The flag governs the button only:
    // cancel itself does not test it.
    if (can_cancel) {
        _back = col->make_child<engine::Button>("Back", "Назад");
        _back->min_size = {0, 46};
        _back->pressed.connect(alive_token(), [this] { cancel(); });
    }
    // Across both halves, above the panel.
    auto* title = make_child<engine::Label>("Title", TITLE);
    title->font_size = 30;
    title->h_align = engine::HAlign::CENTER;
    title->mouse_filter = engine::MouseFilter::IGNORE;
    title->set_anchors(0, 0, 1, 0);
    title->set_offsets(0, 24, 0, 70);

}

void SkinPicker::_show(bool greet) {
    const int c = _state->code();
    _title->set_text(std::string(Skins::title(c)));
    std::string about(Skins::about(c));
    if (single) about += "\nС собой: " + Skins::kit_text(c);
    _about->set_text(about);
    const bool female = Skins::female(c);
    // A default button supplies the unpicked look, so a toggle that loses the choice returns to
    // the stock style.
    const engine::Button fresh;
    _boy->normal = female ? fresh.normal : PICKED;
    _girl->normal = female ? PICKED : fresh.normal;
    _boy->queue_redraw();
    _girl->queue_redraw();
    if (_model) _dresser.apply(_model, c);
    // Faces the model forward at once. The next _process writes the state's turn_degrees over it.
    if (_turntable) _turntable->basis = turn_y(0.0);
    if (greet) _play(GREET, false);
}

// Sets the greeting's time: the clip's length for a greeting, 0 for a loop.
// Without a player or a matching clip nothing changes, so a model that
// cannot greet turns at once.
void SkinPicker::_play(const char* base, bool loop) {
    if (!_anim) return;
    const std::string c = SkinDresser::clip(&_anim->clips(), base, _state->code());
    if (c.empty() || !_anim->play(c, loop, BLEND_SECONDS)) return;
    // Read after play has accepted the clip, because length takes no clip name and refers to the
    // player's current one.
    _state->greet(loop ? 0.0 : _anim->length());
    // A greeting with no length would hold its first pose for good.
    if (!loop && _state->greet_left <= 0.0) _play(IDLE, true);
}

// Call this and set_female only after the picker has entered the tree; the state and the labels do
// not exist before that.
void SkinPicker::step(int delta) {
    _state->step(delta);
    _show(true);
}

void SkinPicker::set_female(bool on) {
    _state->set_female(on);
    // Runs even when the sex is unchanged, so pressing the picked toggle greets again.
    _show(true);
}

void SkinPicker::done() {
    // The picker is only queued for removal below, so a second press could still arrive before it
    // is gone.
    if (_finished) return;
    _finished = true;
    const int c = _state->code();
    // In single mode nothing is stored or sent; the code reaches the owner through chosen alone.
    if (!single && settings) {
        settings->set_v("skin", int64_t(c));
        settings->save_all();
        // Comes after the setting is written, so a sender that reads it finds the new code.
        if (send_skin) send_skin();
    }
    // The removal has to be a deferred one, because the signal emitted next is a member of this
    // object.
    queue_free();
    chosen.emit(c);
}

void SkinPicker::cancel() {
    if (_finished) return;
    _finished = true;
    queue_free();
    cancelled.emit();
}

void SkinPicker::_process(double delta_seconds) {
    if (!_state) return;
    // The stage stands in the middle of the left half: the camera moves right
    // by a quarter of the view's width at the turntable's distance.
    if (_camera && size().y > 0.0f) {
        const double aspect = double(size().x) / double(size().y);
        // Half the view's width at the turntable's distance. At 16:9 it is 0.344 × 4.3 × 1.778,
        // about 2.63, so the camera moves 1.32 to the right and the model appears a quarter of the
        // width left of the centre.
        const double half_w = std::tan(glm::radians(double(_camera->fov_y_degrees)) * 0.5) * CAMERA_Z * aspect;
        _camera->position.x = float(half_w * 0.5);
    }
    // The state advances before its angle is read, so the turntable shows this frame's turn and
    // not the last one's.
    if (_state->frame(delta_seconds)) _play(IDLE, true);
    if (_turntable) _turntable->basis = turn_y(_state->turn_degrees);
}

bool SkinPicker::_gui_event(const engine::InputEvent& e, glm::vec2 /*local_px*/) {
    using T = engine::InputEvent::Type;
    if (e.type == T::MOUSE_BUTTON || e.type == T::TOUCH) {
        // A wheel step is no hold: it would start a drag that never ends.
        const bool wheel = e.type == T::MOUSE_BUTTON &&
                           (e.button == engine::MouseButton::WHEEL_UP || e.button == engine::MouseButton::WHEEL_DOWN);
        // Press and release both pass here, so letting go clears the flag again.
        if (!wheel) _state->dragging = e.pressed;
        return true;
    }
    if (e.type == T::MOUSE_MOTION) {
        _state->drag(e.relative.x);
        return true;
    }
    if (e.type == T::DRAG) {
        // Every touch drag turns the model, whatever began it.
        _state->turn_degrees += PickerState::DRAG_DEGREES_PER_PIXEL * e.relative.x;
        return true;
    }
    return false;
}
