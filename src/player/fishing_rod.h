#pragma once
// Fishing with a rod and worms: the cast throws the float onto water within
// 14 m, a fish bites after 5 to 20 s, a strike within the 1.1 s bite window
// lands it in the hand. What the float, hook, line and flying fish look like
// is kept here as plain positions; the scene side only draws them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class FishHost {
public:
    virtual ~FishHost() = default;
    virtual int count_of(int item) const = 0;
    virtual void consume(int item) = 0;
    virtual void give(int item, int count) = 0;
    virtual void notify(std::string_view text) = 0;
    virtual int selected_item() const = 0;
    virtual bool in_ship() const = 0;
    virtual glm::dvec3 hero_position() const = 0;
    virtual bool has_camera() const = 0;
    virtual glm::dvec3 camera_position() const = 0;
    virtual glm::dvec3 camera_forward() const = 0;
    virtual int block_at(const glm::dvec3& at) const = 0;
    // The rod's tip in the world (the held sprite's pixel, else a camera offset).
    virtual glm::dvec3 rod_tip() const = 0;
    virtual void splash(const glm::dvec3& at, bool big) = 0;
    virtual void swing() = 0;
    virtual void pickup_feedback() = 0;
    virtual void rod_cast_look(bool on) = 0;
};

class FishingRod {
public:
    enum class State { IDLE, CAST, WAITING, BITING, LANDING };

    static constexpr double CAST_RANGE = 14.0;
    static constexpr double SNAP_DIST = CAST_RANGE + 6.0;
    static constexpr double BITE_MIN = 5.0;
    static constexpr double BITE_MAX = 20.0;
    static constexpr double BITE_WINDOW = 1.1;
    static constexpr double FLIGHT = 0.55;
    static constexpr double NIBBLE = 1.6;
    static constexpr double LAND_FLIGHT = 0.7;
    static constexpr double LAND_AT = 0.95;
    static constexpr int LINE_POINTS = 13;
    static constexpr const char* TEXT_NO_WORM = "Нужна наживка - червь. Черви бывают в земле и под брёвнами";
    static constexpr const char* TEXT_NO_WATER = "Закидывай в воду - до неё не дальше %d м";
    static constexpr const char* TEXT_BITE = "Клюёт! Подсекай!";
    static constexpr const char* TEXT_LOST = "Сорвалась - червя объели";
    static constexpr const char* TEXT_EARLY = "Рано подсёк - ещё не клевало";
    static constexpr const char* TEXT_CAUGHT = "Поймал: %s";

    // What the scene draws this frame.
    struct Look {
        bool float_shown = false, hook_shown = false, line_shown = false, fish_shown = false;
        glm::dvec3 float_pos{0.0}, hook_pos{0.0}, fish_pos{0.0};
        glm::dvec3 up{0.0, 1.0, 0.0};
        glm::dvec3 fish_scale{1.0};
        int fish_item = -1;
        std::array<glm::dvec3, LINE_POINTS> line{};
    };

    FishingRod(FishHost& host, int64_t seed) : _host(host), _rng(seed) {}

    void use();
    void tick(double delta_seconds);
    std::optional<glm::dvec3> aim() const;
    void stop();

    State state() const { return _state; }
    double clock() const { return _t; }
    double wait() const { return _wait; }
    const Look& look() const { return _look; }
    glm::dvec3 water_point() const { return _to; }
    static std::array<glm::dvec3, LINE_POINTS> line(const glm::dvec3& from, const glm::dvec3& to,
                                                    const glm::dvec3& up, double sag);

private:
    void _cast();
    void _catch();
    void _land(double delta_seconds);
    void _place_float(const glm::dvec3& at, const glm::dvec3& up, double sag);

    FishHost& _host;
    engine::Rng _rng;
    State _state = State::IDLE;
    double _t = 0.0;
    double _wait = 0.0;
    glm::dvec3 _from{0.0}, _to{0.0};
    Look _look;
};
