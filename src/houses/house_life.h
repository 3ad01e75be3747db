#pragma once
// House life on a playing client: houses found around the chests near the
// hero, the mice that move in and carry food out of the chests, and the one
// house cat of each planet that guards a house. Offline it is the whole
// simulation and its record goes into the save; online the server decides
// and this node only reports the houses it sees and shows the answers
// (house_life_net.cpp). All times are game days of the sky clock.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/files/json_file.h"
#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "houses/house_grid.h"
#include "houses/house_server_link.h"

class HandStrikeable;
class HouseCat;
class HouseHost;
class HouseMouse;
class HouseNet;
class PlacedProp;
class World;

// A burrow of a house as the mice and the cat use it.
struct BurrowSpot {
    BlockCell cell;
    int d = 0;
    glm::dvec3 mouth{0.0};
    BlockCell wall;
};

// Where mice get into a chest.
struct ChestHole {
    BlockCell cell;
    glm::dvec3 dir{0.0};
    glm::dvec3 point{0.0};
};

// A door or gate of a house: floor points just inside and outside, and a
// point 1.6 m beyond the outer one.
struct DoorPass {
    PlacedProp* node = nullptr;
    glm::dvec3 in{0.0}, out{0.0}, far{0.0};
};

class HouseLife final : public engine::Node {
public:
    static constexpr double START_DAYS = 0.4;
    static constexpr double STEAL_DAYS = 0.13;
    static constexpr double CLEAR_DAYS = 1.0;
    static constexpr double RETURN_DAYS = 3.0;
    static constexpr double REGROW_DAYS = 0.3;
    static constexpr int STASH_MAX = 24;
    static constexpr int MICE = 3;
    static constexpr double NEAR_MICE = 40.0;
    static constexpr double FAR_MICE = 60.0;
    static constexpr double NEAR_CAT = 75.0;
    static constexpr double FAR_CAT = 110.0;
    static constexpr double SCAN_EVERY = 6.0;
    static constexpr double SCAN_REACH = 90.0;
    static constexpr double FORGET_REACH = 120.0;
    static constexpr double VOICE_LEVEL = 0.06;
    static constexpr double VOICE_RANGE = 25.0;

    static constexpr const char* TEXT_MICE = "В доме завелись мыши! Слышишь, как пищат?";
    static constexpr const char* TEXT_THEFT = "Мыши утащили из сундука: %s!";
    static constexpr const char* TEXT_CAT_HINT = "Мышей ловят коты. Найди кота у дома и покорми его сырой курицей";
    static constexpr const char* TEXT_BURROW = "Ты разрушил мышиную норку - оттуда выпали их запасы!";
    static constexpr const char* TEXT_CLEARED = "Кот переловил всех мышей! Всё, что они утащили, лежит у норки";
    static constexpr const char* TEXT_CLEARED_AWAY = "Пока тебя не было, кот переловил всех мышей!";
    static constexpr const char* TEXT_TAMED = "Кот наелся и теперь твой! Ночью он будет ловить мышей";
    static constexpr const char* TEXT_CALL_TOUCH = "Зажми 🎤 и позови кота: «Кис-кис!»";
    static constexpr const char* TEXT_TOWN_CAT = "В посёлке гуляет бродячий кот - приручи его сырой курицей! ";
    static constexpr const char* TEXT_TOWN_CAT_MORE = "Другие коты бродят у домов, где завелись мыши";
    static constexpr const char* TEXT_CALL_KEY = "Зажми V и позови кота: «Кис-кис!»";

    HouseLife();
    ~HouseLife() override;

    World* world = nullptr;
    HouseHost* host = nullptr;  // the game's side; nothing runs without it

    // The saved record; an empty one online.
    engine::Json to_dict();
    void from_dict(const engine::Json& d);
    bool is_net() const { return _net != nullptr; }

    // Game days of the sky clock (or of the program's clock without one).
    double now() const;
    bool is_night_at(const glm::dvec3& pos) const;
    static BlockCell cell_of(const glm::dvec3& pos) { return house_grid::cell_of(pos); }
    static glm::dvec3 floor_point(const BlockCell& c) { return house_grid::floor_point(c); }
    house_grid::Blocks blocks() const;

    // The analysed houses.
    bool house_ready(const std::string& key) const { return _shapes.count(key) != 0; }
    bool in_house(const std::string& key, const BlockCell& c) const;
    BlockCell random_cell(const std::string& key);
    std::vector<BurrowSpot> burrows(const std::string& key) const;
    std::optional<ChestHole> chest_hole(const std::string& key);
    glm::dvec3 bed_point(const std::string& key) const;
    std::vector<DoorPass> doors_of(const std::string& key) const;
    std::vector<glm::dvec3> path(const std::string& key, const BlockCell& from, const BlockCell& to) const;
    std::vector<glm::dvec3> walk_path(const glm::dvec3& from, const glm::dvec3& to) const;

