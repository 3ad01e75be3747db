#pragma once
// The tutorial course: the node "Tutorial", a child of the World during a
// tutorial game. It leads the hero through the ten zones of the training
// ground, one cell each: the drone Iskra says each step aloud with a
// subtitle, the course checks the step every frame, helps after 20 s and
// repeats after 40 s, opens the gate when a zone is finished, keeps the
// day (or the night of the night lesson), keeps the hero's vitals above 10
// and puts back a hero who leaves the allowed cells. Its progress lives in
// tutorial.json; nothing of it is saved with the world.
//
// tutorial.cpp holds the frame loop, speaking and the zone flow;
// tutorial_check.cpp the tests of the 29 completion kinds.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/pcm_stream.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "tutorial/tutorial_progress.h"
#include "tutorial/tutorial_steps.h"
#include "tutorial/tutorial_world.h"
#include "ui/hud_tutorial.h"

class HUD;
class Iskra;
class SkyClock;
class TutorialBase;
class TutorialDressing;
class TutorialHero;
class TutorialOverlay;
class World;
namespace engine {
class AudioDevice;
class AudioPlayer;
}

class Tutorial final : public engine::Node, public HudTutorial {
public:
    static constexpr double DAY_TIME = 0.3;
    static constexpr double NIGHT_TIME = 0.75;
    static constexpr double SAFE_MIN = 10.0;
    static constexpr double HELP_AFTER = 20.0;
    static constexpr double SHOW_AFTER = 40.0;
    static constexpr double AFTER_LOAD = 0.6;
    static constexpr double VOICE_DB = 3.0;
    static constexpr const char* LOADING_GROUP = "loading_overlay";
    static constexpr const char* TEXT_SOON = "Зона «%s» скоро появится!";

    // What the game hands in (app/tutorial_links.cpp); each may stay empty.
    struct Links {
        TutorialWorld* game = nullptr;            // none: no hero, sky, HUD or voice
        engine::AudioDevice* audio = nullptr;
        std::function<void()> start_real_game;    // a new real world after the finish
        std::function<void()> leave;              // back to the main menu
        std::function<void()> restart;            // the tutorial's game scene again
        TutorialProgress progress;
        int64_t seed = 1;
    };

    Tutorial(Links links, const TutorialBase& base);
    ~Tutorial() override;

    World* world = nullptr;
    TutorialRecord progress;
    int zone = 0;
    bool night_lesson = false;
    std::string last_hint;
    Iskra* iskra = nullptr;

    // The course clock, the recorded line's time still to speak, and where the
    // current step stands (the overlay, the dressing and tests read them).
    double clock() const { return _t; }
    double speak_left() const { return _speak_left; }
    int step_index() const { return _step_i; }
    double step_time() const { return _step_t; }
    bool all_done() const { return _all_done; }
    // Counters of the current step; `have_at_start` is the count of the step's
    // item when the step began.
    int dug() const { return _dug; }
    int placed() const { return _placed; }
    int have_at_start() const { return _have0; }

    // One frame of the course (the tree calls it as _process).
    void frame(double dt);

    // Speaking.
    void say(std::string_view key);
    void hint(std::string_view text);
    // The recorded line stops; its speaking time runs out silently.
    void stop_voice();
    void repeat_hint();
    std::string variant_of(std::string_view key) const;

    glm::dvec3 zone_start(int z) const;
    void open_gate(int g);
    void zone_done();
    void restart_all();
    // Keeps the hero's vitals above the course's floor.
    void hold_safe();
    void on_player_block(int face, int i, int j, int y, int blk);

    // HudTutorial: the pause menu.
    std::string pause_note() const override;
    void run_command(std::string_view what) override;
    void leave() override;
    engine::Node* overlay() const override;

    // The graduation card's buttons.
    void start_real_game();

    const TutorialBase& base() const { return _base; }
    TutorialHero* hero() const { return _links.game ? _links.game->hero() : nullptr; }
    HUD* hud() const { return _links.game ? _links.game->hud() : nullptr; }
    TutorialDressing& dressing() { return *_dressing; }
    TutorialOverlay& ui() { return *_overlay; }
    const TutorialStep* step() const { return _step; }
    bool on_ground() const;  // the World's tut_on
    // The voice player's current line (null when none played).
    engine::AudioPlayer* voice_player() const { return _voice.get(); }
    // Whether a recorded line plays now.
    bool voice_playing() const;
    bool touch_on() const;
    int count_of(int item) const;
    int held_item() const;
    // The point a step names, or the zero vector when the zone has none.
    glm::dvec3 point_of(std::string_view name) const;

    // Waits of the course, run by the frame loop once `after` seconds have passed.
    void later(double after, std::function<void()> fn);

protected:
    void _enter_tree() override;
    void _process(double delta) override { frame(delta); }

private:
    void _hold_clock();
    void _begin_zone();
    void _give_kit();
    void _start_step(int i);
    void _step_done();
    void _help_or_repeat();
    void _go_to_step_point();
    void _check_fence(double dt);
    void _speed_ups();
    void _run_waits();
    // The step's test (tutorial_check.cpp).
    bool _check_step(double dt);
    bool _near(const glm::dvec3& at, double dist) const;

    struct Wait {
        double at;
        std::function<void()> fn;
    };

    bool _slept = false;
    double _speak_left = 0.0;
    std::span<const TutorialStep> _steps;
    int _step_i = -1;
    const TutorialStep* _step = nullptr;
    double _step_t = 0.0;
    bool _helped = false;
    bool _zone_built = false;
    bool _all_done = false;
    bool _begun = false;
    double _after_load = AFTER_LOAD;
    double _fence_t = 0.0;
    double _t = 0.0;
    // Counters of the current step.
    int _dug = 0, _placed = 0, _tilled = 0, _have0 = 0;
    bool _ran = false;
    double _look_t = 0.0;

    Links _links;
    const TutorialBase& _base;
    std::unique_ptr<engine::AudioPlayer> _voice;
    std::unique_ptr<TutorialDressing> _dressing;
    std::unique_ptr<TutorialOverlay> _overlay;
    std::vector<Wait> _waits;
    engine::Rng _rng;
};
