// The container panel's kinds on the headless widget tree, driven through
// test props that offer the container interface: launch pad, pot and pan,
// dining table, fish trap, recycler and grave; and the requests a container
// on the server gets instead of local changes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_fixture.h"
#include "ui/test_containers.h"

namespace {

// Builds the container under the game node, which owns it, and opens the panel on it; the pointer
// returned is borrowed. The panel opens before the test has filled the contents, so a test that
// reads titles, captions or stacks afterwards calls refresh_pod() first.
template <class T, class... A>
T* open_as(HudScene& s, A&&... args) {
    auto* box = s.game->make_child<T>(std::forward<A>(args)...);
    s.hud->toggle_pod(true, box);
    return box;
}

// Any name other than "LeftCaption" gives the right caption.
std::string caption(HUD& hud, std::string_view name) {
    return (name == "LeftCaption" ? hud.pod_panel().left_caption() : hud.pod_panel().right_caption())->text();
}

// Counts visible cells rather than the list's length, since a container may use fewer cells than
// the panel holds.
int shown_cells(HUD& hud) {
    int n = 0;
    for (engine::Panel* c : hud.pod_panel().cells()) n += c->visible ? 1 : 0;
    return n;
}

// Every part the first `stages` stages of the rocket need.
Inventory pad_parts(int stages) {
    // Parts are added up over the stages, so an item needed by two of them ends up with the sum.
    // The count must not exceed the number of stages, as the index is not checked.
    Inventory bio;
    for (int k = 0; k < stages; ++k)
        for (const ItemCount& n : Items::stages()[size_t(k)].need_list()) Contents::add(bio, n.item, n.count);
    return bio;
}

}  // namespace

