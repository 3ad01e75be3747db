#pragma once
// The watcher: an eerie figure that stands half hidden behind a tree trunk
// 20 to 40 m from the player and peeks at it. Seen, it steps back behind the
// trunk, then runs away (at once when the player comes within 14 m), and it
// vanishes the moment the player no longer sees it; unseen it also goes
// beyond 70 m or after 60 s. It never attacks, has no hit points and no
// network identity: every client runs its own.
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "creatures/mob_body.h"

class WatcherHost {
public:
    virtual ~WatcherHost() = default;
    virtual std::optional<glm::dvec3> hero() const = 0;
    // The player's camera: where it is and where it looks; none without one.
    struct Camera {
        glm::dvec3 eye{0.0};
        glm::dvec3 forward{0.0, 0.0, -1.0};
    };
    virtual std::optional<Camera> camera() const = 0;
    // A block between two points (the World's ray cast).
    virtual bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const = 0;
};

class Watcher {
public:
    enum class St { PEEK, HIDE, FLEE };
    static constexpr double FLEE_SPEED = 7.5;
    static constexpr double WALK_SPEED = 3.0;
    static constexpr double VANISH_DIST = 70.0;
    static constexpr double WATCH_TIME = 60.0;
    static constexpr double HIDE_TIME = 1.4;
    static constexpr double FLEE_NEAR = 14.0;
    static constexpr double GRAVITY = 22.0;
    static constexpr double EYES = 1.2;
    static constexpr double SEEN_DOT = 0.55;

    Watcher(WatcherHost& host, std::unique_ptr<MobBody> body);

    glm::dvec3 tree_pos{0.0};
    bool has_tree = false;

    void init_facing();
    void physics_step(double delta);
    // A clear view from the camera to its eyes within 70 m.
    bool has_line_of_sight() const;
    // ... and within the view cone (about 56.6° of the view axis).
    bool seen_by_player() const;

    St state() const { return _state; }
    bool gone() const { return _gone; }
    double life() const { return _life; }
    const char* clip() const { return _clip; }
    glm::dvec3 position() const { return _body->position(); }
    glm::dvec3 facing() const { return _fwd; }
    MobBody& body() { return *_body; }

private:
    glm::dvec3 _up() const;
    void _face(const glm::dvec3& dir, double max_angle);

    WatcherHost& _host;
    std::unique_ptr<MobBody> _body;
    St _state = St::PEEK;
    double _timer = 0.0;
    double _life = 0.0;
    glm::dvec3 _fwd{0.0, 1.0, 0.0};
    glm::dvec3 _velocity{0.0};
    const char* _clip = "Peek";
    bool _gone = false;
};
