// A pilot on the real hero of a headless game scene: once its rocket stands
// on the pad it walks to the ramp's foot, up the ramp, across the lower
// deck, up the ladder, sits in the pilot's seat, waits for a crew that does
// not exist, sets the course for the colony with TAB and takes off with Z.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "sky/ship.h"
#include "sky/ship_autopilot.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"

namespace {

struct Pilot : ::testing::Test {
    HeroScene scene{3};
    Bot* bot = nullptr;
    Ship* ship = nullptr;
    BlockCell base;
    int top = 0;
    std::vector<std::string> lines;
    engine::ScopedLogCapture capture{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};
    std::filesystem::path user = std::filesystem::temp_directory_path() /
                                 ("lv_bot_trip_" + std::to_string(::getpid()));

    void SetUp() override {
        ASSERT_TRUE(scene.run_until_idle());
        base = scene.spawn_cell();
        top = base.y - 3;
        scene.flatten(base, top, 18);
        const glm::dvec3 dir = Geom::direction(base.face, base.i + 0.5, base.j - 9.5);
        ship = scene.world->part<ShipsPart>()->make_ship(dir * (Geom::layer_radius(top + 1) + ShipAutopilot::BASE_LIFT));
        ASSERT_NE(ship, nullptr);
        // The hero's own ship offline, as the pad makes it.
        ship->system->ship = ship;
        BotOptions o;
        o.bot_name = "Пилот";
        o.role = "explorer";
        o.offline = true;
        BotLinks links;
        links.input = &scene.input;
        links.settings = &scene.settings;
        links.find_player = [this]() -> std::pair<Player*, World*> { return {scene.player, scene.world}; };
        links.unix_clock = [] { return 1.8e9; };
        links.user_dir = user;
        bot = static_cast<Bot*>(scene.tree.root()->add_child(std::make_unique<Bot>(o, links, 11)));
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        scene.frames(60);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            scene.frame();
            if (done()) return true;
        }
        return false;
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string tail() const {
        std::string out;
        for (size_t k = lines.size() > 25 ? lines.size() - 25 : 0; k < lines.size(); ++k) out += lines[k] + "\n";
        return out;
    }
};

}  // namespace

TEST_F(Pilot, walks_into_its_ship_takes_the_seat_sets_the_course_and_takes_off) {
    ASSERT_TRUE(ship->landed);
    bot->home_centre = Geom::block_center(base.face, base.i, base.j, top + 1);
    bot->pad_at = ship->pos();
    // A spare bed is carried already, and the hero is fed.
    scene.player->give(ItemIds::BED, 1);
    bot->_role_step();
    EXPECT_TRUE(bot->_rocket_ready);
    EXPECT_TRUE(logged("ОТЧЁТ: ракета собрана и стоит на старте!"));
    ASSERT_TRUE(bot->_board_rec) << tail();
    EXPECT_TRUE(logged("ракета готова - сажусь и зову экипаж в колонию"));
    ASSERT_TRUE(run(60 * 90, [&] { return scene.player->in_ship; })) << bot->state << "\n" << tail();
    ASSERT_TRUE(run(60 * 2, [&] { return logged("ОТЧЁТ: сел в кресло пилота - жду экипаж (до 15 мин)"); }))
        << tail();
    // Nobody of a crew role has a fresh record: it goes after 20 s.
    ASSERT_TRUE(run(60 * 40, [&] { return logged("ОТЧЁТ: взлетаю! Курс - Сильва"); })) << tail();
    EXPECT_EQ(ship->system->target_index(), bot->_dest);
    ASSERT_TRUE(run(60 * 10, [&] { return !ship->landed; })) << tail();
    EXPECT_TRUE(bot->_in_flight());
}