TEST(HudPodKinds, an_empty_container_of_every_kind_shows_its_cells_captions_and_bulk_text) {
    struct Case {
        // A kind of -1 stands for the pod itself, which is no item; the row with -1 is the one
        // that also gives a number of prints.
        ItemId kind;
        int prints;
        int cells;
        const char* right;
        const char* bulk;
    };
    const Case cases[] = {
        {Items::POT, -1, 15, "В кастрюле", "Положить все продукты"},
        {Items::PAN, -1, 15, "На сковородке", "Положить все продукты"},
        {Items::DINING_TABLE, -1, 15, "На столе — нажмите, чтобы съесть", "Забрать всё со стола"},
        {Items::FISH_TRAP, -1, 15, "В верше", "Положить всех червей"},
        {Items::LAUNCH_PAD, -1, 15, "На площадке", "Установить все детали"},
        {Items::RECYCLER, -1, 15, "Готово — нажмите, чтобы забрать", "Забрать всё готовое"},
        {-1, 0, 15, "В приёмнике", "Загрузить всю еду"},
        {Items::CHEST, -1, 98, "В сундуке", "Сложить всё"},
        {Items::SAFE, -1, 15, "В сундуке", "Сложить всё"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each kind, so no caption or cell can be left over from the kind
        // before.
        HudScene s;
        // Cookware and the recycler have props with state of their own, such as a stove or a
        // queue. The other kinds differ just by the item given to the plain box.
        if (c.kind == Items::POT || c.kind == Items::PAN) open_as<TestCookware>(s, c.kind);
        else if (c.kind == Items::RECYCLER) open_as<TestRecycler>(s);
        else open_as<TestBox>(s, c.kind, c.prints);
        // Of these kinds only the chest shows 98 cells; the safe shares its captions but shows 15.
        EXPECT_EQ(shown_cells(*s.hud), c.cells) << c.kind;
        EXPECT_EQ(caption(*s.hud, "RightCaption"), c.right) << c.kind;
        EXPECT_EQ(s.hud->pod_panel().all_button()->text(), c.bulk);
        const bool cookware = c.kind == Items::POT || c.kind == Items::PAN;
        EXPECT_EQ(s.hud->pod_panel().cook_button()->visible, cookware) << c.kind;
        // The button's text is compared just where the button is visible; for other kinds it has
        // no meaning.
        if (cookware) {
            EXPECT_EQ(s.hud->pod_panel().cook_button()->text(), c.kind == Items::PAN ? "Жарить" : "Варить");
        }
    }
}

TEST(HudPodKinds, a_launch_pad_names_its_next_stage_and_what_it_lacks_then_the_assembled_rocket) {
    HudScene s;
    TestBox* pad = open_as<TestBox>(s, Items::LAUNCH_PAD);
    // With the parts of two stages on the pad the next one is the third, so the title says 3/4 and
    // names the entry at index 2.
    pad->contents = pad_parts(2);
    s.hud->refresh_pod();
    const std::string third = engine::Utf8::lower(Items::stages()[2].name);
    EXPECT_EQ(s.hud->pod_panel().title()->text(),
              "Космодром · этап 3/4: " + third + "\nНе хватает: " + Items::pad_missing(pad->contents));
    // Guards the comparison above: with an empty list it would hold even if the title named
    // nothing.
    EXPECT_FALSE(Items::pad_missing(pad->contents).empty());
    pad->contents = pad_parts(4);
    s.hud->refresh_pod();
    EXPECT_EQ(s.hud->pod_panel().title()->text(),
              "Космодром · ракета собрана\nЗакрой окно и ударь по площадке - ракета встанет на старт");
    // The bag offers rocket parts only, and the bulk button lays them all down.
    const ItemId part = Items::stages()[0].need_list()[0].item;
    pad->contents.clear();
    // The cobble comes first in the bag, so a panel that did not filter would offer it. One
    // offered stack proves that just the rocket part passed.
    s.hero->inventory = {{part, 3}, {Vox::COBBLE, 9}};
    s.hero->order = {Vox::COBBLE, part};
    s.hud->refresh_pod();
    ASSERT_EQ(s.hud->pod_panel().offer_stacks().size(), 1u);
    s.hud->pod_panel().load_all();
    EXPECT_EQ(pad->contents[part], 3);
    // The notice counts pieces, not stacks: one stack of 3 gives 3, and the cobble stays in the
    // bag.
    EXPECT_EQ(s.hud->notice(), "Сложено: 3");
    EXPECT_EQ(s.hero->inventory[Vox::COBBLE], 9);
}

TEST(HudPodKinds, the_cook_button_names_the_first_thing_missing) {
    struct Case {
        ItemId ware;
        Inventory inside;
        bool stove, powered, grid;
        double left;
        std::string notice;
    };
    // The hints are taken from the panel's own functions, so the expected text follows the recipes
    // instead of repeating them.
    const std::string few = "Мало продуктов: нужно хотя бы два. Грибной суп: " + PodPanel::mushroom_soup_hint() +
                            ". Куриный суп: " + PodPanel::soup_hint(Items::chicken_soup_need());
    // Each row makes one condition fail, and some fail two to fix the order of the checks. The pot
    // with 30 s left stands on no stove, yet the answer is that it is already cooking. The empty
    // pan off the stove is told about the stove, not about its contents. Of the two unpowered
    // rows, the grid flag decides between too little sun and no connection.
    const Case cases[] = {
        {Items::POT, {{Items::BUCKET_WATER, 1}, {Items::POTATO, 1}}, true, true, false, 0.0, few},
        {Items::PAN, {{Items::POTATO, 2}}, true, false, true, 0.0,
         "Плита подключена, но энергии не хватает: солнца мало"},
        {Items::PAN, {{Items::POTATO, 2}}, true, false, false, 0.0,
         "Плита не подключена. Положи провод вплотную к плите в радиусе контроллера (8 м) или поставь плиту рядом "
         "с ним"},
        {Items::POT, {{Items::POTATO, 2}}, false, false, false, 30.0, "Уже варится"},
        {Items::PAN, {}, false, true, false, 0.0, "Сковородку нужно поставить на плиту"},
        {Items::PAN, {{Vox::COBBLE, 1}}, true, true, false, 0.0, "Не из чего жарить. " + PodPanel::pan_hint()},
        {Items::POT, {{Items::POTATO, 2}}, true, true, false, 0.0, "Нужна вода: налейте ведро"},
    };
    for (const Case& c : cases) {
        HudScene s;
        auto* ware = open_as<TestCookware>(s, c.ware);
        // The state is set on the prop after opening and no refresh follows: cook() reads the
        // container itself, not what the panel last drew.
        ware->contents = c.inside;
        ware->stove = c.stove;
        ware->powered = c.powered;
        ware->grid = c.grid;
        ware->left = c.left;
        s.hud->pod_panel().cook();
        EXPECT_EQ(s.hud->notice(), c.notice);
        // A refusal leaves the panel open, so the player can put the matter right at once.
        EXPECT_TRUE(s.hud->pod_open);
    }
}

TEST(HudPodKinds, a_pot_title_counts_water_and_goods_and_a_started_dish_closes_the_panel) {
    HudScene s;
    auto* pot = open_as<TestCookware>(s, Items::POT);
    // Water is reported apart from the goods, so a bucket and a potato count as one product, too
    // few for a dish.
    pot->contents = {{Items::BUCKET_WATER, 1}, {Items::POTATO, 1}};
    s.hud->refresh_pod();
    EXPECT_EQ(s.hud->pod_panel().title()->text(),
              "Кастрюля · вода: есть · продуктов: 1 · сварится: ничего\nГрибной суп: " + PodPanel::mushroom_soup_hint());
    auto* pan = open_as<TestCookware>(s, Items::PAN);  // the panel now shows the pan
    pan->contents = {{Items::POTATO, 2}};
    s.hud->refresh_pod();
    // The expected dish comes from the same recipe lookup the game uses, so the test names no dish
    // or time of its own. The assertion keeps the empty result from being read.
    const auto dish = Items::cook_recipe(Items::PAN, pan->contents);
    ASSERT_TRUE(dish.has_value());
    const std::string name = engine::Utf8::lower(Items::name_of(dish->out));
    EXPECT_EQ(s.hud->pod_panel().title()->text(),
              "Сковородка · продуктов: 2 · пожарится: " + name + "\nПоложи продукты и нажми «Жарить»");
    EXPECT_EQ(s.hud->pod_panel().status()->text(), PodPanel::pan_hint());
    s.hud->pod_panel().cook();
    // The time is cut to whole seconds and shown as minutes and two-digit seconds: 75 would read
    // 1:15.
    const int secs = int(dish->time);
    EXPECT_EQ(s.hud->notice(), engine::strf("Сковородка на огне — %s: готово через %d:%02d", name.c_str(), secs / 60,
                                            secs % 60));
    EXPECT_EQ(pan->starts, 1);
    EXPECT_FALSE(s.hud->pod_open);
}

TEST(HudPodKinds, a_dining_table_holds_four_dishes_and_eating_takes_one_into_the_mouth) {
    HudScene s;
    TestBox* table = open_as<TestBox>(s, Items::DINING_TABLE);
    // Four dishes fill the table, which is what makes the send below fail.
    table->contents = {{Items::FRIED_FISH, 4}};
    s.hero->inventory = {{Items::FRIED_POTATO, 2}, {Vox::COBBLE, 5}};
    s.hero->order = {Vox::COBBLE, Items::FRIED_POTATO};
    s.hud->refresh_pod();
    EXPECT_EQ(s.hud->pod_panel().title()->text(), "Обеденный стол · блюд: 4/4\nНажмите на блюдо на столе, чтобы съесть его");
    ASSERT_EQ(s.hud->pod_panel().offer_stacks().size(), 1u) << "only dishes go on a table";
    // The offer list holds just the dishes, so index 0 is the potato although cobble comes first
    // in the bag. The refusal must leave both potatoes there.
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(s.hud->notice(), "На столе уже 4 блюда - места нет");
    EXPECT_EQ(s.hero->inventory[Items::FRIED_POTATO], 2);

    // A mouth already full blocks the meal. The dish must stay on the table, which the count of 3
    // after the next, successful bite confirms.
    s.hero->eating = Items::APPLE;
    s.hud->pod_panel().take_back(0);
    EXPECT_EQ(s.hud->notice(), "Сначала доешь то, что во рту");
    s.hero->eating = -1;
    s.hud->pod_panel().take_back(0);
    EXPECT_EQ(table->contents[Items::FRIED_FISH], 3);
    EXPECT_EQ(s.hero->eating, Items::FRIED_FISH);
    EXPECT_FALSE(s.hud->pod_open) << "a meal closes the panel";

    table->contents.clear();
    // The meal closed the panel, so the table is opened anew.
    s.hud->toggle_pod(true, table);
    // For a table the bulk button works the other way round from most kinds: it takes everything
    // off instead of putting things on.
    s.hud->pod_panel().load_all();
    EXPECT_EQ(s.hud->notice(), "На столе пусто");
    table->contents = {{Items::FRIED_FISH, 2}, {Items::BOILED_EGG, 1}};
    s.hud->pod_panel().load_all();
    // Dishes are counted across kinds: 2 fish and 1 egg make 3.
    EXPECT_EQ(s.hud->notice(), "Со стола забрано блюд: 3");
    EXPECT_TRUE(table->contents.empty());
}

TEST(HudPodKinds, a_fish_trap_offers_worms_only_and_counts_its_catch) {
    HudScene s;
    TestBox* trap = open_as<TestBox>(s, Items::FISH_TRAP);
    // The title adds up fish of different species, so a carp and a pike are 2 of 4, and worms are
    // counted apart.
    trap->contents = {{Items::WORM, 2}, {Items::FISH_CARP, 1}, {Items::FISH_PIKE, 1}};
    s.hero->inventory = {{Items::WORM, 3}, {Items::APPLE, 4}, {Vox::COBBLE, 7}};
    s.hero->order = {Items::APPLE, Vox::COBBLE, Items::WORM};
    s.hud->refresh_pod();
    std::vector<ItemStack> only_worms{{Items::WORM, 3}};
    EXPECT_EQ(s.hud->pod_panel().offer_stacks(), only_worms);
    EXPECT_EQ(s.hud->pod_panel().title()->text(), "Верша · червей: 2 · рыбы: 2/4\nОдин червь - одна рыба, ловится раз в 3-5 "
                                         "минут, пока верша в воде");
    s.hud->pod_panel().load_all();
    // The 2 worms inside and the 3 from the bag make 5; the apples are not bait and stay.
    EXPECT_EQ(trap->contents[Items::WORM], 5);
    EXPECT_EQ(s.hero->inventory[Items::APPLE], 4);
}

TEST(HudPodKinds, a_recycler_with_eight_jobs_keeps_the_item_in_the_bag) {
    HudScene s;
    auto* rec = open_as<TestRecycler>(s);
    // Any item the recycler accepts will do, so the test takes the first from its own list.
    const std::vector<ItemId> can = Recycler::recyclable_items();
    ASSERT_FALSE(can.empty());
    const ItemId item = can.front();
    s.hero->inventory = {{item, 9}};
    s.hero->order = {item};
    // One click sends one piece: 9 become 8 and one job is queued.
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(s.hero->inventory[item], 8);
    ASSERT_EQ(rec->jobs.size(), 1u);
    // Fills the queue to its limit directly, each job with 65.2 s to go. The next send must be
    // refused before the bag is debited.
    rec->jobs.assign(8, {item, 65.2});
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(s.hud->notice(), "Очередь переработчика полна: 8 вещей");
    EXPECT_EQ(s.hero->inventory[item], 8);
    // The recycler is now connected but has no power, which the title reports as too little energy
    // rather than no connection.
    rec->grid = true;
    s.hud->refresh_pod();
    EXPECT_EQ(s.hud->pod_panel().title()->text(), "Переработчик · ток: мало энергии (120 Вт) · очередь 8/8");
    const std::string name = engine::Utf8::lower(Items::name_of(item));
    // The time left is rounded up to a whole second: 65.2 becomes 66 and reads 1:06, so the
    // display does not reach 0:00 early.
    EXPECT_EQ(s.hud->pod_panel().status()->text(), "Сейчас: разбирается " + name + ", 1:06 · готово 0/64\nОдин ресурс из "
                                          "состава пропадает; у вещи из одного ресурса возвращается половина");
    s.hud->pod_panel().load_all();
    ASSERT_EQ(s.hero->station_takes.size(), 1u);
    // The panel does not move the results itself; it passes this very station to the hero, who
    // does the taking.
    EXPECT_EQ(s.hero->station_takes[0], rec);
}

TEST(HudPodKinds, a_grave_offers_nothing_counts_free_bag_cells_and_takes_through_itself) {
    HudScene s;
    TestGrave* grave = open_as<TestGrave>(s);
    grave->contents = {{Items::PICK_STONE, 1}, {Items::APPLE, 250}};
    // 600 cobble fill ten stacks of 60, which leaves 49 - 10 = 39 free cells.
    s.hero->inventory = {{Vox::COBBLE, 60 * 10}};
    s.hero->order = {Vox::COBBLE};
    s.hud->refresh_pod();
    EXPECT_TRUE(s.hud->pod_panel().offer_stacks().empty());
    EXPECT_EQ(caption(*s.hud, "LeftCaption"), "В сумке свободно ячеек: 39");
    EXPECT_EQ(s.hud->pod_panel().title()->text(),
              "Могила: Ника · голод · 5 мин назад\nПредметов: 251 · нажмите на вещь, чтобы забрать");
    EXPECT_EQ(shown_cells(*s.hud), 98);
    // One stack for the pickaxe and three for the 250 apples. In stacks of 60 the apples alone
    // would need five.
    ASSERT_EQ(s.hud->pod_panel().inside_stacks().size(), 4u) << "loot in container stacks";
    s.hud->pod_panel().send_food(0);  // a grave takes nothing
    // Stack 1 is apples, as the pickaxe comes first. The grave records the request for one piece;
    // the panel passes it on.
    s.hud->pod_panel().take_back(1);
    ASSERT_EQ(grave->takes.size(), 1u);
    EXPECT_EQ(grave->takes[0], std::make_pair(ItemId(Items::APPLE), 1));
    s.hud->pod_panel().load_all();
    EXPECT_EQ(grave->take_alls, 1);
    // Sixty stacks against 49 cells would give -11, which has to be shown as 0.
    s.hero->inventory = {{Vox::COBBLE, 60 * 60}};  // more than the bag holds: never below 0
    s.hud->refresh_pod();
    EXPECT_EQ(caption(*s.hud, "LeftCaption"), "В сумке свободно ячеек: 0");
}

TEST(HudPodKinds, a_container_on_the_server_gets_requests_and_changes_only_the_bag_on_a_put) {
    // The callback gets the tree while the scene is being set up, so the net node is in place
    // early. The tree owns it; the captured pointer is borrowed.
    FakeHudNet* net = nullptr;
    HudScene s([&](engine::SceneTree& tree) { net = tree.root()->make_child<FakeHudNet>(); });
    TestBox* chest = s.game->make_child<TestBox>(Items::CHEST);
    // Must be set before the panel opens, because opening an online container already sends a
    // request.
    chest->online = true;
    chest->contents = {{Items::STICK, 3}};
    s.hero->inventory = {{Items::ROPE, 2}};
    s.hero->order = {Items::ROPE};
    s.hud->toggle_pod(true, chest);
    ASSERT_EQ(net->asks.size(), 1u);
    // A request holds its name, two numbers that stay the same throughout this test, an item and a
    // count. Opening concerns no item, hence -1 and 0.
    EXPECT_EQ(net->asks[0], (FakeHudNet::Ask{"open", 2, 4000007, -1, 0}));
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(net->asks.back(), (FakeHudNet::Ask{"put", 2, 4000007, Items::ROPE, 1}));
    EXPECT_EQ(s.hero->inventory[Items::ROPE], 1) << "the bag is debited at once";
    EXPECT_FALSE(chest->contents.count(Items::ROPE)) << "the server's state fills the chest";
    // With sending switched off the put fails. Debiting the bag regardless would lose the item,
    // since the server would not have heard of it.
    net->sends = false;
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(s.hero->inventory[Items::ROPE], 1) << "a put that did not go out keeps the item in the bag";
    net->sends = true;
    s.hud->pod_panel().take_back(0);
    // A take is the opposite of a put: neither side changes locally, and chest and bag wait for
    // the server.
    EXPECT_EQ(net->asks.back(), (FakeHudNet::Ask{"take", 2, 4000007, Items::STICK, 1}));
    EXPECT_EQ(chest->contents[Items::STICK], 3);
    EXPECT_FALSE(s.hero->inventory.count(Items::STICK)) << "the server's give brings it";
    const size_t asked = net->asks.size();
    // Fills each bag cell with a full stack of 60. Room is checked before asking, so the number of
    // requests must not grow.
    s.hero->inventory = {{Vox::COBBLE, Items::BAG_CELLS * 60}};
    s.hud->pod_panel().take_back(0);
    EXPECT_EQ(s.hud->notice(), "Нет места в сумке");
    EXPECT_EQ(net->asks.size(), asked);

    // A dish taken online is eaten once the server's give brings it.
    TestBox* table = s.game->make_child<TestBox>(Items::DINING_TABLE);
    table->online = true;
    table->contents = {{Items::FRIED_FISH, 1}};
    s.hero->inventory.clear();
    s.hud->toggle_pod(false, nullptr);
    s.hud->toggle_pod(true, table);
    s.hud->pod_panel().take_back(0);
    // The wish to eat is remembered on the hero until the dish arrives, yet the panel closes at
    // once, as with a meal offline.
    EXPECT_EQ(s.hero->eat_after_give, Items::FRIED_FISH);
    EXPECT_EQ(net->asks.back(), (FakeHudNet::Ask{"take", 2, 4000007, Items::FRIED_FISH, 1}));
    EXPECT_FALSE(s.hud->pod_open);
}

TEST(HudPodKinds, a_freed_container_leaves_the_panel_open_and_still) {
    HudScene s;
    TestBox* chest = open_as<TestBox>(s, Items::CHEST);
    chest->contents = {{Items::STICK, 3}};
    s.hud->refresh_pod();
    // A copy of the text, to compare with once the container is gone.
    const std::string title = s.hud->pod_panel().title()->text();
    // The removal is queued and takes effect in the frame that follows; after it the chest pointer
    // must not be used. The panel still refers to the chest, so the refresh, the take and the bulk
    // button each have to notice that it no longer exists and do nothing.
    chest->queue_free();
    s.frame();
    s.hud->refresh_pod();
    s.hud->pod_panel().take_back(0);
    s.hud->pod_panel().load_all();
    EXPECT_TRUE(s.hud->pod_open);
    EXPECT_EQ(s.hud->pod_panel().title()->text(), title);
    // The three sticks went with the chest; none may appear in the bag.
    EXPECT_TRUE(s.hero->inventory.empty());
}

TEST(HudPodKinds, the_status_line_reads_the_heros_state_and_the_pod_title_its_name) {
    HudScene s;
    open_as<TestBox>(s, -1, 3);
    // Fractions are cut, not rounded: 17.6 shows as 17, 95.5 as 95 and 40.9 as 40.
    s.hero->status = {17.6, 12.2, 4.0, 0.0, 95.5, true, 40.9};
    s.hero->name = "Ника";
    s.hud->refresh_pod();
    EXPECT_EQ(s.hud->pod_panel().title()->text(), "Капсула — биопринтер · Ника · печатей тела: 3");
    EXPECT_EQ(s.hud->pod_panel().status()->text(),
              "Здоровье 17/20 · сытость 12/20 · отравление: есть\nэффект сытости: 95 с · костюм: 40 с · биомасса: 0");
    // The other branch of each part: poison is given as a percentage, an effect of 0 reads as
    // none, and the suit is shown as taken off.
    s.hero->status = {20.0, 20.0, 0.0, 33.0, 0.0, false, 0.0};
    s.hud->refresh_pod();
    EXPECT_EQ(s.hud->pod_panel().status()->text(),
              "Здоровье 20/20 · сытость 20/20 · отравление: яд 33%\nэффект сытости: нет · костюм: снят · биомасса: 0");
    s.hud->pod_panel().load_all();
    EXPECT_EQ(s.hero->pod_loads, 1) << "the pod's bulk button hands over to the hero";
}
