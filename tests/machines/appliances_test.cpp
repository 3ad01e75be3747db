// Cookware on a stove, the charging socket and the dining table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/texture.h"
#include "items/items.h"
#include "machines/charging_socket.h"
#include "machines/cookware_machine.h"
#include "machines/dining_table.h"
#include "machine_fixture.h"

namespace {

// A stove with a pot or pan one metre above it, along the stove's own up, which on the planet is
// its normalized position. The stove has to be made first, since the ware takes its place and
// basis from it.
struct Kitchen : MachineScene {
    PlacedProp* stove = nullptr;
    PlacedProp* pot = nullptr;
    CookwareMachine* cook = nullptr;
    explicit Kitchen(int ware = ItemIds::POT) {
        stove = make_at(ItemIds::STOVE);
        pot = make(ware);
        pot->set_transform(stove->position + glm::normalize(stove->position) * 1.0, stove->basis);
        cook = pot->machine_as<CookwareMachine>();
    }
    // A controller pass every frame.
    void run_powered(double seconds, double dt = 0.1) {
        // The 1e-9 keeps rounding in the repeated additions from buying an extra step: 6.3 s at
        // 0.1 gives 63 steps. Power comes before the frame, so each frame runs with a fresh pass.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) {
            power(stove);
            clock += dt;
            frame(dt);
        }
    }
};

}  // namespace

TEST(Cookware, a_pot_of_water_and_two_apples_cooks_plain_soup_in_12_5_seconds) {
    Kitchen k;
    ASSERT_NE(k.cook, nullptr);
    k.pot->bio = {{ItemIds::BUCKET_WATER, 1}, {ItemIds::APPLE, 2}};
    EXPECT_FALSE(k.cook->start_cooking(*k.pot)) << "the stove is not powered yet";
    k.power(k.stove);
    ASSERT_TRUE(k.cook->start_cooking(*k.pot));
    EXPECT_FALSE(k.cook->start_cooking(*k.pot)) << "already cooking";
    k.run_powered(6.3);
    // 6.3 of 12.5 s is just over half, so the colour should lie midway between raw and soup within
    // the tolerance.
    const glm::vec3 half = (CookwareMachine::BROTH_RAW + CookwareMachine::BROTH_SOUP) * 0.5f;
    // Brings the colour up to the present cooking time, so the check does not hang on when a frame
    // last did it.
    k.cook->refresh_broth(*k.pot);
    EXPECT_NEAR(k.cook->broth_colour().r, half.r, 0.01);
    EXPECT_TRUE(k.cook->boiling());
    k.run_powered(6.3);
    // 12.6 s have now run in two parts, 0.1 s more than the recipe takes. The time left must stop
    // at exactly zero and not go negative.
    EXPECT_EQ(k.cook->cook_left, 0.0);
    // The water's bucket comes back empty beside the soup, and both apples are used up.
    EXPECT_EQ(k.pot->bio, (Inventory{{ItemIds::SOUP, 1}, {ItemIds::BUCKET, 1}}));
    EXPECT_EQ(k.cook->broth_colour(), CookwareMachine::BROTH_SOUP);
    EXPECT_FALSE(k.cook->boiling());
}

TEST(Cookware, a_power_cut_freezes_the_cooking_and_it_resumes) {
    Kitchen k;
    k.pot->bio = {{ItemIds::BUCKET_WATER, 1}, {ItemIds::APPLE, 2}};
    k.power(k.stove);
    ASSERT_TRUE(k.cook->start_cooking(*k.pot));
    k.run_powered(3.0);
    k.run(4.0);  // no pass: the stove goes dark after 3.5 s
    // Read only after the stove has gone dark, because cooking goes on while the last pass still
    // counts.
    const double held = k.cook->cook_left;
    k.run(2.0);
    EXPECT_DOUBLE_EQ(k.cook->cook_left, held);
    EXPECT_FALSE(k.cook->boiling());
    k.run_powered(1.0);
    // The tolerance lets one 0.1 s step be lost when the power returns.
    EXPECT_NEAR(k.cook->cook_left, held - 1.0, 0.11);
}

