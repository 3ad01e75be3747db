// The hero picker's controls and its stage's clips, headless: without the
// model asset, or with a one-bone fixture model and hand-made clips.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/render/animation_player.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "frontend/settings.h"
#include "frontend/skin_picker.h"
#include "frontend/skins.h"
#include "save_fixture.h"

namespace {

using ModelLoader = std::function<std::unique_ptr<engine::Node3D>()>;

// A clip that holds the right arm turned about x for its whole length.
engine::AnimationClip hold_arm(const char* name, float seconds, float degrees) {
    engine::AnimationChannel ch;
    ch.node = "RArm";
    ch.path = engine::AnimationChannel::Path::Rotation;
    ch.interpolation = "LINEAR";
    ch.components = 4;
    // Two keys with the same rotation keep the pose constant between them. A length of 0 puts both
    // keys at time 0.
    ch.times = {0.0f, seconds};
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    // Each key takes four floats in the order x, y, z, w, so the two keys give eight values.
    for (int k = 0; k < 2; ++k) ch.values.insert(ch.values.end(), {q.x, q.y, q.z, q.w});
    engine::AnimationClip c;
    c.name = name;
    c.duration = seconds;
    c.channels.push_back(ch);
    return c;
}

// The player sits one level down, as a loaded model may keep it.
ModelLoader model_with(std::vector<engine::AnimationClip> clips) {
    // The clips are captured by copy, so the loader can run after model_with has returned, and
    // more than once.
    return [clips] {
        auto root = std::make_unique<engine::Node3D>("Colonist");
        root->make_child<engine::Node3D>("RArm");
        auto* rig = root->make_child<engine::Node3D>("Rig");
        // The player is given the root because RArm is the root's child, not Rig's. Returning the
        // unique_ptr moves ownership but not the node, so this raw pointer stays good.
        rig->add_child(std::make_unique<engine::AnimationPlayer>(clips, root.get()));
        return root;
    };
}

// The greeting clips hold the arm up (90° and 120°), the idle clip down.
const std::vector<engine::AnimationClip> FULL_CLIPS = {
    hold_arm("Idle", 2.4f, 0.0f), hold_arm("Greet", 1.4f, 90.0f), hold_arm("Greet_farm", 1.0f, 120.0f)};

// Gives the whole rotation angle whatever its axis, which equals the clip's angle because the
// fixture clips turn about x alone. Needs a loaded model with an RArm node, since neither pointer
// is checked.
double arm_degrees(const SkinPicker& p) {
    const engine::Node3D* arm = static_cast<const engine::Node3D*>(p.model()->get_node("RArm"));
    return glm::degrees(glm::angle(glm::quat_cast(arm->basis)));
}

// Compares exactly, so even one frame of turning counts as facing away.
bool faces_camera(const SkinPicker& p) { return p.turntable()->basis == glm::mat3(1.0f); }

struct PickerRig {
    // Declaration order matters here: settings takes its path from folder, and the tree, which
    // owns the picker, is destroyed before the settings the picker points to.
    SaveFolder folder;
    Settings settings{folder.dir / "settings.cfg", false};
    engine::SceneTree tree;
    SkinPicker* picker = nullptr;
    // -99 is no skin code, so a test can tell that nothing was chosen from a choice of code 0.
    int chosen = -99, cancels = 0, sent = 0;

