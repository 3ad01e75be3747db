// The container panel on a container kept by the server: every change is a
// request; only a put leaves the bag at once, a take waits for the server.
#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_container.h"
#include "ui/hud_fixture.h"
#include "ui/hud_net.h"

namespace {

// One recorded request. The defaulted equality compares all five fields, so a whole list of asks
// can be checked in a single expectation that fixes content, order and number.
struct Ask {
    std::string what;
    int planet;
    int64_t id;
    int item, n;
    bool operator==(const Ask&) const = default;
};

class RecordingNet final : public engine::Node, public HudNet {
public:
    RecordingNet() : engine::Node("Net") {}
    std::vector<Ask> asks;
    engine::Signal<> lost;
    bool link_online() const override { return true; }
    bool link_is_server() const override { return false; }
    double link_silence() const override { return 0.0; }
    double link_silence_warn() const override { return 2.5; }
    int link_ping_ms() const override { return 20; }
    int link_others() const override { return 0; }
    std::string link_lost_reason() const override { return ""; }
    void link_set_auto_rejoin(bool) override {}
    void link_push_kit() override {}
    void link_leave() override {}
    engine::Signal<>& link_disconnected() override { return lost; }
    // Only writes the request down and never answers, so any change seen in the bag or the box was
    // made by the HUD itself. The view is copied into a string because the record outlives the
    // call.
    void link_ask_chest(std::string_view what, int planet, int64_t id, int item, int n) override {
        asks.push_back({std::string(what), planet, id, item, n});
    }
};

class ServerBox final : public engine::Node, public HudContainer {
public:
    ServerBox() : engine::Node("Box") {}
    Inventory contents;
    Inventory& bio() override { return contents; }
    ItemId container_item() const override { return Items::CHEST; }
    bool net_chest() const override { return true; }
    // This planet and the id below must come back unchanged in each expected request.
    int net_planet() const override { return 2; }
    int64_t container_id() const override { return 3000007; }
};

}  // namespace

TEST(HudPodOnline, the_panel_asks_the_server_and_changes_only_the_bag_on_a_put) {
    RecordingNet* net = nullptr;
    HudScene s([&](engine::SceneTree& tree) { net = tree.root()->make_child<RecordingNet>(); });
    auto* box = s.game->make_child<ServerBox>();
    box->contents = {{Vox::COBBLE, 5}};
    s.hero->inventory = {{Vox::DIRT, 3}};
    // Row 0 of the bag side follows this order, so the put below concerns dirt.
    s.hero->order = {Vox::DIRT};
    s.hud->toggle_pod(true, box);
    s.hud->_pod_send_food(0);  // a put: the bag gives it up at once
    s.hud->_pod_take_back(0);  // a take: nothing until the server answers
    s.hud->_pod_load_all();
    // Opening the panel sends the first request, with no item and no count. The bulk load asks for
    // 2 because one of the 3 dirt has already left the bag with the single put. The cobble asked
    // for is not among the puts, since it never reached the bag.
    EXPECT_EQ(net->asks, (std::vector<Ask>{{"open", 2, 3000007, 0, 0},
                                           {"put", 2, 3000007, Vox::DIRT, 1},
                                           {"take", 2, 3000007, Vox::COBBLE, 1},
                                           {"put", 2, 3000007, Vox::DIRT, 2}}));
    // Neither the puts nor the take touch the box: it still holds its 5 cobble and no dirt.
    EXPECT_EQ(box->contents, (Inventory{{Vox::COBBLE, 5}}));
    EXPECT_EQ(Contents::count(s.hero->inventory, Vox::DIRT), 0);
    EXPECT_EQ(Contents::count(s.hero->inventory, Vox::COBBLE), 0);
}
