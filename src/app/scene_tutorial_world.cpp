/*
 * Shows the course the scene's Player, sky clock and HUD. The hero adapter keeps no state of its
 * own, so reads and writes go straight to the live Player and two reads can differ. Player, clock
 * and HUD are looked up on each call and may be null; the adapter is reused while the Player node
 * stays the same.
 */
#include "app/scene_tutorial_world.h"
#include "app/scene_sibling.h"

#include "engine/render/camera_3d.h"
#include "items/contents.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "tutorial/tutorial_entry.h"
#include "tutorial/tutorial_hero.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

// The Player as the course sees it.
class PlayerTutorialHero final : public TutorialHero {
public:
    explicit PlayerTutorialHero(Player& p) : _p(p) {}
    Player& player() const { return _p; }

    engine::Node* hero_node() override { return &_p; }
    glm::dvec3 position() const override { return _p.position_d(); }
    glm::dvec3 velocity() const override { return _p.velocity; }
    // Velocity is cleared with the move, or the hero would carry on with the speed held before it.
    void put_back(const glm::dvec3& at) override {
        _p.set_position_d(at);
        _p.velocity = glm::dvec3(0.0);
    }
    glm::dvec3 camera_position() const override { return _p.camera_position(); }
    glm::dvec3 camera_forward() const override { return _p.camera_forward(); }
    double health() const override { return _p.life().survival.vitals.health; }
    double hunger() const override { return _p.life().survival.vitals.hunger; }
    void set_health(double v) override { _p.life().survival.vitals.health = v; }
    void set_hunger(double v) override { _p.life().survival.vitals.hunger = v; }
    int count(int item) const override { return Contents::count(_p.inv.inventory, item); }
    void give(int item, int n) override { _p.inv.give(item, n); }
    // A copy, so later changes to the hotbar do not show in a list taken earlier.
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

SceneTutorialWorld::SceneTutorialWorld(World& world) : _world(world) {}
SceneTutorialWorld::~SceneTutorialWorld() = default;

TutorialHero* SceneTutorialWorld::hero() {
    Player* p = scene_sibling<Player>(_world, "Player");
    // A Player not yet given its world counts as no hero.
    if (!p || !p->world) return nullptr;
    // The adapter refers to one Player for its whole life, so another node needs a new one. The
    // old adapter is destroyed here, and a pointer from an earlier call must not be used past
    // that.
    if (!_hero || &_hero->player() != p) _hero = std::make_unique<PlayerTutorialHero>(*p);
    return _hero.get();
}

SkyClock* SceneTutorialWorld::sky() {
    const SkyPart* s = _world.part<SkyPart>();
    return s ? s->sky() : nullptr;
}

HUD* SceneTutorialWorld::hud() { return scene_sibling<HUD>(_world, "HUD"); }

engine::PcmStreamPtr SceneTutorialWorld::voice(std::string_view key) { return TutorialEntry::voice_stream(key); }
