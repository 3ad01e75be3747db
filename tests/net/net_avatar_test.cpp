/*
 * Drives a remote player's figure by hand, with no network or window, and checks what it shows and
 * plays. Tests feed it rows through aim and show_state, then call step with a fixed 1/60 s so that
 * smoothing, turning and sound timing come out the same on each run. Two fixtures build the figure
 * inside a scene tree: a bare one, and one wired to a silent audio device that records its plays.
 * Checks that depend on model files skip themselves when the model did not load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "engine/render/animation_player.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/sprite_3d.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "net/head_look.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "net/player_state.h"
#include "planet/vox.h"
#include "player/footsteps.h"

namespace {

// Signed angle from a to b about u, positive counter-clockwise seen from the tip of u. The lengths
// of a and b cancel inside atan2, but u must be a unit vector and both others should lie across
// it. From -z to -x about +y the cross product is +y and the dot product 0, which gives +pi/2.
double angle_about(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& u) {
    return std::atan2(glm::dot(glm::cross(a, b), u), glm::dot(a, b));
}

// Shares its sign with angle_about: turned(pi/2) is -x, so measuring from -z about +y gives back
// the same angle for anything under half a turn.
glm::dvec3 turned(double radians) {
    // About +y from -z.
    return glm::dvec3(glm::rotate(glm::dmat4(1.0), radians, glm::dvec3(0, 1, 0)) * glm::dvec4(0, 0, -1, 0));
}

// The tree owns the avatar and fig merely points into it, so fig is valid as long as the fixture
// lives.
struct Figure {
    engine::SceneTree tree;
    NetAvatar* fig = nullptr;
    explicit Figure(bool models = true) {
        NetAvatar::Services sv;
        sv.load_models = models;
        fig = static_cast<NetAvatar*>(tree.root()->add_child(std::make_unique<NetAvatar>(5, sv)));
        fig->setup("Аня", 5);
    }
    // Steps the figure directly, without running the tree. The frame count is truncated, so 0.5 s
    // is 30 steps.
    void frames(double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) fig->step(1.0 / 60.0);
    }
};

}  // namespace

TEST(NetAvatar, the_first_aim_jumps_and_later_rows_are_approached) {
    Figure f(false);
    f.fig->aim({10, 0, 0}, {0, 0, -1}, {0, 1, 0});
    // Exact equality, with no step taken yet: a newcomer must not glide in from the origin.
    EXPECT_EQ(f.fig->figure_position(), glm::dvec3(10, 0, 0));
    f.fig->aim({11, 0, 0}, {0, 0, -1}, {0, 1, 0});
    f.fig->step(0.06);  // half the time constant
    // The share covered is dt over the time constant, not an exponential: half the constant closes
    // half of the 1 m gap, 10.5, where 1 - exp(-0.5) would give about 10.39.
    EXPECT_NEAR(f.fig->figure_position().x, 10.5, 1e-6);
    f.frames(2.0);
    EXPECT_NEAR(f.fig->figure_position().x, 11.0, 1e-4);
    // A look straight up leaves the facing as it was.
    const glm::dvec3 before = f.fig->body_facing();
    // A look along the up axis has no part in the ground plane, so there is no heading to take
    // from it.
    f.fig->aim({11, 0, 0}, {0, 1, 0}, {0, 1, 0});
    f.frames(0.5);
    EXPECT_NEAR(glm::distance(f.fig->body_facing(), before), 0.0, 1e-9);
}

TEST(NetAvatar, a_standing_body_follows_the_look_only_beyond_0_9_rad) {
    struct Case {
        double look, body_after;
    };
    // The body turns just far enough to leave 0.9 rad between itself and the look: 1.0 - 0.9 =
    // 0.1, and -1.4 + 0.9 = -0.5. At 0.8 it does not turn at all.
    for (const Case c : {Case{0.8, 0.0}, Case{1.0, 0.1}, Case{-1.4, -0.5}}) {
        SCOPED_TRACE(c.look);
        Figure f(false);
        f.fig->aim({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        // The same position as the row before, so the figure counts as standing.
        f.fig->aim({0, 0, 0}, turned(c.look), {0, 1, 0});
        f.frames(3.0);
        EXPECT_NEAR(angle_about({0, 0, -1}, f.fig->body_facing(), {0, 1, 0}), c.body_after, 1e-6);
    }
    // A moving body keeps turning to the look.
    Figure f(false);
    f.fig->aim({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    for (int k = 0; k < 120; ++k) {
        // 0.05 m a frame is 3 m/s. The look stays at 0.8 rad, inside the standing limit, so any
        // turn seen below comes from the movement.
        f.fig->aim({0.05 * k, 0, 0}, turned(0.8), {0, 1, 0});
        f.fig->step(1.0 / 60.0);
    }
    EXPECT_GT(angle_about({0, 0, -1}, f.fig->body_facing(), {0, 1, 0}), 0.5);
}

TEST(NetAvatar, clips_are_chosen_by_base_then_by_words) {
    const std::vector<std::string> clips = {"Idle", "Walk", "Attack_scout", "Attack", "sprint_loop", "Drink"};
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::IDLE, 0), "Idle");
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::RUN, 0), "sprint_loop");
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::EAT, 0), "Drink");
    // No clip fits the act, and the answer is an empty name rather than some other clip; an empty
    // list ends the same way.
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::JUMP, 0), "");
    EXPECT_EQ(NetAvatar::clip_for({}, PlayerState::IDLE, 0), "");
}

TEST(NetAvatar, cyrillic_clip_names_match_their_words_in_any_case) {
    // A model exported with Russian clip names: capitals must still find the
    // act's lower-case words.
    const std::vector<std::string> clips = {"Покой", "ХОДЬБА", "Бег_быстрый", "Прыжок", "УДАР_киркой", "Еда"};
    const struct {
        int act;
        const char* clip;
    } cases[] = {
        {PlayerState::IDLE, "Покой"},      {PlayerState::WALK, "ХОДЬБА"},     {PlayerState::RUN, "Бег_быстрый"},
        {PlayerState::JUMP, "Прыжок"},     {PlayerState::MINE, "УДАР_киркой"}, {PlayerState::EAT, "Еда"},
    };
    // Lower-casing byte by byte in the plain C locale leaves these two-byte UTF-8 letters alone,
    // so the match needs case folding that knows Cyrillic.
    for (const auto& c : cases) EXPECT_EQ(NetAvatar::clip_for(clips, c.act, 0), c.clip) << c.act;
}

TEST(NetAvatar, the_colonist_model_stands_on_its_feet_and_plays_the_acts) {
    Figure f;
    // The model is optional at run time; without it the rest of the test has nothing to examine.
    if (!f.fig->model()) GTEST_SKIP() << "the colonist model is not in the resource folder";
    ASSERT_NE(f.fig->animation(), nullptr);
    ASSERT_NE(f.fig->head_look(), nullptr);
    ASSERT_NE(f.fig->head_look()->bone(), nullptr);  // found on attach
    f.fig->aim({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    f.fig->show_state(PlayerState::WALK, -1);
    EXPECT_EQ(f.fig->clip_now(), "Walk");
    f.fig->show_state(PlayerState::MINE, ItemIds::RIFLE);
    EXPECT_EQ(f.fig->clip_now(), "Attack");
    // The rifle's muzzle is in front of the figure, at hand height.
    const glm::dvec3 m = f.fig->muzzle_point();
    // A zero vector means there is no muzzle to report. The figure stands at the origin looking
    // along -z, so "in front" is a negative z.
    if (m != glm::dvec3(0.0)) {
        EXPECT_LT(m.z, -0.3);
        EXPECT_GT(m.y, 0.8);
    }
    // Wear code 1 paints eleven parts; 0 takes every paint off.
    f.fig->show_wear(1);
    int painted = 0;
    // A std::function because the lambda calls itself for the children. It adds to painted, which
    // must be zeroed before a second count.
    std::function<void(engine::Node*)> count = [&](engine::Node* n) {
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->material_override) ++painted;
        for (engine::Node* c : n->children()) count(c);
    };
    count(f.fig->model());
    EXPECT_EQ(painted, 11);
    f.fig->show_wear(0);
    painted = 0;
    count(f.fig->model());
    EXPECT_EQ(painted, 0);
}

TEST(NetAvatar, the_head_turns_toward_the_look_within_its_limits) {
    engine::SceneTree tree;
    auto* skel = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("Armature")));
    auto* neck = skel->make_child<engine::Node3D>("Neck");
    auto* head = neck->make_child<engine::Node3D>("Head");
    auto* player = static_cast<engine::AnimationPlayer*>(
        tree.root()->add_child(std::make_unique<engine::AnimationPlayer>(std::vector<engine::AnimationClip>{}, skel)));
    auto* look = skel->make_child<HeadLook>();
    // The look is applied as a pass of the animation player, which is why the loops below advance
    // the player alone, even though it has no clips.
    look->attach(skel, player);
    look->up = {0, 1, 0};
    look->body_fwd = {0, 0, -1};
    look->look = turned(2.0);  // beyond the limit
    for (int k = 0; k < 120; ++k) player->advance(1.0 / 60.0);
    EXPECT_NEAR(look->yaw(), HeadLook::MAX_YAW, 1e-3);
    // Skeleton and neck are unrotated, so the head's local basis is also its direction in the
    // world.
    const glm::vec3 face = head->basis * glm::vec3(0, 0, -1);
    EXPECT_NEAR(angle_about({0, 0, -1}, glm::dvec3(face), {0, 1, 0}), HeadLook::MAX_YAW, 1e-3);
    // Passes never add up: the player resets the bone before each.
    for (int k = 0; k < 60; ++k) player->advance(1.0 / 60.0);
    // If each pass turned the bone from where the last one left it, these 60 further passes would
    // carry it well past the limit.
    EXPECT_NEAR(angle_about({0, 0, -1}, glm::dvec3(head->basis * glm::vec3(0, 0, -1)), {0, 1, 0}), HeadLook::MAX_YAW,
                1e-3);

    // A skeleton without a head bone turns nothing.
    auto* other = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("Other")));
    auto* arm = other->make_child<engine::Node3D>("Arm");
    auto* hl = other->make_child<HeadLook>();
    hl->attach(other, nullptr);
    hl->look = turned(0.5);
    // No player was attached, so the pass is run by hand; with no bone found it must return
    // without touching the arm.
    hl->modify(0.1);
    EXPECT_EQ(hl->bone(), nullptr);
    EXPECT_EQ(arm->basis, glm::mat3(1.0f));
}

TEST(NetAvatar, a_figure_without_a_model_keeps_its_hit_body_name_and_lights) {
    Figure f(false);
    EXPECT_EQ(f.fig->model(), nullptr);
    ASSERT_NE(f.fig->hit(), nullptr);
    EXPECT_EQ(f.fig->hit()->peer_id, 5);
    // Parts are looked up by node name here and below, so renaming a node in the avatar breaks
    // these checks.
    EXPECT_NE(f.fig->find_child("Nick"), nullptr);
    f.fig->show_lamp(true);
    f.fig->show_fire(true);
    f.fig->show_state(PlayerState::IDLE, ItemIds::BLASTER);
    EXPECT_NE(f.fig->find_child("Lamp"), nullptr);
    EXPECT_NE(f.fig->find_child("Fire"), nullptr);
    EXPECT_EQ(f.fig->muzzle_point(), glm::dvec3(0.0));
    f.fig->show_wear(2);  // nothing to paint, nothing breaks
    EXPECT_EQ(f.fig->clip_now(), "");
}

namespace {

// A figure with the sounds and pictures of a client: the silent device that
// records what it was asked to play, the synthesised sound library, a step
// picker over an empty sample folder, ground of one block kind and a picture
// for the apple only.
struct HeardFigure {
    engine::NullAudio audio;
    Sfx sfx;
    Footsteps steps{std::filesystem::temp_directory_path() / "lv_no_step_samples", &sfx, 3};
    int ground = Vox::STONE;
    std::shared_ptr<engine::Texture> apple =
        std::make_shared<engine::Texture>(engine::Image(16, 20, engine::ImageFormat::RGBA8));
    engine::SceneTree tree;
    NetAvatar* fig = nullptr;
    glm::dvec3 at{0.0, 0.0, 0.0};

    explicit HeardFigure(bool models = false) {
        NetAvatar::Services sv;
        sv.load_models = models;
        sv.sfx = &sfx;
        sv.audio = &audio;
        sv.footsteps = [this] { return &steps; };
        // Reads ground at the time of the call, so a test may change it after construction.
        sv.block_at = [this](const glm::dvec3&) { return ground; };
        sv.item_picture = [this](int item) { return item == ItemIds::APPLE ? apple : nullptr; };
        fig = static_cast<NetAvatar*>(tree.root()->add_child(std::make_unique<NetAvatar>(9, sv)));
        fig->setup("Боря", 9);
        // Uses up the first aim, which jumps; later rows are smoothed.
        fig->aim(at, {0, 0, -1}, {0, 1, 0});
    }
    // Rows at 60 a second for a figure going along x at `speed`.
    void go(double speed, double seconds, int act) {
        // The position carries over between calls. The hand is emptied on each frame, so a test of
        // a held item has to run its own loop.
        const double dt = 1.0 / 60.0;
        for (int k = 0; k < int(seconds * 60); ++k) {
            at.x += speed * dt;
            fig->aim(at, {0, 0, -1}, {0, 1, 0});
            fig->show_state(act, -1);
            fig->step(dt);
            audio.update(dt);
        }
    }
    int plays_of(const engine::AudioPlayer* p) const {
        int n = 0;
        for (const engine::NullPlayRecord& r : audio.plays()) n += p && r.stream == p->stream();
        return n;
    }
};

}  // namespace

TEST(NetAvatarSounds, footsteps_every_2_1_m_only_walking_on_ground) {
    struct Case {
        const char* what;
        double speed;
        int act;
        int ground;
        int steps;  // in 3 s
    };
    // Steps are counted along the smoothed path, which trails the rows by under a metre: running
    // covers a little over 20 m, and 20 / 2.1 gives 9 whole steps, not the 10 of the full 21 m.
    // Walking has 9 / 2.1 = 4.3, so 4 even after the lag.
    const Case cases[] = {
        {"walking on stone", 3.0, PlayerState::WALK, Vox::STONE, 4},  // 9 m, less the smoothing lag
        {"running", 7.0, PlayerState::RUN, Vox::STONE, 9},            // 21 m, less the smoothing lag
        {"jumping", 3.0, PlayerState::JUMP, Vox::STONE, 0},
        {"shuffling below 0.6 m/s", 0.5, PlayerState::WALK, Vox::STONE, 0},
        {"over unloaded ground (air)", 3.0, PlayerState::WALK, Vox::AIR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeardFigure f;
        f.ground = c.ground;
        f.go(c.speed, 3.0, c.act);
        // Counts everything the device played, so it also shows that no other sound started.
        EXPECT_EQ(f.audio.play_count(), c.steps);
        if (c.steps == 0) continue;
        ASSERT_NE(f.fig->step_player(), nullptr);
        EXPECT_DOUBLE_EQ(f.fig->step_player()->unit_size(), 6.0);
        EXPECT_NEAR(f.fig->step_player()->pitch(), 1.0, 0.09);
        // Compared with the smoothed figure, not with the last row, which is ahead of it.
        EXPECT_LT(glm::distance(f.fig->step_player()->position(), f.fig->figure_position()), 1e-3);
    }
}

TEST(NetAvatarSounds, flames_crackle_while_shown_and_start_again_when_the_sound_ends) {
    HeardFigure f;
    f.fig->show_fire(true);
    engine::AudioPlayer* fire = f.fig->fire_player();
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->playing());
    // Compares stream pointers, which relies on the library returning the same stream for the same
    // argument.
    EXPECT_EQ(fire->stream(), f.sfx.fire(3));
    EXPECT_DOUBLE_EQ(fire->unit_size(), 3.0);
    EXPECT_DOUBLE_EQ(fire->max_distance(), 18.0);
    fire->stop();  // as if it had played to its end
    // Three frames at zero speed: the restart happens while stepping, and standing still adds no
    // footsteps.
    f.go(0.0, 0.05, PlayerState::IDLE);
    EXPECT_TRUE(fire->playing());
    f.fig->show_fire(false);
    EXPECT_FALSE(fire->playing());
    // Keeps stepping after the flames are gone, since it is stepping that restarts an ended sound.
    f.go(0.0, 0.5, PlayerState::IDLE);
    EXPECT_FALSE(fire->playing()) << "no flames, no crackle";
}

TEST(NetAvatarSounds, a_saber_ignites_hums_swings_and_goes_out) {
    HeardFigure f(true);
    f.fig->show_state(PlayerState::IDLE, ItemIds::SABER_BLUE);
    if (!f.fig->saber_lit()) GTEST_SKIP() << "the saber model is not in the resource folder";
    engine::AudioPlayer* fx = f.fig->saber_player();
    engine::AudioPlayer* hum = f.fig->hum_player();
    ASSERT_TRUE(fx && hum);
    EXPECT_TRUE(fx->playing());
    EXPECT_TRUE(hum->playing());
    EXPECT_EQ(hum->stream(), f.sfx.saber_hum(1));
    EXPECT_DOUBLE_EQ(hum->volume_db(), -10.0);
    EXPECT_DOUBLE_EQ(hum->max_distance(), 25.0);
    EXPECT_DOUBLE_EQ(fx->max_distance(), 35.0);
    // Swinging for a little over a second passes the half-second mark twice.
    const int before = f.audio.play_count();
    // 66 frames are 1.1 s: the marks at 0.5 s and 1.0 s fall inside with room for rounding, the
    // one at 1.5 s does not. The state is repeated each frame, and the same saber must not ignite
    // again or the count would exceed 2.
    for (int k = 0; k < 66; ++k) {
        f.fig->show_state(PlayerState::MINE, ItemIds::SABER_BLUE);
        f.fig->step(1.0 / 60.0);
    }
    EXPECT_EQ(f.audio.play_count() - before, 2);
    f.fig->show_state(PlayerState::IDLE, ItemIds::RIFLE);
    EXPECT_FALSE(f.fig->saber_lit());
    EXPECT_FALSE(hum->playing());
    // The going-out sound is heard after the blade is gone, so the effect player has to outlast
    // the saber, while the hum stops at once.
    EXPECT_EQ(fx->stream(), f.sfx.saber_off(1));
    EXPECT_TRUE(fx->playing());
}

TEST(NetAvatarHeld, an_item_without_a_model_is_held_as_its_flat_picture) {
    HeardFigure f;
    f.fig->show_state(PlayerState::IDLE, ItemIds::APPLE);
    engine::Sprite3D* held = f.fig->held_sprite();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->name(), "Held");
    EXPECT_TRUE(held->visible);
    EXPECT_EQ(held->texture, f.apple);
    // Scaled by the picture's height: 0.35 / 20 = 0.0175 m a pixel, which makes the 16-pixel width
    // 0.28 m. The sides differ, so scaling by width would fail here.
    EXPECT_FLOAT_EQ(held->pixel_size, 0.35f / 20.0f) << "0.35 m tall";
    EXPECT_EQ(held->position, NetAvatar::HAND_REST);
    EXPECT_FALSE(held->shaded);
    EXPECT_TRUE(held->alpha_cut);
    // Mining lifts and swings it; eating brings it to the mouth.
    f.fig->show_state(PlayerState::MINE, ItemIds::APPLE);
    double top = 0.0;
    for (int k = 0; k < 60; ++k) {
        f.fig->step(1.0 / 60.0);
        // Keeps the peak over a second, because the swing also comes down and the last frame could
        // be anywhere in it.
        top = std::max(top, double(held->position.y));
    }
    EXPECT_GT(top, NetAvatar::HAND_REST.y + 0.25);
    f.fig->show_state(PlayerState::EAT, ItemIds::APPLE);
    for (int k = 0; k < 60; ++k) f.fig->step(1.0 / 60.0);
    // The sprite eases toward the mouth, hence a second of frames and a 5 cm tolerance.
    EXPECT_LT(glm::distance(held->position, NetAvatar::HAND_MOUTH), 0.05f);
    // No picture or no item: an empty hand. A held model takes the picture's place.
    for (int item : {int(ItemIds::STICK), -1}) {
        // The fixture has no picture for the stick, and -1 is no item. The sprite is hidden, not
        // removed, so held stays valid across both.
        f.fig->show_state(PlayerState::IDLE, item);
        EXPECT_FALSE(held->visible) << item;
    }
    HeardFigure m(true);
    m.fig->show_state(PlayerState::IDLE, ItemIds::RIFLE);
    // Without the rifle's model file there is nothing to compare. With it, the sprite may never
    // have been made, or must be hidden.
    if (m.fig->find_child("HeldModel")) {
        EXPECT_TRUE(!m.fig->held_sprite() || !m.fig->held_sprite()->visible);
    }
}
