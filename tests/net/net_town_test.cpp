// A newcomer on a fresh server, through the real hero and the real server:
// the server lays the town on its empty world file, the hero wakes in one of
// its beds, takes the starter set from that bed's chest, walks out of the
// house and the town, fells a tree with the set's sharp stone and digs the
// first block of ground with a shovel made at its own workbench.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "items/contents.h"
#include "items/items.h"
#include "net_rig.h"
#include "props/placed_prop.h"
#include "structures/first_steps.h"
#include "structures/spawn_town.h"
#include "structures/town_auto_door.h"
#include "structures/town_fountain.h"
#include "engine/render/multi_mesh_instance_3d.h"

using namespace first_steps;

namespace {

struct TownHero {
    NetRig rig;
    Net* net = nullptr;
    // The hero walks the seed's own ground: the server judges it on its own
    // view of the blocks, not the rig's made-up ground.
    bool own_blocks = (rig.make_blocks = nullptr, rig.rig_placement = false, true);
    bool server_started = (rig.start_server(), true);
    // As the menu does: joined first, the game scene built once connected.
    HeroScene hs{2, true, {}, [this](HeroScene& s) {
                     net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
                     net->avatar_models = false;
                     net->join("127.0.0.1", Net::PORT, "Новичок");
                     for (int k = 0; k < 60 * 8 && net->mode != Net::Mode::CLIENT; ++k) {
                         rig.frame();
                         s.tree.frame(engine::SceneTree::PHYSICS_DT);
                     }
                     return net;
                 }};

    void frame() {
        rig.frame();
        hs.frame();
    }
    void run(double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) frame();
    }
    // Walks with W held toward a point of the town floor, turning each frame.
    bool walk_to(double x, double z, double near = 0.7) {
        Player& p = *hs.player;
        const glm::dvec3 goal = SpawnTown::floor_point(x, z);
        hs.key(engine::Key::W, true);
        bool there = false;
        for (int k = 0; k < 60 * 15 && !there; ++k) {
            const glm::dvec3 up = p.up_vector();
            glm::dvec3 d = goal - p.position_d();
            d -= up * glm::dot(d, up);
            there = glm::length(d) < near;
            if (!there) {
                p.look().set_forward(glm::normalize(d));
                p.apply_basis();
            }
            // A step of the natural ground is climbed by a jump, as a player would.
            const glm::dvec3 v = p.velocity - up * glm::dot(p.velocity, up);
            if (!there && k > 10 && k % 20 == 0 && glm::length(v) < 1.0) hs.tap(engine::Key::SPACE);
            frame();
        }
        hs.key(engine::Key::W, false);
        frame();
        return there;
    }
};

}  // namespace