    // Fills in the picker's fields before the scene is set, because the tests read the finished
    // controls straight after open, without running a frame. An empty loader is replaced by one
    // that returns no model.
    void open(int start_code, bool single, bool can_cancel = true, ModelLoader loader = {}) {
        auto root = std::make_unique<engine::Node>("Menu");
        auto p = std::make_unique<SkinPicker>();
        p->start_code = start_code;
        p->single = single;
        p->can_cancel = can_cancel;
        p->settings = &settings;
        p->send_skin = [this] { ++sent; };
        p->load_model = loader ? loader : [] { return std::unique_ptr<engine::Node3D>(); };
        p->chosen.connect([this](int c) { chosen = c; });
        p->cancelled.connect([this] { ++cancels; });
        // Ownership passes to the root and then to the tree; the raw pointer is kept for the
        // tests.
        picker = static_cast<SkinPicker*>(root->add_child(std::move(p)));
        tree.set_current_scene(std::move(root));
    }
    // Whole frames at 60 per second.
    void frames(double seconds) {
        // Rounds to a whole number of frames first, so 1.3 s is 78 frames and no rounding error
        // can add or drop one.
        for (long k = std::lround(seconds * 60.0); k > 0; --k) tree.frame(1.0 / 60.0);
    }
    // The selected button is known by its style: its normal look differs from that of a new button
    // while the other's does not. Both halves must hold, so two highlighted buttons do not pass.
    bool girl_pressed() const {
        const engine::Button fresh;
        return !(picker->girl_button()->normal == fresh.normal) && picker->boy_button()->normal == fresh.normal;
    }
};

}  // namespace

TEST(SkinPicker, opens_on_the_start_code_or_the_setting) {
    // Code = profession × 2 + female: 5 is the female pilot, 7 the female farmer.
    struct Case {
        int code;
        const char* title;
    };
    for (const Case& c : {Case{5, "Пилот"}, Case{7, "Фермер-ботаник"}}) {
        PickerRig a;
        a.open(c.code, false);
        EXPECT_EQ(a.picker->title_label()->text(), c.title);
        EXPECT_TRUE(a.girl_pressed());
    }

    PickerRig b;
    // With no start code the setting is read, and -1 there is no code either, so the picker falls
    // back to 0.
    b.settings.set_v("skin", int64_t(-1));
    b.open(-1, false);
    EXPECT_EQ(b.picker->code(), 0);
    EXPECT_EQ(b.picker->title_label()->text(), "Инженер");
    EXPECT_FALSE(b.girl_pressed());
    // Without the model the stage still has its camera, and nothing to dress.
    EXPECT_EQ(b.picker->model(), nullptr);
    ASSERT_NE(b.picker->camera(), nullptr);
    EXPECT_TRUE(b.picker->camera()->is_current());
}

TEST(SkinPicker, arrows_wrap_over_the_six_and_keep_the_sex) {
    PickerRig rig;
    rig.open(Skins::make(0, true), false);
    // Stepping back from profession 0 wraps to 5 with the female bit kept, so code 1 becomes 11.
    rig.picker->step(-1);
    EXPECT_EQ(rig.picker->code(), Skins::make(5, true));
    rig.picker->step(1);
    EXPECT_EQ(rig.picker->code(), Skins::make(0, true));
    // Each change faces the camera again; idle it turns at 25° a second.
    rig.tree.frame(1.0);
    // There is no model and so no greeting to wait for: the single one-second frame turns the full
    // 25°.
    EXPECT_NEAR(rig.picker->state()->turn_degrees, 25.0, 1e-9);
    rig.picker->set_female(false);
    EXPECT_EQ(rig.picker->state()->turn_degrees, 0.0);
    EXPECT_FALSE(rig.girl_pressed());
}

TEST(SkinPicker, single_mode_lists_the_kit_and_stores_nothing) {
    PickerRig rig;
    // Differs from the start code 6, so an unwanted write by done() would show up below.
    rig.settings.set_v("skin", int64_t(3));
    rig.open(6, true);
    const std::string about = rig.picker->about_label()->text();
    EXPECT_NE(about.find("\nС собой: " + Skins::kit_text(6)), std::string::npos);
    rig.picker->done();
    // In single mode the choice leaves through the chosen signal alone.
    EXPECT_EQ(rig.chosen, 6);
    EXPECT_EQ(rig.settings.get_int("skin", -1), 3);
    EXPECT_EQ(rig.sent, 0);
}

