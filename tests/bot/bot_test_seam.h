/*
 * Hands out references to a Bot's fields and passes calls straight on to its methods, keeping no
 * state of its own. A test usually writes the fields that describe a situation, calls one step,
 * then reads the outcome through the same references or from the step's result. Nothing here
 * checks a value, restores a field afterwards or runs a second method to keep related fields in
 * step, so a test has to leave the bot consistent itself. The bot is passed to each call that
 * needs one, so several bots can be driven side by side.
 */
#pragma once
// The bot tests' one door into a bot's own state: a sandbox sets up a
// situation (a wreck seen, a ride under way, a mode) or runs one rung of the
// ladder by itself, which the running game never asks of a bot from outside.
#include <utility>

#include "bot/bot.h"

// Every member is static, so no object is needed. Where Bot keeps a member private, access rests
// on a friend declaration naming this struct, and renaming it or moving it into a namespace would
// cut that tie. The accessors take the field's name without its leading underscore;
// guard_zones_cache, which reaches _guard_zones, is the exception.
struct BotTestSeam {
    // These accessors return auto& so that the caller gets the field itself. With decltype(auto),
    // a plain "return b._board_rec;" would take the field's declared type and return a copy, and a
    // test's writes would be lost. The caller must keep the reference too: "auto& r =
    // board_rec(b)" aliases the field, while "auto r = board_rec(b)" copies it. A kept reference
    // must not outlive the bot.
    static auto& board_rec(Bot& b) { return b._board_rec; }
    static auto& camp_bad(Bot& b) { return b._camp_bad; }
    static auto& chest_job(Bot& b) { return b._chest_job; }
    static auto& corpse_pending(Bot& b) { return b._corpse_pending; }
    static auto& corpse_pos(Bot& b) { return b._corpse_pos; }
    static auto& corpse_skip(Bot& b) { return b._corpse_skip; }
    static auto& crack_fail(Bot& b) { return b._crack_fail; }
    static auto& crate(Bot& b) { return b._crate; }
    static auto& crate_skip(Bot& b) { return b._crate_skip; }
    static auto& dead(Bot& b) { return b._dead; }
    static auto& death_list(Bot& b) { return b._death_list; }
    static auto& dest(Bot& b) { return b._dest; }
    static auto& foe(Bot& b) { return b._foe; }
    static auto& food_mob(Bot& b) { return b._food_mob; }
    static auto& food_node(Bot& b) { return b._food_node; }
    static auto& food_trip(Bot& b) { return b._food_trip; }
    static auto& food_seen(Bot& b) { return b._food_seen; }
    static auto& forage_cd(Bot& b) { return b._forage_cd; }
    static auto& garden_next(Bot& b) { return b._garden_next; }
    static auto& greet_peer(Bot& b) { return b._greet_peer; }
    // The zones and _guard_zones_t are separate fields with separate accessors. Writing one leaves
    // the other as it was, so a test that plants zones must decide what the second should hold as
    // well.
    static auto& guard_zones_cache(Bot& b) { return b._guard_zones; }
    static auto& guard_zones_t(Bot& b) { return b._guard_zones_t; }
    static auto& gun_nick(Bot& b) { return b._gun_nick; }
    static auto& gun_reason(Bot& b) { return b._gun_reason; }
    static auto& gun_shots(Bot& b) { return b._gun_shots; }
    static auto& gun_sub(Bot& b) { return b._gun_sub; }
    static auto& hot_cache(Bot& b) { return b._hot_cache; }
    static auto& hot_t(Bot& b) { return b._hot_t; }
    static auto& hurt_why(Bot& b) { return b._hurt_why; }
    static auto& loot_scan_t(Bot& b) { return b._loot_scan_t; }
    // Assigning through this reference changes the field and runs no bot code. Use set_mode when
    // the test needs whatever _set_mode does.
    static auto& mode(Bot& b) { return b._mode; }
    static auto& pad_job(Bot& b) { return b._pad_job; }
    static auto& pager_next(Bot& b) { return b._pager_next; }
    static auto& path(Bot& b) { return b._path; }
    static auto& patrol_k(Bot& b) { return b._patrol_k; }
    static auto& pod_check(Bot& b) { return b._pod_check; }
    static auto& pod_out(Bot& b) { return b._pod_out; }
    static auto& pod_pos(Bot& b) { return b._pod_pos; }
    static auto& pod_target(Bot& b) { return b._pod_target; }
    static auto& raid_out(Bot& b) { return b._raid_out; }
    static auto& raid_tries(Bot& b) { return b._raid_tries; }
    static auto& rev_hit_t(Bot& b) { return b._rev_hit_t; }
    static auto& rev_nick(Bot& b) { return b._rev_nick; }
    static auto& rev_peer(Bot& b) { return b._rev_peer; }
    static auto& rev_until(Bot& b) { return b._rev_until; }
    static auto& ride(Bot& b) { return b._ride; }
    static auto& rocket_next(Bot& b) { return b._rocket_next; }
    static auto& rocket_ready(Bot& b) { return b._rocket_ready; }
    static auto& scav_next(Bot& b) { return b._scav_next; }
    static auto& shelters(Bot& b) { return b._shelters; }
    static auto& starve_next(Bot& b) { return b._starve_next; }
    static auto& state_t(Bot& b) { return b._state_t; }
    static auto& stjob(Bot& b) { return b._stjob; }
    static auto& trip(Bot& b) { return b._trip; }
    static auto& wants(Bot& b) { return b._wants; }
    static auto& woke_t(Bot& b) { return b._woke_t; }
    static auto& work(Bot& b) { return b._work; }
    static auto& wreck(Bot& b) { return b._wreck; }
    // The bot is const here but the trace comes back writable, so a test holding a const Bot& can
    // still alter it.
    static BotFrameTrace& trace(const Bot& b) { return b.trace(); }
    // The answer is a plain bool taken at the moment of the call; ask again after the bot has been
    // stepped.
    static bool is_sleeping(const Bot& b) { return b.is_sleeping(); }
    // Gives a read-only reference, not a snapshot. To compare the way before and after a step,
    // copy the vector first. A test that wants to write a path uses path(b), which reaches _path
    // directly.
    static const std::vector<glm::dvec3>& walk_path(const Bot& b) { return b.walk_path(); }
    // Needs no bot, since Bot::colony_index is itself static and works from the system alone.
    static int colony_index(const SolarSystem& sys) { return Bot::colony_index(sys); }
    static int wiggles(const Bot& b) { return b.wiggles(); }
    static bool pad_ramp_ok(const Bot& b, const GridCell& site) { return b.pad_ramp_ok(site); }
    static bool furnace_takes_ore(const Bot& b) { return b._furnace_takes_ore(); }