TEST(Cookware, online_the_server_times_it_and_bad_times_are_ignored) {
    Kitchen k;
    k.go_online();
    k.pot->net_id = 60;
    k.pot->bio = {{ItemIds::BUCKET_WATER, 1}, {ItemIds::APPLE, 2}};
    k.power(k.stove);
    ASSERT_TRUE(k.cook->start_cooking(*k.pot));
    EXPECT_EQ(k.mnet.sent.back(), "cook 60");
    EXPECT_EQ(k.cook->cook_left, 0.0) << "it starts when the server says so";
    // None of these may start the cooking: a negative time, a NaN and an infinity each leave the
    // time left at zero.
    for (double bad : {-5.0, double(NAN), double(INFINITY)}) k.cook->net_cook(*k.pot, bad, ItemIds::SOUP, 12.5);
    EXPECT_EQ(k.cook->cook_left, 0.0);
    k.cook->net_cook(*k.pot, 12.5, ItemIds::SOUP, 12.5);
    EXPECT_DOUBLE_EQ(k.cook->cook_left, 12.5);
    // The stove loses power; a player beyond 40 m of the pot says nothing,
    // and tells the server once back in range.
    const glm::dvec3 near = k.hero.at;
    // Moved straight up from the pot, 5 m past the reporting range, before the stove's power runs
    // out.
    k.hero.at = k.pot->position + glm::normalize(k.pot->position) * (CookwareMachine::POWER_REPORT_RANGE + 5.0);
    k.run(4.0);
    // True when the last message does not begin with "power", which means that nothing was
    // reported from out there.
    EXPECT_TRUE(k.mnet.sent.back().rfind("power", 0) != 0) << k.mnet.sent.back();
    k.hero.at = near;
    k.run(0.2);
    // The report was held back and not lost: it goes out within 0.2 s of the return, though the
    // power went off earlier.
    EXPECT_EQ(k.mnet.sent.back(), "power 60 off");
    // A zero from the server ends the cooking on this client.
    k.cook->net_cook(*k.pot, 0.0, ItemIds::SOUP, 12.5);
    EXPECT_EQ(k.cook->cook_left, 0.0);
    EXPECT_EQ(Contents::count(k.pot->bio, ItemIds::SOUP), 0) << "online the dish comes with the server's contents";
}

TEST(ChargingSocket, three_cells_charge_in_nine_seconds_and_a_power_loss_restarts_the_cell) {
    MachineScene s;
    PlacedProp* sock = s.make_at(ItemIds::SOCKET);
    auto* m = sock->machine_as<ChargingSocket>();
    ASSERT_NE(m, nullptr);
    s.hero.bag[ItemIds::ENERGY_CELL_EMPTY] = 3;
    s.power(sock);
    sock->use(&s.hero);
    EXPECT_EQ(s.hero.last(), "Заряжаю ячейки: 3 шт., по 3 с на каждую. Не отходи от розетки");
    auto run_powered = [&](double secs) {
        for (double t = 0.0; t < secs - 1e-9; t += 0.1) {
            s.power(sock);
            s.clock += 0.1;
            s.frame(0.1);
        }
    };
    // The loop turns 9.05 into 91 steps, or 9.1 s, a little over three cells at 3 s each. Stopping
    // between two steps keeps rounding from deciding the result.
    run_powered(9.05);
    EXPECT_EQ(Contents::count(s.hero.bag, ItemIds::ENERGY_CELL), 3);
    // Only the first two cells report how many are left. The third is announced by the message
    // that all are charged.
    EXPECT_EQ(s.hero.count_of("Ячейка заряжена, осталось пустых:"), 2);
    EXPECT_EQ(s.hero.last(), "Все ячейки заряжены");
    EXPECT_FALSE(m->charging());

    s.hero.bag = {{ItemIds::ENERGY_CELL_EMPTY, 1}};
    s.power(sock);
    sock->use(&s.hero);
    run_powered(2.0);
    // Cleared by hand instead of waiting for the pass to grow old. The reason must be set before
    // the frame, since the stop message quotes it.
    sock->powered = false;
    sock->grid_why = "ночь или солнце за горизонтом, а аккумулятор пуст";
    s.frame(0.1);
    EXPECT_EQ(s.hero.last(), "Зарядка остановлена: ночь или солнце за горизонтом, а аккумулятор пуст");
    s.power(sock);
    sock->use(&s.hero);
    // 29 steps, or 2.9 s. Had the 2 s from before the power loss been kept, the cell would be full
    // by now; one more step completes its 3 s.
    run_powered(2.85);
    EXPECT_EQ(Contents::count(s.hero.bag, ItemIds::ENERGY_CELL_EMPTY), 1) << "the cell takes its full 3 s again";
    run_powered(0.1);
    EXPECT_EQ(Contents::count(s.hero.bag, ItemIds::ENERGY_CELL), 1);
}

