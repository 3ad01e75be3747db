#pragma once
// A flat planet with the items part (and the trees part) and a hero who
// takes things: a bag with a room limit, notices and pickup feedback
// recorded. The hero stands on the grass of one chunk's middle.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/followed_body.h"
#include "world/object_fakes.h"
#include "world/world_fixture.h"

class TestTaker final : public engine::Node, public FollowedBody, public PickupTaker {
public:
    TestTaker() : engine::Node("Hero") {}
    glm::dvec3 pos{0.0};
    glm::dvec3 look{0.0, 0.0, -1.0};
    std::map<int, int> bag;
    std::optional<int> room;  // none: takes everything
    bool hud = true;
    std::vector<std::string> notices;
    int grabs = 0;

    glm::dvec3 followed_position() const override { return pos; }
    void give(int item, int count) override { bag[item] += count; }
    std::optional<int> pickup_room(int) const override { return room; }
    bool has_hud() const override { return hud; }
    void pickup_notice(std::string_view t) override { notices.emplace_back(t); }
    void pickup_grabbed() override { ++grabs; }
    glm::dvec3 taker_centre() const override { return pos; }
    glm::dvec3 taker_up() const override { return glm::normalize(pos); }
    glm::dvec3 taker_forward() const override { return look; }
    // The interface's answers this fake keeps as they are.
    bool add_journal_text(const std::string& /*text*/) override { return false; }
    bool has_journal_text(const std::string& /*text*/) const override { return false; }
    double taker_radius() const override { return 0.32; }
    double taker_height() const override { return 1.8; }
};

struct PickupScene {
    static constexpr int I = 1607, J = 1927;  // chunk (4, 100, 120)
    FakeObjectNet net;
    // A render distance of one chunk: every wanted chunk is given below.
    WorldScene s{[](World& w) { w.render_distance = 1; },
                 {.object_net = &net, .only = std::vector<WorldPart>{WorldPart::ITEMS, WorldPart::TREES}}};
    World& w = *s.world;
    ItemsPart& items = *w.part<ItemsPart>();
    TestTaker* hero = nullptr;
    double ms = 0.0;

    explicit PickupScene(bool online = false) {
        net.online = net.client = online;
        items.clock_ms = [this] { return ms; };
        w.load_planet(PlanetTable::profile_of(0));
        std::vector<ChunkKey> keys;
        for (int ci = 97; ci <= 103; ++ci)
            for (int cj = 117; cj <= 123; ++cj) keys.push_back({4, ci, cj});
        ChunkPipeline& p = w.pipeline();
        for (const ChunkKey& k : keys) {
            p._get_or_create(k);
            p.push_result_for_test(flat_gen(k));
        }
        p._reap();
        while (p.pending_records() > 0) p._apply_some();
        hero = w.parent()->make_child<TestTaker>();
        hero->pos = ground(I, J) + glm::normalize(ground(I, J)) * 0.9;  // capsule centre
        w.set_player(hero);
    }
    // The top of the grass of a column.
    static glm::dvec3 ground(int i, int j) { return Geom::direction(4, i + 0.5, j + 0.5) * Geom::layer_radius(62); }
    void frame(double dt = 1.0 / 60.0) { s.tree.frame(dt); }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (engine::Node* c : w.children())
            if (auto* x = dynamic_cast<T*>(c); x && !x->is_queued_for_deletion()) out.push_back(x);
        return out;
    }
};
