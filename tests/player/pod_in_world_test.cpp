// Pods and graves under the real hero's hands: six tool hits pack a pod up,
// a hit without a tool opens its panel, a grave's hit opens it.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "items/corpse.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "props/bio_pod.h"
#include "player/pod_access.h"

namespace {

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
        s.player->life().sleep._want_wake = false;
        BlockCell pc = c;
        pc.i += 2;
        auto p = std::make_unique<Pod>();
        p->position = glm::vec3(Geom::direction(pc.face, pc.i + 0.5, pc.j + 0.5) * (Geom::layer_radius(top) + 1.0));
        pod = static_cast<Pod*>(s.world->add_child(std::move(p)));
        pod->align_to_surface();
        aim_at(pod->position_d() + glm::dvec3(pod->basis[1]) * 0.5);
    }
    void aim_at(const glm::dvec3& at) {
        Player& h = *s.player;
        const glm::dvec3 u = h.up_vector(), to = at - h.camera_position();
        h._fwd = glm::normalize(to - u * glm::dot(to, u));
        h._pitch = std::asin(std::clamp(glm::dot(glm::normalize(to), u), -1.0, 1.0));
        h._apply_basis();
    }
    void hold_mine(double seconds) {
        s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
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
    p.s.player->toggle_pod_panel(nullptr);
    EXPECT_FALSE(p.s.hud->pod_open);
    p.s.player->inv.give(Items::PICK_STONE, 1);
    p.s.player->inv.select(0);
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
