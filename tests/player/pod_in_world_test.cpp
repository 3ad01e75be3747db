// Pods and graves under the real hero's hands: six tool hits pack a pod up,
// a hit without a tool opens its panel, a grave's hit opens it.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "items/contents.h"
#include "items/corpse.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "props/bio_pod.h"
#include "player/pod_access.h"

namespace {

// Plays the pod through the full hero scene with mouse events and frames, so input, aiming,
// hitting and placing are checked together. The constructor lets the world settle, flattens the
// ground three layers below the spawn cell, stands the hero there and sets a pod two cells further
// along i, with the view on a point half a metre up its body. A test then puts an item in the
// hero's hand, presses a button and reads the outcome from the HUD, the bag and the world's
// children.
struct PodPatch {
    HeroScene s{1};
    BlockCell c;
    int top = 0;
    Pod* pod = nullptr;
    PodPatch() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        top = c.y - 3;
        s.flatten(c, top, 6);
        s.stand(c, top);
        s.player->life().sleep.set_want_wake(false);
        BlockCell pc = c;
        pc.i += 2;
        auto p = std::make_unique<Pod>();
        p->position = glm::vec3(Geom::direction(pc.face, pc.i + 0.5, pc.j + 0.5) * (Geom::layer_radius(top) + 1.0));
        pod = static_cast<Pod*>(s.world->add_child(std::move(p)));
        pod->align_to_surface();
        aim_at(pod->position_d() + glm::dvec3(pod->basis[1]) * 0.5);
    }
    // Splits the view into heading and pitch: the part of the direction lying level becomes
    // forward, and the angle against the up vector gives the pitch. The clamp keeps a dot product
    // rounded just past 1 from turning asin into NaN. The point must not lie straight above or
    // below the camera, as the level part would then have no direction.
    void aim_at(const glm::dvec3& at) {
        Player& h = *s.player;
        const glm::dvec3 u = h.up_vector(), to = at - h.camera_position();
        h.look().set_forward(glm::normalize(to - u * glm::dot(to, u)));
        h.look().set_pitch(std::asin(std::clamp(glm::dot(glm::normalize(to), u), -1.0, 1.0)));
        h.apply_basis();
    }
    // The item on the belt, given first when the bag lacks it.
    void hold(ItemId item) {
        Inventory& bag = s.player->inv.inventory;
        if (Contents::count(bag, item) <= 0) s.player->inv.give(item, 1);
        s.player->inv.hotbar_pinned[0] = item;  // the belt shows only eight things
        s.player->inv.refresh_hotbar();
        // An item that reached no belt slot leaves the old selection in force.
        for (int k = 0; k < int(s.player->inv.hotbar.size()); ++k)
            if (s.player->inv.hotbar[size_t(k)] == item) s.player->inv.select(k);
    }
    void hold_mine(double seconds) {
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
        // The time is cut down to whole frames at 60 a second, so 0.3 s runs 18 frames with the
        // button down. The release then gets a frame of its own.
        for (int k = 0; k < int(seconds * 60.0); ++k) s.frame();
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
        s.frame();
    }
};

}  // namespace

TEST(PodInWorld, six_tool_hits_pack_it_up_and_a_bare_hand_opens_the_panel) {
    PodPatch p;
    p.s.player->inv.inventory.clear();
    p.s.player->inv.refresh_hotbar();
    p.hold_mine(0.3);
    EXPECT_TRUE(p.s.hud->pod_open);
    EXPECT_EQ(p.s.hud->pod, p.pod);
    p.s.player->life().toggle_pod_panel(nullptr);
    EXPECT_FALSE(p.s.hud->pod_open);
    p.s.player->inv.give(Items::PICK_STONE, 1);
    p.s.player->inv.select(0);
    // Four and a half intervals of 0.45 s end between two hits, so a frame more or less changes
    // nothing: the pod must still stand here and be gone after the next two and a half.
    p.hold_mine(0.45 * 4.5);
    EXPECT_NE(PodAccess::find_pod_anywhere(p.s.world), nullptr);
    p.hold_mine(0.45 * 2.5);
    EXPECT_EQ(PodAccess::find_pod_anywhere(p.s.world), nullptr);
    int pods = 0, rations = 0;
    for (engine::Node* n : p.s.world->children())
        if (auto* d = dynamic_cast<DropItem*>(n)) {
            pods += d->item == Items::POD ? d->count : 0;
            rations += d->item == Items::RATION ? d->count : 0;
        }
    EXPECT_EQ(pods, 1);
    EXPECT_EQ(rations, 2);
    EXPECT_EQ(p.s.hud->notice(), "Капсула свёрнута: её можно поставить в другом месте");
}

