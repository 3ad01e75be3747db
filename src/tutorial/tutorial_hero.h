#pragma once
// What the tutorial asks of the hero it teaches: where it is and looks, its
// vitals, its bag and belt, its controls and its seat. The game's Player
// answers through the adapter the app installs (app/tutorial_links.cpp); the
// tutorial folder itself never names the Player.
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class TutorialHero {
public:
    virtual ~TutorialHero() = default;

    virtual engine::Node* hero_node() = 0;
    virtual glm::dvec3 position() const = 0;
    virtual glm::dvec3 velocity() const = 0;
    // Puts the hero at a point, standing still.
    virtual void put_back(const glm::dvec3& at) = 0;
    virtual glm::dvec3 camera_position() const = 0;
    virtual glm::dvec3 camera_forward() const = 0;

    virtual double health() const = 0;
    virtual double hunger() const = 0;
    virtual void set_health(double v) = 0;
    virtual void set_hunger(double v) = 0;

    virtual int count(int item) const = 0;
    virtual void give(int item, int n) = 0;
    // The belt in slot order and the selected slot.
    virtual std::vector<int> belt() const = 0;
    virtual int selected() const = 0;

    virtual bool touch_active() const = 0;
    // Sitting at a ship's controls, the ship the hero walks in, held in bed.
    virtual bool seated() const = 0;
    virtual engine::Node* aboard() const = 0;
    virtual bool sleep_held() const = 0;
    // The hero's own ship maker (the zone 9 rocket); false when none was made.
    virtual bool make_ship(const glm::dvec3& at) = 0;
    // The mouse pointer is let go so the finish card's buttons can be clicked.
    virtual void free_pointer() = 0;
};
