// The gear on the hero in a headless game scene: the held view follows the
// belt, the guns fire through the World's shot drawing, the lamp and the
// flashlight follow their keys, and the seat hides and restores the view.
#include "player/hero_gear.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/camera_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/sprite_3d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/panel.h"
#include "hero_scene.h"
#include "items/items.h"
#include "player/hero_hands.h"
#include "sky/pilot_seat.h"
#include "sky/ship.h"
#include "sky/ships_part.h"
#include "../ui/hud_test_seam.h"

namespace {

// Pins the item to the first belt slot and selects it. Callers give the item first and run frames
// afterwards, because the held view follows the selection in the frames, not in this call.
void hold(Player& p, int item) {
    p.inv.pin_to_slot(0, item);
    p.inv.select(0);
}

// Looks at direct children only and skips nodes already queued for deletion, so a beam that has
// ended but is not yet freed does not count.
int world_children_named(World& w, const std::string& name) {
    int n = 0;
    for (engine::Node* c : w.children()) n += c->name() == name && !c->is_queued_for_deletion();
    return n;
}

// The longest side of a node's meshes in its parent's space.
float longest_side(engine::Node& root) {
    // The walk starts from the identity and applies the root's own local matrix too, so a fitting
    // scale set on the root is part of the measured size.
    engine::Aabb box;
    // The matrix is passed by value, so each branch gathers its own transforms and siblings do not
    // affect each other. The std::function lets the lambda call itself.
    std::function<void(engine::Node&, glm::mat4)> walk = [&](engine::Node& n, glm::mat4 m) {
        // A node that is not a Node3D has no transform and hands its parent's matrix on unchanged.
        if (auto* n3 = dynamic_cast<engine::Node3D*>(&n)) m = m * n3->local_matrix();
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(&n); mi && mi->mesh)
            box.merge(mi->mesh->aabb().transformed(m));
        for (engine::Node* k : n.children()) walk(*k, m);
    };
    walk(root, glm::mat4(1.0f));
    const glm::vec3 size = box.max - box.min;
    return std::max({size.x, size.y, size.z});
}

// A scene with the hero standing on flattened stone and an empty bag, so the belt holds only what
// a test gives. The belt is refreshed by hand because the bag is cleared directly.
struct GearScene : HeroScene {
    BlockCell c;
    int top = 0;
    GearScene() {
        c = spawn_cell();
        top = c.y - 1;
        flatten(c, top, 5, Vox::STONE);
        stand(c, top);
        player->inv.inventory.clear();
        player->inv.refresh_hotbar();
    }
    HeroGear& gear() { return *player->hero_gear(); }
};

}  // namespace

TEST(HeroGear, the_held_view_follows_the_item_in_hand) {
    GearScene s;
    HeroGear& g = s.gear();
    s.player->inv.give(Vox::GRASS, 2);
    hold(*s.player, Vox::GRASS);
    s.frames(2);
    ASSERT_NE(g.held_mesh(), nullptr);
    EXPECT_TRUE(g.held_mesh()->visible);
    ASSERT_TRUE(g.held_mesh()->mesh);
    // A cube with separate corners for each face: 6 faces of 4 vertices make 24.
    EXPECT_EQ(g.held_mesh()->mesh->surface(0).arrays.vertices.size(), 24u);
    // The mesh pointer is kept and compared, not the vertices, so a rebuilt cube of the same shape
    // would fail the check below.
    const auto cube = g.held_mesh()->mesh;
    s.player->inv.refresh_hotbar();
    s.frames(2);
    EXPECT_EQ(g.held_mesh()->mesh, cube) << "the same block again rebuilds nothing";

    // A gun in hand shows its model fitted to 0.7 m, and hides the cube.
    s.player->inv.give(Items::RIFLE, 1);
    hold(*s.player, Items::RIFLE);
    s.frames(2);
    ASSERT_NE(g.held_model(), nullptr);
    EXPECT_FALSE(g.held_mesh()->visible);
    EXPECT_NEAR(longest_side(*g.held_model()), 0.7f, 0.01f);
    EXPECT_GT(glm::length(s.player->muzzle_point()), 0.0) << "the rifle model has its muzzle node";

    // With nothing in hand the model must be gone, not just hidden: the accessor has to return
    // null.
    s.player->inv.inventory.clear();
    s.player->inv.refresh_hotbar();
    s.frames(2);
    EXPECT_EQ(g.held_model(), nullptr);
}

