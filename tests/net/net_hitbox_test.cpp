// Another player's hit body as the hero's gun meets it: a physics ray finds
// the body under the player's figure, its top 22 % (above 1.404 m of its
// 1.8 m) is the head wherever the figure stands, and the shot becomes a
// request for the server.
#include "net/net_hitbox.h"

#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "net/fake_avatar_link.h"
#include "net/net_avatar.h"
#include "creatures/head_shots.h"
#include "player/hero_gear.h"

namespace {

// A World holding one figure, standing on a planet's surface.
struct Meeting {
    engine::PhysicsWorld physics;
    FakeAvatarLink link;
    engine::Node3D world{"World"};
    NetAvatar* fig = nullptr;
    Meeting() {
        NetAvatar::Services sv;
        sv.link = &link;
        sv.physics = &physics;
        sv.load_models = false;
        fig = static_cast<NetAvatar*>(world.add_child(std::make_unique<NetAvatar>(5, sv)));
        fig->setup("Аня", 5);
    }
    // A ray level with the ground, `h` above the feet, across the body.
    ShotTarget* shoot(const glm::dvec3& feet, const glm::dvec3& up, double h, glm::dvec3* point) {
        const glm::dvec3 across = glm::normalize(glm::cross(up, glm::dvec3(1, 0, 0)));
        const glm::dvec3 mid = feet + up * h;
        engine::QueryFilter filter;
        filter.mask = engine::ALL_LAYERS & ~engine::LayerBits(512);
        const auto hit = physics.ray_cast(mid - across * 5.0, mid + across * 5.0, filter);
        if (!hit) return nullptr;
        *point = hit->position;
        return HeroGear::shot_target_of(world, hit->user);
    }
};

}  // namespace

TEST(NetHitbox, a_head_shot_is_above_1_404_m_of_the_standing_body) {
    // On the top of the planet and on its side: the head is along the up.
    const std::pair<glm::dvec3, glm::dvec3> stands[] = {
        {{0, 0, 3000}, {0, 0, 1}},
        {{3000, 20, 0}, glm::normalize(glm::dvec3(3000, 20, 0))},
    };
    for (const auto& [feet, up] : stands) {
        Meeting m;
        m.fig->aim(feet, glm::cross(up, glm::dvec3(0, 1, 0)), up);
        struct Case {
            double h;
            bool head;
        };
        const Case cases[] = {{0.9, false}, {1.398, false}, {1.41, true}, {1.7, true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.h);
            glm::dvec3 point;
            ShotTarget* t = m.shoot(feet, up, c.h, &point);
            ASSERT_EQ(t, static_cast<ShotTarget*>(m.fig->hit()));
            const std::optional<HeadShape> shape = t->head_shape();
            ASSERT_TRUE(shape.has_value());
            EXPECT_EQ(HeadShots::head_hit(*shape, point), c.head);
        }
    }
}

TEST(NetHitbox, a_shot_on_a_player_asks_the_server_and_a_head_shot_asks_for_the_kill) {
    Meeting m;
    const glm::dvec3 feet(0, 0, 3000), up(0, 0, 1);
    m.fig->aim(feet, {0, 1, 0}, up);
    glm::dvec3 point;
    ShotTarget* t = m.shoot(feet, up, 1.6, &point);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(HeadShots::head_hit(*t->head_shape(), point));
    // A player's strength is not known here: the request is for the kill,
    // which the server caps to one shot's worth.
    EXPECT_TRUE(t->take_shot(HeadShots::head_damage(t->strength(), 12), feet));
    ASSERT_EQ(m.link.shots.size(), 1u);
    EXPECT_EQ(m.link.shots[0].first, 5);
    EXPECT_EQ(m.link.shots[0].second, double(HeadShots::KILL));
}