TEST(NetTown, a_newcomer_wakes_in_a_town_bed_takes_the_starter_set_and_digs_outside) {
    TownHero t;
    Net& srv = *t.rig.server->net;
    // An empty world file: the town's 75 props on planet 0.
    ASSERT_EQ(srv.town_version, SpawnTown::VERSION);
    ASSERT_EQ(srv.world.props[0].size(), 75u);
    t.run(4.0);
    ASSERT_EQ(t.net->mode, Net::Mode::CLIENT);
    World& w = *t.hs.world;
    Player& hero = *t.hs.player;
    ASSERT_TRUE(w.town_on);
    ASSERT_EQ(w.town_beds(), 12);
    ASSERT_TRUE(t.hs.run_until_idle());
    t.run(2.0);

    // In a bed of the long house, with the town's blocks around.
    int bed = -1;
    for (int k = 0; k < 12; ++k)
        if (glm::distance(hero.position_d(), w.town_bed_spot(k)) < 1.5) bed = k;
    ASSERT_GE(bed, 0) << "the hero did not wake in a town bed";
    const int base = SpawnTown::layer();
    EXPECT_EQ(w.get_block_ijy(4, SpawnTown::C + 0, SpawnTown::C + 0, base), Vox::COBBLE);
    EXPECT_EQ(w.get_block_ijy(4, SpawnTown::C - 16, SpawnTown::C + 20, base + 2), Vox::STONE_BRICK);

    // The server filled that bed's chest; the hero takes the set as the
    // chest panel does, one request per stack.
    const int64_t chest = SpawnTown::chest_ids()[size_t(bed)];
    for (int k = 0; k < 60 * 10 && static_cast<const PlayerOnline&>(*t.net).town_chest_state(bed) != 1; ++k) t.frame();
    ASSERT_EQ(static_cast<const PlayerOnline&>(*t.net).town_chest_state(bed), 1);
    ASSERT_TRUE(static_cast<HudNet&>(*t.net).ask_chest_open(0, chest));
    t.run(0.5);
    for (const auto& [item, n] : SpawnTown::STARTER) ASSERT_TRUE(static_cast<HudNet&>(*t.net).ask_chest_take(0, chest, item, n));
    t.run(1.0);
    for (const auto& [item, n] : SpawnTown::STARTER) EXPECT_EQ(Contents::count(hero.inv.inventory, item), n) << item;
    EXPECT_EQ(static_cast<const PlayerOnline&>(*t.net).town_chest_state(bed), 0);

    // Out of the dormitory by the partition's doorway, out of the house by
    // the door, across the plaza past the fountain and out of the south gate.
    const bool west = bed < 6;
    const double aisle = west ? -11.5 : 9.5, row = 22.5 + 4.0 * (bed % 3);
    ASSERT_TRUE(t.walk_to(aisle, row));  // off the bed into the aisle, clear of the chests
    ASSERT_TRUE(t.walk_to(aisle, 34.5));
    ASSERT_TRUE(t.walk_to(west ? -3.0 : 2.0, 34.5));
    // The town is dressed: its decor, the house's door and the fountain.
    auto* town = dynamic_cast<engine::Node3D*>(w.find_child("SpawnTown"));
    ASSERT_NE(town, nullptr);
    TownAutoDoor* door = nullptr;
    TownFountain* fountain = nullptr;
    int decor = 0;
    for (engine::Node* n : town->children()) {
        if (!dynamic_cast<engine::MultiMeshInstance3D*>(n)) ++decor;
        if (auto* d = dynamic_cast<TownAutoDoor*>(n->find_child("AutoDoor"))) door = d;
        if (auto* f = dynamic_cast<TownFountain*>(n->find_child("FountainFx"))) fountain = f;
    }
    EXPECT_EQ(decor, 97);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(door->slides_played(), 0);
    ASSERT_TRUE(t.walk_to(0.0, 25.0));
    ASSERT_TRUE(t.walk_to(0.0, 18.0));
    EXPECT_GE(door->slides_played(), 1);  // it opened for the hero walking out
    EXPECT_TRUE(fountain->active());
    ASSERT_TRUE(t.walk_to(-6.0, 6.0));
    ASSERT_TRUE(t.walk_to(-1.0, -30.0));
    ASSERT_TRUE(t.walk_to(0.0, -49.5));
    const bool out = t.walk_to(0.0, -68.0, 1.5);
    if (!out) {
        const GeomLocation l = Geom::locate(hero.position_d());
        std::printf("at %.1f %.1f y %d base %d\n", l.i - SpawnTown::C, l.j - SpawnTown::C, l.y, base);
        for (int z = -50; z >= -80; --z) std::printf("%d:%d ", z, top_of(w, 4, SpawnTown::C, SpawnTown::C + z, 120));
        std::printf("\n");
    }
    ASSERT_TRUE(out);
    ASSERT_TRUE(t.hs.run_until_idle());

    // A trunk beyond the spawn guard, reached on foot, felled with the stone.
    const BlockCell at = Geom::block_at(hero.position_d());
    const auto outside = [](int i, int j) {
        return std::max(std::abs(i - SpawnTown::C), std::abs(j - SpawnTown::C)) > 60;
    };
    const std::optional<TrunkSpot> spot = find_trunk(w, at, 30, outside);
    ASSERT_TRUE(spot.has_value()) << "no tree outside the town";
    const glm::dvec3 stand = Geom::direction(4, spot->stand.i + 0.5, spot->stand.j + 0.5);
    // Walking there over the natural ground: the last metre by standing.
    hero.look().set_forward(glm::normalize(stand * Geom::RADIUS - hero.position_d()));
    for (int k = 0; k < 60 * 20; ++k) {
        const glm::dvec3 up = hero.up_vector();
        glm::dvec3 d = stand * glm::length(hero.position_d()) - hero.position_d();
        d -= up * glm::dot(d, up);
        if (glm::length(d) < 1.0) break;
        hero.look().set_forward(glm::normalize(d));
        hero.apply_basis();
        t.hs.key(engine::Key::W, true);
        if (k % 30 == 0) t.hs.tap(engine::Key::SPACE);
        t.frame();
    }
    t.hs.key(engine::Key::W, false);
    t.hs.stand(spot->stand, spot->stand.y);
    t.run(1.0);
    select_item(hero, Items::SHARP_STONE);
    hero.look().set_forward(spot->along);
    hero.look().set_pitch(-0.35);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    ASSERT_TRUE(Vox::is_log(w.get_block_ijy(hero.look().target()->block.face, hero.look().target()->block.i, hero.look().target()->block.j,
                                            hero.look().target()->block.y)))
        << "aimed " << hero.look().target()->block.i << " " << hero.look().target()->block.j << " " << hero.look().target()->block.y << " = "
        << w.get_block_ijy(hero.look().target()->block.face, hero.look().target()->block.i, hero.look().target()->block.j, hero.look().target()->block.y)
        << "; trunk " << spot->log.i << " " << spot->log.j << " " << spot->log.y << "; stand " << spot->stand.i << " "
        << spot->stand.j << " " << spot->stand.y << "; hero " << Geom::locate(hero.position_d()).i << " "
        << Geom::locate(hero.position_d()).j << " " << Geom::locate(hero.position_d()).y;
    const BlockCell log = hero.look().target()->block;
    t.hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int k = 0; k < 60 * 10 && w.get_block_ijy(log.face, log.i, log.j, log.y) != Vox::AIR; ++k) t.frame();
    t.hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    t.run(1.0);
    ASSERT_EQ(w.get_block_ijy(log.face, log.i, log.j, log.y), Vox::AIR);
    int planks_row = -1;
    for (const ItemId l : {Vox::LOG, Vox::BIRCH_LOG, Vox::ASPEN_LOG, Vox::SPRUCE_LOG})
        if (Contents::count(hero.inv.inventory, l) > 0)
            for (size_t k = 0; k < RecipeTable::recipes().size(); ++k)
                if (RecipeTable::recipes()[k].in[0].item == l && RecipeTable::recipes()[k].station == Station::HAND)
                    planks_row = int(k);
    ASSERT_GE(planks_row, 0) << "no log in the bag";
    ASSERT_TRUE(hero.inv.try_craft(planks_row));
    ASSERT_TRUE(hero.inv.try_craft(recipe_of(Items::STICK, Station::HAND)));

    // The set's workbench on the ground, the set's fragment into a shovel.
    hero.inv.pin_to_slot(6, Vox::TABLE);
    select_item(hero, Vox::TABLE);
    hero.look().set_pitch(-1.2);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    t.hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    t.frame();
    t.hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
    t.run(1.0);
    ASSERT_TRUE(hero.inv.stations_near().table);
    ASSERT_TRUE(hero.inv.try_craft(recipe_of(Items::SHOVEL_IRON, Station::TABLE)));
    hero.inv.pin_to_slot(7, Items::SHOVEL_IRON);
    select_item(hero, Items::SHOVEL_IRON);
    hero.look().set_pitch(-1.5);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    const BlockCell ground = hero.look().target()->block;
    const int dirt = Contents::count(hero.inv.inventory, Vox::DIRT);
    t.hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int k = 0; k < 60 * 5 && w.get_block_ijy(ground.face, ground.i, ground.j, ground.y) != Vox::AIR; ++k) t.frame();
    t.hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    t.run(1.0);
    EXPECT_EQ(w.get_block_ijy(ground.face, ground.i, ground.j, ground.y), Vox::AIR);
    EXPECT_EQ(Contents::count(hero.inv.inventory, Vox::DIRT), dirt + 1);
    // The server wrote the edit: the dig was the server's decision too.
    EXPECT_EQ(srv.world.edits[0].count(GridCell{ground.face, ground.i, ground.j, ground.y}), 1u);
}