TEST(ChargingSocket, refusals_and_stops) {
    MachineScene s;
    PlacedProp* sock = s.make_at(ItemIds::SOCKET);
    s.hero.bag[ItemIds::ENERGY_CELL_EMPTY] = 2;
    sock->use(&s.hero);
    EXPECT_NE(s.hero.last().find("Розетка не подключена"), std::string::npos);
    s.power(sock);
    sock->use(&s.hero);
    // Using the socket while it charges switches it off, so the use after this one starts a new
    // charge.
    sock->use(&s.hero);
    EXPECT_EQ(s.hero.last(), "Зарядка остановлена");
    sock->use(&s.hero);
    s.hero.at += glm::dvec3(4.0, 0.0, 0.0);
    // Power is renewed after the hero walks 4 m away, so distance is the only reason left to stop.
    s.power(sock);
    s.frame(0.1);
    EXPECT_EQ(s.hero.last(), "Зарядка прервана: ты отошёл от розетки");
}

TEST(DiningTable, holds_four_dishes_in_item_order) {
    MachineScene s;
    PlacedProp* t = s.make_at(ItemIds::DINING_TABLE);
    auto* table = t->machine_as<DiningTable>();
    ASSERT_NE(table, nullptr);
    // The roast goes on first but is listed last below, so the order comes from the item numbers
    // and not from the order of serving.
    for (int dish : {ItemIds::CHICKEN_ROAST, ItemIds::SOUP, ItemIds::SOUP, ItemIds::SOUP})
        EXPECT_TRUE(table->put_dish(*t, &s.hero, dish));
    // Soup is a dish the table takes, so this refusal comes from the count alone.
    EXPECT_FALSE(table->put_dish(*t, &s.hero, ItemIds::SOUP));
    EXPECT_EQ(s.hero.last(), "На столе уже 4 блюда - места нет");
    EXPECT_FALSE(table->put_dish(*t, &s.hero, ItemIds::APPLE)) << "not a dish";
    EXPECT_EQ(DiningTable::table_dishes(*t),
              (std::vector<int>{ItemIds::SOUP, ItemIds::SOUP, ItemIds::SOUP, ItemIds::CHICKEN_ROAST}));
    ASSERT_NE(table->view(), nullptr);
    int icons = 0;
    // Only children whose name starts with "Icon" count; the view may hold other nodes.
    for (engine::Node* n : table->view()->children()) icons += n->name().rfind("Icon", 0) == 0;
    EXPECT_EQ(icons, 4);
}

TEST(Cookware, a_pan_shows_at_most_three_of_a_kind_six_in_all_or_its_dish_alone) {
    EXPECT_EQ(CookwareMachine::pan_items({{ItemIds::POTATO, 5}}, -1, false),
              (std::vector<int>{ItemIds::POTATO, ItemIds::POTATO, ItemIds::POTATO}));
    Inventory seven;
    // Seven different items, one of each, so the limit of three of a kind plays no part and only
    // the limit of six cuts the list.
    for (int k = 0; k < 7; ++k) seven[ItemIds::APPLE + k] = 1;
    EXPECT_EQ(CookwareMachine::pan_items(seven, -1, false).size(), 6u);
    // A finished dish hides leftover ingredients, but only when the last argument says that
    // nothing is cooking.
    const int dish = Cookware::pan_recipes()[0].dish;
    EXPECT_EQ(CookwareMachine::pan_items({{dish, 1}, {ItemIds::POTATO, 2}}, dish, false), (std::vector<int>{dish}));
    EXPECT_EQ(CookwareMachine::pan_items({{dish, 1}, {ItemIds::POTATO, 2}}, dish, true),
              (std::vector<int>{ItemIds::POTATO, ItemIds::POTATO}))
        << "while cooking the ingredients show, never the dish";
}

