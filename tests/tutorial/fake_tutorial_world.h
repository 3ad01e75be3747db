#pragma once
// The tests' side of the course: the hero, the sky clock and the HUD the
// test points at (none unless told), and no recorded lines, so the course
// shows its subtitles alone.
#include "tutorial/tutorial_world.h"

struct FakeTutorialWorld final : TutorialWorld {
    TutorialHero* the_hero = nullptr;
    SkyClock* clock = nullptr;
    HUD* the_hud = nullptr;

    TutorialHero* hero() override { return the_hero; }
    SkyClock* sky() override { return clock; }
    HUD* hud() override { return the_hud; }
    engine::PcmStreamPtr voice(std::string_view) override { return nullptr; }
};
