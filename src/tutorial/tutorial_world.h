#pragma once
// What the course needs of the running game: the hero (also while it sits
// in its ship), the World's sky clock, the HUD and the recorded lines. The
// game's tutorial link implements it (app/) over the scene's Player; a
// test's or a benchmark's course hands in its own.
#include <string_view>

#include "engine/audio/pcm_stream.h"

class HUD;
class SkyClock;
class TutorialHero;

struct TutorialWorld {
    virtual ~TutorialWorld() = default;
    // Null while the scene has no hero in a World.
    virtual TutorialHero* hero() = 0;
    // Null without a sky clock.
    virtual SkyClock* sky() = 0;
    virtual HUD* hud() = 0;
    // A recorded line, or null to show its subtitle alone.
    virtual engine::PcmStreamPtr voice(std::string_view key) = 0;
};