TEST(Cookware, the_container_panel_reaches_the_cooking_through_the_prop) {
    Kitchen k;
    k.pot->bio = {{ItemIds::BUCKET_WATER, 1}, {ItemIds::APPLE, 2}};
    // From here the test speaks only to the interface the panel uses, so the answers must come
    // through the prop from its machine.
    HudContainer& box = k.pot->hud_container();
    EXPECT_TRUE(box.offers_cooking());
    EXPECT_TRUE(box.on_stove());
    // Standing on a stove and having that stove in a grid are separate answers: no controller has
    // reached it yet.
    EXPECT_FALSE(box.stove_in_grid());
    EXPECT_EQ(box.pot_recipe().out, ItemIds::SOUP);
    EXPECT_DOUBLE_EQ(box.pot_recipe().time, 12.5);
    k.power(k.stove);
    EXPECT_TRUE(box.stove_powered());
    ASSERT_TRUE(box.start_cooking());
    // No frame has run since the start, so the whole recipe time is still left.
    EXPECT_DOUBLE_EQ(box.cook_left(), 12.5);
}

TEST(Cookware, bubbles_and_steam_rise_exactly_while_it_boils) {
    struct Case {
        int ware;
        const char* drops;
        int amount, puffs;
        bool fall;  // a pan's oil drops back toward the planet
    };
    for (const Case& c : {Case{ItemIds::POT, "Bubbles", 40, 14, false}, Case{ItemIds::PAN, "Spatter", 26, 8, true}}) {
        SCOPED_TRACE(c.drops);
        Kitchen k(c.ware);
        k.pot->bio = c.ware == ItemIds::POT ? Inventory{{ItemIds::BUCKET_WATER, 1}, {ItemIds::APPLE, 2}}
                                            : Inventory{{ItemIds::RAW_CHICKEN, 1}};
        k.power(k.stove);
        ASSERT_TRUE(k.cook->start_cooking(*k.pot));
        EXPECT_FALSE(k.cook->boil_fx().built()) << "made on the first boil, not before";
        // Steps of 1/30 s, finer than the default, for one second of boiling.
        k.run_powered(1.0, 1.0 / 30.0);
        const BoilFx& fx = k.cook->boil_fx();
        ASSERT_TRUE(fx.built());
        EXPECT_EQ(fx.bubbles()->name(), c.drops);
        EXPECT_EQ(fx.bubbles()->amount, c.amount);
        EXPECT_EQ(fx.steam()->amount, c.puffs);
        EXPECT_TRUE(fx.bubbles()->emitting && fx.steam()->emitting);
        EXPECT_GT(fx.bubbles()->active_count(), 0);
        EXPECT_GT(fx.steam()->active_count(), 0);
        // Negative y points down here, so a pan's spatter must have it and a pot's bubbles must
        // not.
        EXPECT_EQ(fx.bubbles()->gravity.y < 0.0f, c.fall);
        EXPECT_GT(fx.steam()->gravity.y, 0.0f) << "steam keeps rising";
        // The stove goes dark: nothing new rises and what is in the air is gone in its life.
        k.run(3.6);
        EXPECT_FALSE(fx.bubbles()->emitting || fx.steam()->emitting);
        k.run(2.5);
        EXPECT_EQ(fx.bubbles()->active_count() + fx.steam()->active_count(), 0);
        k.run_powered(0.5);
        EXPECT_TRUE(fx.bubbles()->emitting && fx.steam()->emitting) << "boiling again with power";
    }
}

TEST(Cookware, the_steam_puff_fades_to_nothing_before_its_edge) {
    const engine::Image puff = BoilFx::steam_puff();
    ASSERT_EQ(puff.size(), glm::ivec2(32, 32));
    EXPECT_GT(puff.get_pixel(16, 16).a, 0.9f);
    EXPECT_EQ(puff.get_pixel(16, 16).r, 1.0f);
    float border = 0.0f;
    // Walks all four edges together. The corners are read twice, which does no harm to a maximum.
    for (int k = 0; k < 32; ++k)
        for (const glm::ivec2 at : {glm::ivec2(k, 0), glm::ivec2(k, 31), glm::ivec2(0, k), glm::ivec2(31, k)})
            border = std::max(border, puff.get_pixel(at.x, at.y).a);
    EXPECT_LT(border, 0.01f) << "no square outline shows around a puff";
}

