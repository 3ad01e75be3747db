#pragma once
// The guard of a desert crash: a six-legged machine crouching dormant beside
// the wreck with dimly pulsing eyes, waking when the local hero comes within
// 13 m or hits it, standing 1.3 s while its legs unfold, then running the
// hero down at 4.4 m/s and biting for 8 at most once a second. It walks as a
// zombie does and keeps the zombie's mob contract; it bites only this
// client's own hero.
#include "creatures/hostile_walker.h"

class SpiderBot final : public HostileWalker {
public:
    static constexpr int SPIDER_HEALTH = 10;
    static constexpr double SPIDER_SPEED = 4.4;
    static constexpr double SPIDER_SIGHT = 45.0;
    static constexpr double BITE_RANGE = 1.9;
    static constexpr double STOP_AT = 0.8 * BITE_RANGE;
    static constexpr double BITE_DAMAGE = 8.0;
    static constexpr double BITE_DELAY = 1.0;
    static constexpr double BITE_CLIP = 0.45;
    static constexpr double WAKE_RANGE = 13.0;
    static constexpr double WAKE_TIME = 1.3;
    static constexpr double LOSE_RANGE = 170.0;
    static constexpr double STEP_UP = 10.5;
    static constexpr int KIND = 17;

    SpiderBot(ZombieHost& host, std::unique_ptr<MobBody> body);

    bool dormant = false;
    int64_t crash_id = -1;

    void physics_step(double delta) override;
    void burrow() override {}
    void hurt_feedback(const glm::dvec3& from) override;
    int mob_kind() const override { return KIND; }
    double hit_radius() const override { return 0.6; }
    double hit_height() const override { return 1.2; }
    std::optional<double> strength() const override { return double(SPIDER_HEALTH); }
    std::string creature_label() const override { return "Паук-робот"; }

    double wake_left() const { return _wake_left; }
    // How folded its legs are (1 crouching, 0 standing) and how bright its eyes.
    double fold() const;
    double eyes() const;
    double clock() const { return _t; }

protected:
    bool _blocked_ahead(const glm::dvec3& dir, const glm::dvec3& up) const override;
    void _drop_loot() override;

private:
    void _wake();
    void _settle(const glm::dvec3& radial, double delta);

    double _wake_left = 0.0;
    double _bite_timer = 0.0;
    double _t = 0.0;
    double _stuck_left = 0.0;
    double _detour_left = 0.0;
    glm::dvec3 _detour_side{0.0};
};
