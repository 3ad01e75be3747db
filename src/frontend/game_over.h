#pragma once
// The game-over screen's node, "GameOver" under the scene root: started with
// the hero and the reason, it reads the statistics and the last cause of
// death and leads back to the menu. Until the screen is built it keeps what
// it was started with, so the end of a world is never lost.
#include <string>

#include "engine/files/json_file.h"
#include "engine/scene/node.h"

class GameOver final : public engine::Node {
public:
    GameOver() : engine::Node("GameOver") {}

    std::string reason;
    std::string last_cause;
    engine::Json stats = engine::Json::object();

    void start(const std::string& why, const std::string& cause, const engine::Json& hero_stats) {
        reason = why;
        last_cause = cause;
        stats = hero_stats;
    }
};
