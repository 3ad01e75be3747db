#pragma once
// A body that picks things up by walking into them: the hero (and a bot's
// hero). Pickups test their sphere against its capsule and hand it what
// they hold; what the bag cannot hold is the body's to spill.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

class PickupTaker {
public:
    virtual ~PickupTaker() = default;

    virtual void give(int item, int count) = 0;
    // How many of the item the bag still takes; nothing when the body does
    // not tell (it takes everything then).
    virtual std::optional<int> pickup_room(int item) const = 0;
    // The body has a HUD that shows notices.
    virtual bool has_hud() const = 0;
    virtual void pickup_notice(std::string_view text) = 0;
    // The hand shakes and a pop sounds.
    virtual void pickup_grabbed() = 0;
    // A read note goes into the body's journal: false when the body keeps
    // no journal or already holds that text.
    virtual bool add_journal_text(const std::string& text) = 0;
    // The body's journal already holds that text.
    virtual bool has_journal_text(const std::string& text) const = 0;

    // The capsule: centre, up, radius and total height.
    virtual glm::dvec3 taker_centre() const = 0;
    virtual glm::dvec3 taker_up() const = 0;
    // Where the body looks (its camera's forward): stones are laid behind it.
    virtual glm::dvec3 taker_forward() const = 0;
    virtual double taker_radius() const = 0;
    virtual double taker_height() const = 0;

    // A sphere at `centre` touches the capsule.
    bool touches(const glm::dvec3& centre, double radius) const;
};