TEST(NetTown, take_all_from_a_workshop_furnace_moves_the_ingots_through_the_server) {
    TownHero t;
    Net& srv = *t.rig.server->net;
    t.run(4.0);
    ASSERT_EQ(t.net->mode, Net::Mode::CLIENT);
    ASSERT_TRUE(t.hs.run_until_idle());
    t.run(2.0);
    World& w = *t.hs.world;
    Player& hero = *t.hs.player;
    // The workshop's first furnace, as mirrored here.
    PlacedProp* furnace = nullptr;
    for (engine::Node* n : w.children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == Vox::FURNACE && p->net_id >= 0 &&
                                                    (!furnace || p->net_id < furnace->net_id))
            furnace = p;
    ASSERT_NE(furnace, nullptr);
    // Four ingots smelted there; the server keeps the box, the client shows it.
    srv.world.bio[0][furnace->net_id][ItemIds::IRON_INGOT] = 4;
    const int bed_bag = Contents::count(hero.inv.inventory, ItemIds::IRON_INGOT);

    // Out of the dormitory and the house, across the plaza to the workshop's counter.
    int bed = -1;
    for (int k = 0; k < 12; ++k)
        if (glm::distance(hero.position_d(), w.town_bed_spot(k)) < 1.5) bed = k;
    ASSERT_GE(bed, 0);
    const bool west = bed < 6;
    const double aisle = west ? -11.5 : 9.5, row = 22.5 + 4.0 * (bed % 3);
    ASSERT_TRUE(t.walk_to(aisle, row));
    ASSERT_TRUE(t.walk_to(aisle, 34.5));
    ASSERT_TRUE(t.walk_to(west ? -3.0 : 2.0, 34.5));
    ASSERT_TRUE(t.walk_to(0.0, 25.0));
    ASSERT_TRUE(t.walk_to(0.0, 18.0));
    ASSERT_TRUE(t.walk_to(6.0, 6.0));
    ASSERT_TRUE(t.walk_to(14.0, -28.0));
    ASSERT_TRUE(t.walk_to(24.0, -29.6));
    ASSERT_TRUE(static_cast<HudNet&>(*t.net).ask_chest_open(0, furnace->net_id));
    for (int k = 0; k < 60 * 3 && Contents::count(furnace->bio, ItemIds::IRON_INGOT) != 4; ++k) t.frame();
    ASSERT_EQ(Contents::count(furnace->bio, ItemIds::IRON_INGOT), 4);

    // "Take all", as the output box's button does.
    hero.inv.take_station_output(furnace);
    t.run(1.0);
    EXPECT_EQ(Contents::count(hero.inv.inventory, ItemIds::IRON_INGOT), bed_bag + 4);
    EXPECT_EQ(Contents::count(furnace->bio, ItemIds::IRON_INGOT), 0);
    const auto& box = srv.world.bio[0][furnace->net_id];
    EXPECT_EQ(box.count(ItemIds::IRON_INGOT), 0u);
}