TEST(SkinPicker, done_stores_the_skin_and_asks_the_relay_out_of_single_mode) {
    PickerRig rig;
    rig.open(2, false);
    rig.picker->done();
    EXPECT_EQ(rig.chosen, 2);
    EXPECT_EQ(rig.sent, 1);
    // A second Settings object on the same file shows that done() wrote to disk and did not just
    // change the value in memory.
    Settings reread(rig.settings.file(), false);
    EXPECT_EQ(reread.get_int("skin", -1), 2);
}

TEST(SkinPicker, back_only_when_cancelling_is_allowed) {
    PickerRig a;
    a.open(0, false, false);
    // The button is absent, not merely disabled, so code that uses back_button() has to expect
    // null.
    EXPECT_EQ(a.picker->back_button(), nullptr);
    PickerRig b;
    b.open(0, false, true);
    ASSERT_NE(b.picker->back_button(), nullptr);
    b.picker->back_button()->press();
    EXPECT_EQ(b.cancels, 1);
    // Still the starting value: going back must not also report a choice.
    EXPECT_EQ(b.chosen, -99);
}

TEST(SkinPicker, greets_with_the_clip_of_the_look_and_turns_only_after) {
    struct Case {
        const char* what;
        std::vector<engine::AnimationClip> clips;
        int code;
        const char* greeting;  // "": no greeting clip, so nothing plays
        // Length of the expected greeting clip; 0 selects the branch for a model that cannot
        // greet.
        double seconds;
    };
    const Case cases[] = {
        {"farmer, own clip", FULL_CLIPS, Skins::make(3, true), "Greet_farm", 1.0},
        {"engineer, base clip", FULL_CLIPS, Skins::make(0, false), "Greet", 1.4},
        {"farmer, base clip only", {FULL_CLIPS[0], FULL_CLIPS[1]}, Skins::make(3, false), "Greet", 1.4},
        {"no greeting at all", {FULL_CLIPS[0]}, Skins::make(3, false), "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickerRig rig;
        rig.open(c.code, false, true, model_with(c.clips));
        engine::AnimationPlayer* anim = rig.picker->animation();
        ASSERT_NE(anim, nullptr);
        // The greeting has to be playing as soon as the picker opens, before the first frame.
        EXPECT_EQ(anim->current(), c.greeting);
        EXPECT_NEAR(rig.picker->state()->greet_left, c.seconds, 1e-6);
        if (c.seconds == 0.0) {
            // A model that cannot greet plays nothing and turns at once.
            rig.frames(1.0);
            EXPECT_EQ(anim->current(), "");
            EXPECT_NEAR(rig.picker->state()->turn_degrees, 25.0, 1e-6);
            continue;
        }
        // Stops 0.1 s short of the greeting's end, so the farmer's 1.0 s clip is checked after 54
        // frames.
        rig.frames(c.seconds - 0.1);
        EXPECT_EQ(rig.picker->state()->turn_degrees, 0.0) << "no turning while it greets";
        EXPECT_TRUE(faces_camera(*rig.picker));
        // The first 0.1 s finishes the greeting and leaves about one second of turning. The
        // tolerance of 1° covers a frame or two at the changeover, as one frame turns about 0.42°.
        rig.frames(1.1);
        EXPECT_EQ(anim->current(), "Idle");
        EXPECT_NEAR(rig.picker->state()->turn_degrees, 25.0, 1.0) << "about a second of idle turning";
        EXPECT_FALSE(faces_camera(*rig.picker));
    }
}

TEST(SkinPicker, every_change_greets_again_and_faces_the_camera) {
    PickerRig rig;
    rig.open(Skins::make(0, false), false, true, model_with(FULL_CLIPS));
    engine::AnimationPlayer* anim = rig.picker->animation();
    // Outlasts the 1.4 s greeting by about 0.6 s, which leaves the model turned away, so the reset
    // to the camera can be seen.
    rig.frames(2.0);
    ASSERT_EQ(anim->current(), "Idle");
    ASSERT_FALSE(faces_camera(*rig.picker));

    // Pressing the sex already shown still greets; the arrows greet with the new look's clip.
    rig.picker->boy_button()->press();
    EXPECT_EQ(anim->current(), "Greet");
    EXPECT_NEAR(rig.picker->state()->greet_left, 1.4, 1e-6);
    EXPECT_TRUE(faces_camera(*rig.picker));
    rig.frames(0.5);
    // Moves from the engineer to the farmer with 0.9 s of the old greeting left; the time must
    // become the new clip's full 1.0 s.
    rig.picker->step(3);
    EXPECT_EQ(anim->current(), "Greet_farm");
    EXPECT_NEAR(rig.picker->state()->greet_left, 1.0, 1e-6) << "a greeting cut short starts over";
    // The next profession, 4, has no clip of its own, so it returns to the base greeting.
    rig.picker->step(1);
    EXPECT_EQ(anim->current(), "Greet");
}

TEST(SkinPicker, clips_cross_fade) {
    PickerRig rig;
    rig.open(Skins::make(0, false), false, true, model_with(FULL_CLIPS));
    rig.frames(0.5);
    EXPECT_NEAR(arm_degrees(*rig.picker), 90.0, 0.5) << "the greeting's pose, past its fade-in";
    rig.frames(0.9);  // the greeting's 1.4 s are over: idle starts fading in
    // Three frames into the 0.15 s fade the arm is between the two poses. The wide bounds below
    // ask only that neither pose has fully taken over, whatever the blend's curve.
    rig.frames(0.05);
    const double mid = arm_degrees(*rig.picker);
    EXPECT_GT(mid, 5.0);
    EXPECT_LT(mid, 85.0);
    rig.frames(0.2);
    EXPECT_NEAR(arm_degrees(*rig.picker), 0.0, 0.5) << "idle's pose after the 0.15 s fade";
}

TEST(SkinPicker, a_greeting_without_length_goes_straight_to_idle) {
    PickerRig rig;
    // With a duration of 0 the idle clip must already be current when open returns, not one frame
    // later.
    rig.open(0, false, true, model_with({hold_arm("Idle", 2.4f, 0.0f), hold_arm("Greet", 0.0f, 90.0f)}));
    EXPECT_EQ(rig.picker->animation()->current(), "Idle");
    rig.frames(1.0);
    // A full second of turning: the empty greeting takes no time from it.
    EXPECT_NEAR(rig.picker->state()->turn_degrees, 25.0, 1e-6);
}

TEST(SkinPicker, pointer_drag_turns_the_model_and_holds_the_turntable) {
    using engine::InputEvent;
    using engine::MouseButton;
    PickerRig rig;
    // No model means no greeting, so the drag alone can hold the turntable still in the first part
    // below.
    rig.open(0, false);
    SkinPicker& p = *rig.picker;
    p.handle_event(InputEvent::button_event(MouseButton::LEFT, true), {100, 300});
    // Ten pixels across at 0.6° each give 6°; the four pixels down add nothing.
    p.handle_event(InputEvent::motion_event({10, 4}), {110, 304});
    EXPECT_NEAR(p.state()->turn_degrees, 6.0, 1e-9) << "0.6° per pixel across";
    rig.frames(1.0);
    EXPECT_NEAR(p.state()->turn_degrees, 6.0, 1e-9) << "no idle turning under a drag";
    p.handle_event(InputEvent::button_event(MouseButton::LEFT, false), {110, 304});
    p.handle_event(InputEvent::motion_event({10, 0}), {120, 304});
    EXPECT_NEAR(p.state()->turn_degrees, 6.0, 1e-9) << "motion without a held button turns nothing";
    // A wheel step is not a held button: the turntable goes on turning.
    p.handle_event(InputEvent::button_event(MouseButton::WHEEL_UP, true), {120, 304});
    rig.frames(1.0);
    // The 6° left by the drag plus one second at 25°: turning resumes from the dragged angle, not
    // from zero.
    EXPECT_NEAR(p.state()->turn_degrees, 31.0, 1e-6);
}
