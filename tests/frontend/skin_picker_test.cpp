// The hero picker's controls, headless and without the model asset.
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "frontend/settings.h"
#include "frontend/skin_picker.h"
#include "frontend/skins.h"
#include "save_fixture.h"

namespace {

struct PickerRig {
    SaveFolder folder;
    Settings settings{folder.dir / "settings.cfg", false};
    engine::SceneTree tree;
    SkinPicker* picker = nullptr;
    int chosen = -99, cancels = 0, sent = 0;

    void open(int start_code, bool single, bool can_cancel = true) {
        auto root = std::make_unique<engine::Node>("Menu");
        auto p = std::make_unique<SkinPicker>();
        p->start_code = start_code;
        p->single = single;
        p->can_cancel = can_cancel;
        p->settings = &settings;
        p->send_skin = [this] { ++sent; };
        p->load_model = [] { return std::unique_ptr<engine::Node3D>(); };
        p->chosen.connect([this](int c) { chosen = c; });
        p->cancelled.connect([this] { ++cancels; });
        picker = static_cast<SkinPicker*>(root->add_child(std::move(p)));
        tree.set_current_scene(std::move(root));
    }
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
    rig.picker->step(-1);
    EXPECT_EQ(rig.picker->code(), Skins::make(5, true));
    rig.picker->step(1);
    EXPECT_EQ(rig.picker->code(), Skins::make(0, true));
    // Each change faces the camera again; idle it turns at 25° a second.
    rig.tree.frame(1.0);
    EXPECT_NEAR(rig.picker->state()->turn_degrees, 25.0, 1e-9);
    rig.picker->set_female(false);
    EXPECT_EQ(rig.picker->state()->turn_degrees, 0.0);
    EXPECT_FALSE(rig.girl_pressed());
}

TEST(SkinPicker, single_mode_lists_the_kit_and_stores_nothing) {
    PickerRig rig;
    rig.settings.set_v("skin", int64_t(3));
    rig.open(6, true);
    const std::string about = rig.picker->about_label()->text();
    EXPECT_NE(about.find("\nС собой: " + Skins::kit_text(6)), std::string::npos);
    rig.picker->done();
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
    Settings reread(rig.settings.file(), false);
    EXPECT_EQ(reread.get_int("skin", -1), 2);
}

TEST(SkinPicker, back_only_when_cancelling_is_allowed) {
    PickerRig a;
    a.open(0, false, false);
    EXPECT_EQ(a.picker->back_button(), nullptr);
    PickerRig b;
    b.open(0, false, true);
    ASSERT_NE(b.picker->back_button(), nullptr);
    b.picker->back_button()->press();
    EXPECT_EQ(b.cancels, 1);
    EXPECT_EQ(b.chosen, -99);
}
