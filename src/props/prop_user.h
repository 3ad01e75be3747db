#pragma once
// What a prop needs of the player who acts on it (`by` of use and hit): the
// notices of its HUD, its bag, the container and crafting panels, and the
// station it touched. The hero implements it; bots and tests give their own.
// A prop acting with no player (a save being replayed, the house cat) passes
// null and shows nothing.
#include <string_view>

class PlacedProp;

class PropUser {
public:
    virtual ~PropUser() = default;

    // False without a HUD: the prop then skips its notices.
    virtual bool has_hud() const { return true; }
    virtual void notify(std::string_view text) = 0;
    // False when this user cannot take items (the prop drops them instead).
    virtual bool can_receive() const { return true; }
    virtual void give(int item, int count) = 0;
    // Opens or closes the container panel on this prop.
    virtual void toggle_pod_panel(PlacedProp& /*prop*/) {}
    // Remembers the station as touched by a hit and opens or closes the
    // crafting panel on it ("table", "furnace", "stove", "cutter").
    virtual void touch_station(std::string_view /*station*/) {}
    virtual bool crafting_open() const { return false; }
};