    // Mice and the cat.
    std::vector<HouseMouse*> mice_of(const std::string& key) const;
    std::vector<HouseMouse*> mice_near(const glm::dvec3& pos, double r) const;
    void mouse_gone(HouseMouse& mouse);
    HouseCat* cat_node() const;
    HouseCat* nearest_cat(const glm::dvec3& pos) const;
    bool cat_near(const glm::dvec3& pos, double r) const;
    void cat_tamed(HouseCat& cat);
    // The cat the hero aims at along a ray within reach, or null.
    HouseCat* cat_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) const;
    // The cat or mouse out of its hole nearest along a ray within reach, for
    // the hero's blows; null when none.
    HandStrikeable* animal_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) const;
    std::optional<glm::dvec3> hero_position() const;
    // The player a wild cat reacts to: offline the hero; online the nearest
    // body (peer 0 is the local hero), or the hero when none is named.
    struct Body {
        glm::dvec3 pos{0.0};
        bool local = true;
    };
    std::optional<Body> nearest_player(const glm::dvec3& pos) const;
    double rand01() { return _rng.randf(); }
    double rand_range(double lo, double hi) { return _rng.randf_range(lo, hi); }

    void notify(std::string_view text);
    static constexpr double TIP_DELAY = 5.0;

    // The frame's driver (the tree calls it as _process).
    void frame(double delta);

    // What the offline record holds of the planet in play.
    engine::Json* planet_record();
    engine::Json* house_record(const std::string& key);
    const std::string& planet_in_play() const { return _planet; }

    // Online (house_life_net.cpp).
    // Online: the server's side (its house layer, asked each frame until the
    // network node has made it, the local account and the player bodies).
    void set_server(HouseServerLink* server) { _server = server; }
    void net_house_state(int64_t cid, const engine::Json& st);
    void net_theft(int64_t cid, int item);
    void net_cleared(int64_t cid, int back);
    void net_cat_info(int64_t id, const engine::Json& info);
    void net_cat_seen(int64_t id, const glm::dvec3& pos, const glm::dvec3& fwd, int st);
    void net_cat_fed(int64_t id, bool ok, const std::string& why);
    void net_cat_petted(int64_t id, int by);
    void send_cat(HouseCat& cat);
    void net_feed(HouseCat& cat);
    void net_pet(HouseCat& cat);
    int64_t own_account() const { return _server ? _server->account() : 0; }
    // The active planet's index (online messages carry it).
    int planet_index() const;

protected:
    void _enter_tree() override;
    void _process(double delta) override { frame(delta); }

private:
    int _block(int face, int i, int j, int y) const;
    glm::dvec3 _cat_spot(const glm::dvec3& centre);
    void _tell_once(const std::string& id, std::string_view text);
    // A tip that follows another notice: told once that one has been read,
    // since a new notice replaces the one on screen.
    void _tell_once_after(const std::string& id, std::string_view text);
    // Offline scan and tick, run by the driver.
    void _scan();
    void _tick();

    struct Shape {
        house_grid::HouseShape shape;
        engine::NodeRef chest;
        std::optional<ChestHole> hole;
    };

    std::vector<PlacedProp*> _props() const;
    PlacedProp* _chest_at(const std::string& key) const;
    void _take_planet(const std::string& name);
    void _remove_house_nodes();
    void _free_mice(const std::string& key);
    void _remove_marks(const std::string& key);
    void _make_marks(const std::string& key);
    void _spawn_mice(const std::string& key);
    void _move_in(const std::string& key, engine::Json& rec, double t);
    void _theft(const std::string& key, engine::Json& rec, PlacedProp& chest);
    void _burrow_check(const std::string& key, engine::Json& rec);
    void _clear(const std::string& key, engine::Json& rec, double t);
    void _spill(engine::Json& stash, const glm::dvec3& at);
    void _keep_cat();
    void _spawn_cat(const engine::Json& cat);
    void _store_cat();
    void _voice_call(double delta);
    void _prewarm();
    void _net_scan();
    void _net_tick();
    engine::Json _net_burrows(const std::string& key) const;
    void _net_mouse_gone(const std::string& key);
    int _net_mice_wanted(const std::string& key) const;
    HouseCat* _net_own_cat() const;
    HouseCat* _net_nearest_cat(const glm::dvec3& pos) const;
    std::vector<HouseCat*> _net_cats() const;
    void _net_reset();
    // The server's house layer exists: this life mirrors it from now on.
    void _link_net(HouseNet* net);
    void _net_spawn_cat(int64_t id);
    void _net_apply(HouseCat& cat, const engine::Json& info, bool fresh);
    struct OwnHouse {
        int64_t cid = 0;
        glm::dvec3 home{0.0}, rest{0.0};
        std::string key;
    };
    OwnHouse _own_house_near(const glm::dvec3& at, double r);

    HouseNet* _net = nullptr;
    HouseServerLink* _server = nullptr;
    engine::Json _data;
    std::map<std::string, Shape> _shapes;
    std::map<std::string, std::vector<engine::NodeRef>> _mice;
    std::map<std::string, std::vector<engine::NodeRef>> _marks;
    engine::NodeRef _cat;
    std::string _planet;
    bool _planet_taken = false;
    double _scan_left = 2.0;
    double _tick_left = 0.5;
    double _voice_left = 0.0;
    struct LaterTip {
        std::string id, text;
        double left = 0.0;
    };
    std::vector<LaterTip> _later_tips;
    bool _prewarmed = false;
    engine::Rng _rng{0x686f757365};

    // Online mirrors.
    struct NetState;
    std::unique_ptr<NetState> _ns;
};
