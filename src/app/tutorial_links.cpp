/*
 * Adds the tutorial component to the World and gives it a factory that builds the course's links
 * on demand. The links look the hero, HUD and sky up on each call instead of keeping pointers, so
 * they follow nodes that appear late or are replaced. The hero is reached through a thin adapter
 * that forwards each call to the Player.
 */
#include "app/tutorial_links.h"
#include "app/scene_sibling.h"

#include <memory>

#include "engine/render/camera_3d.h"
#include "items/contents.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "tutorial/tutorial_entry.h"
#include "tutorial/tutorial_hero.h"
#include "tutorial/tutorial_part.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

namespace {

// The Player as the course sees it.
class PlayerTutorialHero final : public TutorialHero {
public:
    explicit PlayerTutorialHero(Player& p) : _p(p) {}
    Player& player() const { return _p; }

    engine::Node* hero_node() override { return &_p; }
    glm::dvec3 position() const override { return _p.position_d(); }
    glm::dvec3 velocity() const override { return _p.velocity; }
    // Clears the velocity too, or the hero would carry the speed of a fall into the new place.
    void put_back(const glm::dvec3& at) override {
        _p.set_position_d(at);
        _p.velocity = glm::dvec3(0.0);
    }
    glm::dvec3 camera_position() const override { return _p.camera_position(); }
    glm::dvec3 camera_forward() const override { return _p.camera_forward(); }
    double health() const override { return _p.life().survival.vitals.health; }
    double hunger() const override { return _p.life().survival.vitals.hunger; }
    // Written straight into the vitals: nothing here clamps the value or runs the damage path.
    void set_health(double v) override { _p.life().survival.vitals.health = v; }
    void set_hunger(double v) override { _p.life().survival.vitals.hunger = v; }
    int count(int item) const override { return Contents::count(_p.inv.inventory, item); }
    void give(int item, int n) override { _p.inv.give(item, n); }
    std::vector<int> belt() const override { return {_p.inv.hotbar.begin(), _p.inv.hotbar.end()}; }
    int selected() const override { return _p.inv.selected; }
    bool touch_active() const override { return _p.touch && _p.touch->active; }
    bool seated() const override { return _p.in_ship; }
    engine::Node* aboard() const override { return _p.aboard; }
    bool sleep_held() const override { return _p.life().sleep.sleep_hold(); }
    bool make_ship(const glm::dvec3& at) override { return _p.make_ship(at); }
    void free_pointer() override { _p.controls().capture_pointer(false); }

private:
    Player& _p;
};

}  // namespace

void link_tutorial(World& world, const TutorialSetup& setup, engine::AudioDevice* audio) {
    TutorialPart& part = world.add_component(std::make_unique<TutorialPart>());
    part.tutorial_game = setup.on;
    // The setup is captured by value, because this runs later, when the caller's reference may no
    // longer be valid.
    part.links = [setup, audio](World& w) {
        Tutorial::Links l;
        // The adapter follows the scene's Player, made again when the node changes.
        auto hero = std::make_shared<std::unique_ptr<PlayerTutorialHero>>();
        // Null while the scene has no Player or the Player has no world, so callers must check
        // each time. The adapter sits behind a shared pointer so that copies of this function use
        // the same one; a returned pointer lasts until a call finds a different Player.
        l.hero = [&w, hero]() -> TutorialHero* {
            Player* p = scene_sibling<Player>(w, "Player");
            if (!p || !p->world) return nullptr;
            if (!*hero || &(*hero)->player() != p) *hero = std::make_unique<PlayerTutorialHero>(*p);
            return hero->get();
        };
        // Null until the sky part is installed and has its clock.
        l.sky = [&w]() -> SkyClock* {
            const SkyPart* s = w.part<SkyPart>();
            return s ? s->sky() : nullptr;
        };
        l.hud = [&w] { return scene_sibling<HUD>(w, "HUD"); };
        l.voice = [](std::string_view key) { return TutorialEntry::voice_stream(key); };
        l.audio = audio;
        l.start_real_game = setup.start_real_game;
        l.leave = setup.leave;
        l.restart = setup.restart;
        l.seed = w.world_seed;
        return l;
    };
}
