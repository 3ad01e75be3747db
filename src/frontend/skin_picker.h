#pragma once
// SkinPicker: the full-screen overlay on which the player chooses a hero. Its
// left half shows the preview stage (its own camera, lights and backdrop, a
// disk and a turntable carrying the colonist model dressed in the chosen
// look), its right half the profession's title and description, the arrows,
// the boy and girl toggles, "Готово" and, when allowed, "Назад". It builds
// everything in code when it enters the tree and frees itself when done.
//
// The preview is drawn by the 3D pass under the interface: while the picker
// is open it is the only 3D content of the menu scene, so the left half of
// the overlay is simply left clear. The model greets once on every change of
// look (the profession's own greeting when the model has one), then idles in
// a loop and the turntable turns.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/control.h"
#include "frontend/picker_state.h"
#include "frontend/skin_dresser.h"

namespace engine {
class AnimationPlayer;
class Button;
class Camera3D;
class Label;
class Node3D;
}  // namespace engine

class Settings;

class SkinPicker final : public engine::Control {
public:
    static constexpr const char* TITLE = "Выбери героя";
    static constexpr double CAMERA_Z = 4.3;
    static constexpr double CAMERA_Y = 1.15;
    // The 3D view is the whole window, the title's band included: the camera
    // rises by this much so that the model, a raised arm and the disk all
    // stand below the title, as in a preview of the left half alone.
    static constexpr double CAMERA_LIFT = 0.3;
    static constexpr double BLEND_SECONDS = 0.15;
    static constexpr const char* GREET = "Greet";
    static constexpr const char* IDLE = "Idle";

    // Options, set before it enters the tree.
    bool can_cancel = true;
    bool single = false;
    int start_code = -1;  // -1: the setting "skin"
    Settings* settings = nullptr;
    // Asks the skin relay to send the player's look (online play only).
    std::function<void()> send_skin;
    // Loads the model, with its clips in an AnimationPlayer somewhere below
    // it; the resource folder's colonist by default.
    std::function<std::unique_ptr<engine::Node3D>()> load_model;

    SkinPicker();
    ~SkinPicker() override;

    engine::Signal<int> chosen;
    engine::Signal<> cancelled;

    int code() const { return _state ? _state->code() : 0; }
    const PickerState* state() const { return _state.get(); }
    engine::Label* title_label() const { return _title; }
    engine::Label* about_label() const { return _about; }
    engine::Button* boy_button() const { return _boy; }
    engine::Button* girl_button() const { return _girl; }
    engine::Button* back_button() const { return _back; }
    engine::Node3D* model() const { return _model; }
    engine::Node3D* turntable() const { return _turntable; }
    engine::Camera3D* camera() const { return _camera; }
    // The model's clips, the first player found depth first below it.
    engine::AnimationPlayer* animation() const { return _anim; }

    void step(int delta);
    void set_female(bool on);
    void done();
    void cancel();

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override;
    bool _gui_event(const engine::InputEvent& e, glm::vec2 local_px) override;

private:
    void _build_stage();
    void _build_controls();
    void _show(bool greet);
    void _play(const char* base, bool loop);

    std::unique_ptr<PickerState> _state;
    SkinDresser _dresser;
    engine::Node3D* _stage = nullptr;
    engine::Node3D* _turntable = nullptr;
    engine::Node3D* _model = nullptr;
    engine::AnimationPlayer* _anim = nullptr;
    engine::Camera3D* _camera = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _about = nullptr;
    engine::Button* _boy = nullptr;
    engine::Button* _girl = nullptr;
    engine::Button* _back = nullptr;
    bool _finished = false;
};
