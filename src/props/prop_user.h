#pragma once
// What a prop needs of the player who acts on it (`by` of use and hit): the
// notices of its HUD, its bag, the container and crafting panels, and the
// station it touched. The hero implements it; bots and tests give their own.
// A prop acting with no player (a save being replayed, the house cat) passes
// null and shows nothing.
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

class PlacedProp;

class PropUser {
public:
    virtual ~PropUser() = default;

    // False without a HUD: the prop then skips its notices.
    virtual bool has_hud() const = 0;
    virtual void notify(std::string_view text) = 0;
    // False when this user cannot take items (the prop drops them instead).
    virtual bool can_receive() const = 0;
    virtual void give(int item, int count) = 0;
    // Opens or closes the container panel on this prop.
    virtual void toggle_pod_panel(PlacedProp& prop) = 0;
    // Remembers the station as touched by a hit and opens or closes the
    // crafting panel on it ("table", "furnace", "stove", "cutter").
    virtual void touch_station(std::string_view station) = 0;
    virtual bool crafting_open() const = 0;
    // Where the player stands, and what its bag holds of an item; taking
    // returns false, with nothing taken, when the bag holds fewer.
    virtual glm::dvec3 user_position() const = 0;
    virtual int bag_count(int item) const = 0;
    virtual bool bag_take(int item, int count) = 0;
    virtual void refresh_belt() = 0;

    // Expires when this user is gone, for machinery that remembers a user.
    std::weak_ptr<const bool> alive_token() const { return _alive; }

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