// The dishes on a table and the ingredients in a pan show the item's own
// picture (cut out, sampled nearest); a card of the item's colour is left for
// an item whose picture cannot be had.
TEST(ItemIcon, table_and_pan_show_the_item_picture_and_a_card_only_without_one) {
    // The pixels do not matter: later checks compare the pointer, to see that this very texture
    // reached the material.
    const auto picture = std::make_shared<engine::Texture>(engine::Image(32, 32, engine::ImageFormat::RGBA8));
    std::vector<std::string> asked;
    // Builds a texture lookup that knows only the given items and notes each path asked for. The
    // set is captured by value because the returned function outlives this call; asked is shared
    // by reference and is declared before the scenes that use it.
    const auto texture_of = [&](std::set<int> with) {
        return [&asked, picture, with](std::string_view path) -> std::shared_ptr<engine::Texture> {
            asked.emplace_back(path);
            for (int item : with)
                if (Items::sprite_path(item) == path) return picture;
            return nullptr;
        };
    };
    // Gives null for a node without a mesh or with another kind of material, so results are
    // checked before use. The pointer owns nothing and is good only while the mesh keeps its
    // material.
    const auto material_of = [](engine::Node* n) {
        auto* mi = dynamic_cast<engine::MeshInstance3D*>(n);
        return mi && mi->mesh ? dynamic_cast<engine::StandardMaterial*>(mi->mesh->surface_material(0).get()) : nullptr;
    };

    MachineScene s;
    // Set before the table is made and served, so the icons are built with this lookup.
    s.ctx.texture = texture_of({ItemIds::SOUP});
    PlacedProp* t = s.make_at(ItemIds::DINING_TABLE);
    auto* table = t->machine_as<DiningTable>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->put_dish(*t, &s.hero, ItemIds::SOUP));
    ASSERT_TRUE(table->put_dish(*t, &s.hero, ItemIds::CHICKEN_ROAST));
    ASSERT_NE(table->view(), nullptr);
    std::vector<engine::StandardMaterial*> icons;
    for (engine::Node* n : table->view()->children())
        if (n->name().rfind("Icon", 0) == 0) icons.push_back(material_of(n));
    ASSERT_EQ(icons.size(), 2u);
    // In item order: the soup, then the roast that has no picture here.
    ASSERT_TRUE(icons[0] && icons[1]);
    EXPECT_EQ(icons[0]->albedo_texture, picture);
    EXPECT_EQ(icons[0]->filter, engine::TextureFilter::Nearest);
    // The scissor cuts out the picture's transparent parts, and without culling the flat icon
    // shows from both sides. White leaves the picture's own colours as they are.
    EXPECT_EQ(icons[0]->state.transparency, engine::Transparency::AlphaScissor);
    EXPECT_EQ(icons[0]->state.cull, engine::CullMode::Disabled);
    EXPECT_EQ(icons[0]->albedo_color, glm::vec4(1.0f));
    EXPECT_EQ(icons[1]->albedo_texture, nullptr);
    EXPECT_EQ(glm::vec3(icons[1]->albedo_color), Items::color_of(ItemIds::CHICKEN_ROAST));
    EXPECT_NE(std::find(asked.begin(), asked.end(), Items::sprite_path(ItemIds::SOUP)), asked.end());

    // A cooking pan: the pictures tint from white toward the done colour.
    Kitchen k(ItemIds::PAN);
    k.ctx.texture = texture_of({ItemIds::POTATO});
    k.pot->bio = {{ItemIds::POTATO, 2}};
    // The contents were assigned directly, so the machine has to be told of the change.
    k.pot->machine()->contents_changed(*k.pot);
    k.run_powered(0.2);
    ASSERT_TRUE(k.cook->start_cooking(*k.pot));
    std::vector<engine::StandardMaterial*> pan;
    // Looks the nodes up afresh each time, so no material pointer from before a frame is used
    // after it.
    const auto collect = [&] {
        pan.clear();
        for (engine::Node* n : k.pot->look().visual()->children())
            if (n->name().rfind("PanItem", 0) == 0) pan.push_back(material_of(n));
    };
    k.run_powered(0.2);
    collect();
    ASSERT_EQ(pan.size(), 2u);
    ASSERT_TRUE(pan[0]);
    EXPECT_EQ(pan[0]->albedo_texture, picture);
    const glm::vec3 early(pan[0]->albedo_color);
    EXPECT_GT(early.r, 0.9f) << "barely cooked, still near white";
    // The length is worked out once, before the run starts, so about a fifth of the time is left
    // when it ends.
    k.run_powered(k.cook->cook_left * 0.8);
    collect();
    ASSERT_EQ(pan.size(), 2u);
    const glm::vec3 late(pan[0]->albedo_color);
    // Compares distances to the done colour, so the test holds the direction of the tint and not
    // an exact shade.
    EXPECT_LT(glm::distance(late, CookwareMachine::PAN_DONE), glm::distance(early, CookwareMachine::PAN_DONE));
}