TEST(HeroGear, the_trigger_draws_a_beam_and_a_lit_saber_parries) {
    GearScene s;
    s.player->inv.give(Items::BLASTER, 1);
    s.player->weapon_ammo[Items::BLASTER] = 12;
    hold(*s.player, Items::BLASTER);
    s.frames(2);
    // Looking down by 0.6 rad, about 34 degrees, brings the stone floor into the line of fire,
    // which the flash expected below depends on. The basis is applied before the press so that the
    // shot uses this view.
    s.player->look().set_pitch(-0.6);
    s.player->apply_basis();
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    s.frame();
    EXPECT_EQ(world_children_named(*s.world, "ShotBeam"), 1);
    EXPECT_EQ(world_children_named(*s.world, "ShotFlash"), 1) << "the ground was hit";
    EXPECT_EQ(s.player->weapon_ammo[Items::BLASTER], 11);
    EXPECT_GT(s.player->noise_left, 0.0);
    // The button is still down during these ten frames; the release is pushed only afterwards. A
    // gun that repeated while held would take the count below 11.
    s.frames(10);
    EXPECT_EQ(s.player->weapon_ammo[Items::BLASTER], 11) << "one shot per press";
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    s.frame();

    s.player->inv.give(Items::SABER_RED, 1);
    hold(*s.player, Items::SABER_RED);
    s.frames(2);
    EXPECT_TRUE(s.gear().saber().lit());
    const glm::dvec3 ahead = s.player->camera_position() + s.player->camera_forward() * 5.0;
    const glm::dvec3 behind = s.player->camera_position() - s.player->camera_forward() * 5.0;
    int parried = 0;
    // A parry from ahead is a matter of chance, about three in four, so 40 tries should give
    // around 30 and the bound of 20 leaves room for bad luck. From behind, each single try must
    // fail.
    for (int k = 0; k < 40; ++k) {
        parried += s.player->saber_blocks(ahead);
        EXPECT_FALSE(s.player->saber_blocks(behind));
    }
    EXPECT_GT(parried, 20);
    hold(*s.player, Items::BLASTER);
    s.frames(2);
    EXPECT_FALSE(s.gear().saber().lit());
}

TEST(HeroGear, the_belt_shows_the_charge_the_hero_has_left_in_a_gun) {
    GearScene s;
    s.player->inv.give(Items::BLASTER, 1);
    s.player->weapon_ammo[Items::BLASTER] = 6;
    hold(*s.player, Items::BLASTER);
    s.frames(2);
    // The bar and its fill are looked up once and read again after later redraws, so the test
    // relies on the belt updating these nodes instead of replacing them.
    auto* wear = dynamic_cast<engine::ColorRect*>(HudTestSeam::slots(*s.hud)[0]->find_child("Wear"));
    ASSERT_NE(wear, nullptr);
    auto* fill = dynamic_cast<engine::ColorRect*>(wear->find_child("Fill"));
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(wear->visible) << "a gun on the belt always shows its charge bar";
    EXPECT_FLOAT_EQ(fill->anchor_right, 0.5f) << "6 of the blaster's 12 shots";

    // The last shot of the cell redraws the belt: the bar is bare.
    s.player->weapon_ammo[Items::BLASTER] = 1;
    // The charge was written straight into the map, so the belt needs this refresh to show 1 of
    // 12. After the shot below no refresh is called: firing has to redraw the bar itself.
    s.player->inv.refresh_hotbar();
    EXPECT_FLOAT_EQ(fill->anchor_right, 1.0f / 12.0f);
    s.player->look().set_pitch(-0.6);
    s.player->apply_basis();
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    s.frame();
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    s.frame();
    ASSERT_EQ(s.player->weapon_ammo[Items::BLASTER], 0);
    EXPECT_TRUE(wear->visible);
    EXPECT_FLOAT_EQ(fill->anchor_right, 0.0f) << "an empty gun shows the bare bar";
}