    // The wrappers below share one shape. The pack takes whatever arguments the test gives, so a
    // change in a method's parameters needs no edit here. decltype(auto) returns just what the
    // method returns: a reference stays a reference, a value stays a value, and void works too,
    // which auto& would refuse. The method's name is looked up when this header is compiled, so
    // removing or renaming one in Bot breaks every test that includes it, even those that never
    // call the wrapper.
    template <class... A>
    static decltype(auto) best_food(Bot& b, A&&... a) {
        // std::forward keeps each argument's kind. A named variable arrives as an lvalue, so a
        // method with an out-parameter writes into the test's own variable; a temporary arrives as
        // an rvalue and may be moved from.
        return b._best_food(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) camp_cell(Bot& b, A&&... a) {
        return b._camp_cell(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) charge_step(Bot& b, A&&... a) {
        return b._charge_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) chest_open(Bot& b, A&&... a) {
        return b._chest_open(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) deposit_step(Bot& b, A&&... a) {
        return b._deposit_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) dry_goal(Bot& b, A&&... a) {
        return b._dry_goal(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) find_food(Bot& b, A&&... a) {
        return b._find_food(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) food_keep(Bot& b, A&&... a) {
        return b._food_keep(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) food_points(Bot& b, A&&... a) {
        return b._food_points(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) food_at_hand_step(Bot& b, A&&... a) {
        return b._food_at_hand_step(std::forward<A>(a)...);
    }
    // The forage's clock as the forage of a food lying about reads it.
    static double forage_clock(Bot& b, engine::Node* food) { return b._forage_clock(food, BotFoe()); }
    template <class... A>
    static decltype(auto) forage_step(Bot& b, A&&... a) {
        return b._forage_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) foreign_chest(Bot& b, A&&... a) {
        return b._foreign_chest(std::forward<A>(a)...);
    }
    // Spelled out rather than templated, so the point may be given in braces: from_ship(b, ship,
    // {0, 1, 0}) builds the dvec3. A forwarding wrapper can't deduce a type from a braced list.
    static glm::dvec3 from_ship(Bot& b, const Ship& ship, const glm::dvec3& local) {
        return b._from_ship(ship, local);
    }
    template <class... A>
    static decltype(auto) garden_beds(Bot& b, A&&... a) {
        return b._garden_beds(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) guard_near(Bot& b, A&&... a) {
        return b._guard_near(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) gun_ready(Bot& b, A&&... a) {
        return b._gun_ready(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) hide_step(Bot& b, A&&... a) {
        return b._hide_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) in_flight(Bot& b, A&&... a) {
        return b._in_flight(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) inside_home(Bot& b, A&&... a) {
        return b._inside_home(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) loot_step(Bot& b, A&&... a) {
        return b._loot_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) my_bed(Bot& b, A&&... a) {
        return b._my_bed(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) my_plant(Bot& b, A&&... a) {
        return b._my_plant(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) my_ship(Bot& b, A&&... a) {
        return b._my_ship(std::forward<A>(a)...);
    }
    // Where a method takes a pointer, pass nullptr and not 0 through a wrapper like this: 0 is
    // deduced as an int, which no longer converts to a pointer.
    template <class... A>
    static decltype(auto) nearest_crate(Bot& b, A&&... a) {
        return b._nearest_crate(std::forward<A>(a)...);
    }
    // With the bot alone the pack is empty and the call becomes b._night(). Default arguments
    // declared in Bot still apply, because they are filled in at that inner call.
    template <class... A>
    static decltype(auto) night(Bot& b, A&&... a) {
        return b._night(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) pad_cell(Bot& b, A&&... a) {
        return b._pad_cell(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) pager_step(Bot& b, A&&... a) {
        return b._pager_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) pick_goal(Bot& b, A&&... a) {
        return b._pick_goal(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) plant_spot(Bot& b, A&&... a) {
        return b._plant_spot(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) pod_daily(Bot& b, A&&... a) {
        return b._pod_daily(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) pod_notice(Bot& b, A&&... a) {
        return b._pod_notice(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) pod_tick(Bot& b, A&&... a) {
        return b._pod_tick(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) rad_dose(Bot& b, A&&... a) {
        return b._rad_dose(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) ripe_potato(Bot& b, A&&... a) {
        return b._ripe_potato(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) rocket_step(Bot& b, A&&... a) {
        return b._rocket_step(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) role_step(Bot& b, A&&... a) {
        return b._role_step(std::forward<A>(a)...);
    }
    // Goes through the bot's own method, unlike an assignment to mode(b).
    template <class... A>
    static decltype(auto) set_mode(Bot& b, A&&... a) {
        return b._set_mode(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) start_shelter_survey(Bot& b, A&&... a) {
        return b._start_shelter_survey(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) stump_spot(Bot& b, A&&... a) {
        return b._stump_spot(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) take_food_from_chests(Bot& b, A&&... a) {
        return b._take_food_from_chests(std::forward<A>(a)...);
    }
    // Unlike from_ship this one deduces its arguments, so a point must be written as glm::dvec3(0,
    // 1, 0), not as a bare {0, 1, 0}.
    template <class... A>
    static decltype(auto) to_ship(Bot& b, A&&... a) {
        return b._to_ship(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) walkway_plan(Bot& b, A&&... a) {
        return b._walkway_plan(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) wreck_near(Bot& b, A&&... a) {
        return b._wreck_near(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) wreck_skipped(Bot& b, A&&... a) {
        return b._wreck_skipped(std::forward<A>(a)...);
    }
    // Runs this step alone. Whatever it expects earlier code to have set, the test must put in
    // place first, for example through wreck(b).
    template <class... A>
    static decltype(auto) wreck_step(Bot& b, A&&... a) {
        return b._wreck_step(std::forward<A>(a)...);
    }
};
