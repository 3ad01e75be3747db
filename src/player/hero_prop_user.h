#pragma once
// The hero as the player who acts on props: its HUD's notices, its bag, the
// container and crafting panels, and the bed: offline the short night (lying
// down, the veil, the snore, the night's rest and the save, the wake-up),
// online the sleep that lasts until the wake button. Bots and tests bring
// their own.
#include "props/bed_sleeper.h"
#include "props/prop_user.h"

class Player;

class HeroPropUser final : public PropUser, public BedSleeper {
public:
    explicit HeroPropUser(Player& hero) : _hero(hero) {}

    // PropUser
    bool has_hud() const override;
    void notify(std::string_view text) override;
    void give(int item, int count) override;
    bool can_receive() const override { return true; }  // the hero's bag takes items
    void toggle_pod_panel(PlacedProp& prop) override;
    void touch_station(std::string_view station) override;
    bool crafting_open() const override;
    glm::dvec3 user_position() const override;
    int bag_count(int item) const override;
    bool bag_take(int item, int count) override;
    void refresh_belt() override;

    // BedSleeper
    glm::dvec3 sleeper_up() const override;
    bool online_sleep() const override;
    void start_net_sleep(const glm::dvec3& bed) override;
    void lie_on_bed(const glm::dvec3& bed) override;
    void start_sleep_veil(double seconds) override;
    void snore(bool on) override;
    void offline_sleep_rest() override;
    void save_now() override;
    void wake_on_bed(const glm::dvec3& bed) override;

private:
    Player& _hero;
};