TEST(HeroGear, lamp_and_flashlight_follow_their_keys) {
    GearScene s;
    HeroGear& g = s.gear();
    // The key alone must not create the light. The pointer stays null until a flashlight is worn
    // in the "light" slot and the key is tapped again.
    s.tap(engine::Key::K);
    s.frame();
    EXPECT_EQ(g.torch_light(), nullptr) << "no flashlight worn: nothing is made";
    s.player->inv.give(Items::FLASHLIGHT, 1);
    ASSERT_TRUE(s.player->inv.equip("light", Items::FLASHLIGHT));
    s.tap(engine::Key::K);
    s.frame();
    ASSERT_NE(g.torch_light(), nullptr);
    EXPECT_TRUE(g.torch_light()->visible);
    EXPECT_FLOAT_EQ(g.torch_light()->spot_angle_degrees, 20.0f) << "the first beam is the far one";
    s.tap(engine::Key::K);
    s.frame();
    EXPECT_FALSE(g.torch_light()->visible);

    // Unlike the flashlight's, the lamp's light node exists before any lamp is in the bag; holding
    // the lamp only switches its visibility.
    ASSERT_NE(g.lamp_light(), nullptr);
    s.player->inv.give(Items::LAMP, 1);
    hold(*s.player, Items::LAMP);
    s.frames(2);
    EXPECT_TRUE(g.lamp_light()->visible) << "taken in hand, the lamp lights itself";
    s.frames(40);
    // The hero's own nodes left the lamp's shadow.
    const auto* mesh = g.held_mesh();
    // Tests for equality, not for one bit, so the held mesh may be on no other layer besides this
    // one.
    EXPECT_EQ(mesh->layers, HeroGear::SELF_LAYER);
    s.player->inv.give(Vox::STONE, 1);
    hold(*s.player, Vox::STONE);
    s.frames(2);
    EXPECT_FALSE(g.lamp_light()->visible);
}

TEST(HeroGear, e_takes_a_ships_seat_and_r_stands_up_with_the_held_item_shown_again) {
    GearScene s;
    auto* ships = s.world->part<ShipsPart>();
    ASSERT_NE(ships, nullptr);
    s.player->inv.give(Vox::GRASS, 1);
    hold(*s.player, Vox::GRASS);
    s.frames(2);
    // Twelve metres ahead is well beyond the seat's reach, which gives the null answer checked
    // before the hero is moved.
    const glm::dvec3 ahead = s.player->position_d() + s.player->look().forward() * 12.0;
    Ship* ship = ships->make_ship(ahead);
    ASSERT_NE(ship, nullptr);
    s.frames(2);
    EXPECT_EQ(s.player->ship_in_reach(), nullptr) << "the seat is far away";
    // Stand the hero at the seat (within 1.6 m), as after climbing aboard.
    s.player->set_position_d(ship->seat_global() - ship->up_vector() * 0.5);
    // The cast compares the same base pointer type that the hero returns for a seat in reach.
    ASSERT_EQ(s.player->ship_in_reach(), static_cast<PilotSeat*>(ship));
    s.tap(engine::Key::E);
    s.frame();
    EXPECT_TRUE(s.player->in_ship);
    EXPECT_TRUE(ship->piloted());
    EXPECT_FALSE(s.player->visible);
    EXPECT_FALSE(s.gear().held_mesh()->visible);
    EXPECT_EQ(s.player->ship_in_reach(), nullptr) << "a piloted ship is never offered";

    s.tap(engine::Key::R);
    s.frames(3);
    EXPECT_FALSE(s.player->in_ship);
    EXPECT_FALSE(ship->piloted());
    EXPECT_TRUE(s.player->visible);
    // The grass was in hand before and after the flight, so a view that reacted only to a change
    // of item would stay hidden here.
    EXPECT_TRUE(s.gear().held_mesh()->visible) << "the item in hand shows again though it did not change";
    EXPECT_TRUE(s.player->camera->is_current());
}

TEST(HeroGear, a_broken_model_falls_back_to_the_box_and_the_beam_to_the_camera) {
    GearScene s;
    // A resource folder whose rifle model is not a model at all.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lv_gear_assets_" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test processes running at the same time from
    // sharing or deleting each other's files.
    std::filesystem::create_directories(dir / "models/Rifle");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // model is loaded.
    std::ofstream(dir / "models/Rifle/rifle.glb") << "glTF but broken";
    const char* before = std::getenv("LUMIVARDEN_ASSETS");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("LUMIVARDEN_ASSETS", dir.c_str(), 1);

    s.player->inv.give(Items::RIFLE, 1);
    s.player->weapon_ammo[Items::RIFLE] = 5;
    hold(*s.player, Items::RIFLE);
    s.frames(2);
    EXPECT_EQ(s.gear().held_model(), nullptr);
    EXPECT_TRUE(s.gear().held_mesh()->visible) << "the colour box stands in";
    // A zero vector means that there is no muzzle node. The beam must still be drawn, starting
    // from the camera.
    EXPECT_EQ(s.player->muzzle_point(), glm::dvec3(0.0));
    // Steps the weapon directly, without a mouse press, so one call must leave exactly one beam.
    s.gear().weapons().step(Items::RIFLE);
    EXPECT_EQ(world_children_named(*s.world, "ShotBeam"), 1);

    // Between setting the variable and this point use only EXPECT checks: a failing ASSERT would
    // return early and leave the broken folder in the environment for later tests.
    if (before) ::setenv("LUMIVARDEN_ASSETS", saved.c_str(), 1);
    else ::unsetenv("LUMIVARDEN_ASSETS");
    std::filesystem::remove_all(dir);
}