TEST(PodInWorld, a_packed_pod_comes_back_where_the_hero_puts_it) {
    PodPatch p;
    p.s.player->inv.inventory.clear();
    p.hold(Items::PICK_STONE);
    p.hold_mine(0.45 * 7);
    ASSERT_EQ(PodAccess::find_pod_anywhere(p.s.world), nullptr);
    // The hero takes the dropped pod item up again.
    for (engine::Node* n : p.s.world->children())
        if (auto* d = dynamic_cast<DropItem*>(n); d && d->item == Items::POD) d->touch(*p.s.player, p.s.now_ms);
    p.s.frame();
    ASSERT_EQ(Contents::count(p.s.player->inv.inventory, Items::POD), 1);

    // Aimed at the floor two cells to the side, the use button sets it up there.
    const BlockCell floor{p.c.face, p.c.i, p.c.j + 2, p.top};
    const glm::dvec3 centre = Geom::block_center(floor.face, floor.i, floor.j, floor.y);
    p.hold(Items::POD);
    // A point 0.45 above the block's centre is still inside the block, near its top, so the sight
    // line comes in through the top face and the pod goes into the air cell above.
    p.aim_at(centre + glm::normalize(centre) * 0.45);
    p.s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    p.s.frame();
    p.s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
    p.s.frame();
    EXPECT_EQ(p.s.hud->notice(), "Капсула установлена. Загрузи в неё еду — это запас жизней");
    Pod* back = PodAccess::find_pod_anywhere(p.s.world);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Contents::count(p.s.player->inv.inventory, Items::POD), 0);
    EXPECT_FALSE(back->fresh);
    EXPECT_TRUE(back->lid_opening() || back->lid_angle() > 0.0);
    // It lies on the floor, its cell's bottom 0.45 m under the cell's centre.
    const glm::dvec3 cell_mid = Geom::block_center(floor.face, floor.i, floor.j, floor.y + 1);
    // Only the height counts here: the dot product drops the sideways shift of a pod that lies
    // across two cells.
    const double up = glm::dot(back->position_d() - cell_mid, glm::normalize(cell_mid));
    EXPECT_NEAR(up, -0.45, 0.01);
}

TEST(PodInWorld, a_block_set_against_the_pod_goes_into_the_cell_by_its_face) {
    PodPatch p;
    p.hold(Vox::PLANKS);
    // Compared as a difference, since nothing here sets the counter to zero.
    const int placed_before = int(p.s.player->life().survival.stats.stat("placed"));
    // The pod's top seen from the hero: the block goes into the cell above it.
    const glm::dvec3 top = p.pod->position_d() + glm::dvec3(p.pod->basis[1]) * Pod::HEIGHT;
    p.aim_at(top);
    p.s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    p.s.frame();
    p.s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
    p.s.frame();
    const BlockCell above = Geom::block_at(top + glm::dvec3(p.pod->basis[1]) * 0.5);
    EXPECT_EQ(p.s.world->get_block_ijy(above.face, above.i, above.j, above.y), Vox::PLANKS);
    EXPECT_EQ(int(p.s.player->life().survival.stats.stat("placed")), placed_before)
        << "a block against a pod is not counted as placed";
}