TEST(HeroGear, a_cube_shown_for_the_first_time_is_already_in_the_hand_that_frame) {
    GearScene s;
    HeroGear& g = s.gear();
    s.player->inv.give(Items::AXE_WOOD, 1);  // a sprite: the cube stays hidden
    hold(*s.player, Items::AXE_WOOD);
    s.frames(3);
    ASSERT_FALSE(g.held_mesh()->visible);
    s.player->inv.give(Vox::GRASS, 2);
    hold(*s.player, Vox::GRASS);
    // Exactly one frame: the cube has to be made visible and moved into the hand within it. More
    // frames would hide a cube that was first drawn at an old position.
    s.frame();
    ASSERT_TRUE(g.held_mesh()->visible);
    const glm::vec3 first = g.held_mesh()->position;
    s.frame();
    // Between two frames only the slow rest sway moves it.
    EXPECT_LT(glm::length(g.held_mesh()->position - first), 0.01f) << "the first frame drew the cube elsewhere";
    EXPECT_GT(glm::length(first), 0.5f) << "not around the eye";
}

// A belt saved by one hero and loaded into a fresh one (as leaving to the
// menu and loading the world does) shows each item in the form it had
// before: the workbench as its picture, a block as the small cube, guns,
// buckets and soups as models fitted to their hand sizes.
TEST(HeroGear, every_held_form_survives_saving_and_loading_the_hero) {
    enum class Form { CUBE, SPRITE, MODEL };
    const struct {
        int item;
        Form form;
        float size;  // a model's longest side
    } cases[] = {
        {Vox::TABLE, Form::SPRITE, 0}, {Vox::GRASS, Form::CUBE, 0},     {Items::PICK_STONE, Form::SPRITE, 0},
        {Items::BLASTER, Form::MODEL, 0.36f}, {Items::RIFLE, Form::MODEL, 0.7f}, {Items::BUCKET, Form::MODEL, 0.26f},
        {Items::SOUP, Form::MODEL, 0.24f},
    };
    // Only the record outlives the inner block. The first scene is destroyed before the second is
    // built, so nothing can pass between the heroes except through the saved data.
    HeroRecord saved;
    {
        GearScene before;
        for (size_t k = 0; k < std::size(cases); ++k) {
            before.player->inv.give(cases[k].item, 1);
            before.player->inv.pin_to_slot(int(k), cases[k].item);
        }
        before.player->inv.select(0);
        before.frames(2);
        saved = before.player->save_hero();
    }
    GearScene after;
    after.player->load_hero({saved, true, true});
    after.player->inv.refresh_hotbar();
    HeroGear& g = after.gear();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // The slots are taken in order, from sprite to cube to sprite and then to models, so each
        // step also checks that the form shown before has gone.
        after.player->inv.select(int(k));
        after.frames(2);
        ASSERT_EQ(after.player->inv.held_item(), c.item) << "slot " << k;
        // The sprite may not exist yet, so a null pointer counts as not shown.
        const bool sprite = g.held_sprite() && g.held_sprite()->visible;
        EXPECT_EQ(g.held_mesh()->visible, c.form == Form::CUBE) << c.item;
        EXPECT_EQ(sprite, c.form == Form::SPRITE) << c.item;
        EXPECT_EQ(g.held_model() != nullptr, c.form == Form::MODEL) << c.item;
        if (c.form == Form::CUBE) {
            EXPECT_EQ(g.held_mesh()->scale, glm::vec3(HeldView::MESH_SCALE)) << c.item;
        }
        // The check above does not stop the test when it fails, so the null guard keeps a missing
        // model from being dereferenced here.
        if (c.form == Form::MODEL && g.held_model()) {
            EXPECT_NEAR(longest_side(*g.held_model()), c.size, 0.01f) << c.item;
        }
    }
}
