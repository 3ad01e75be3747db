#pragma once
// SiteWood: whether a home site has wood at hand, judged from the trunks
// that the bot's looks for trees have seen, and which wood to walk to when
// it has none. Every house needs wood for its tools, planks and props, and
// a home chosen 100 m and more from the nearest wood pays that walk twice
// for each tree felled through the whole build.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class SiteWood {
public:
    // A site is by a wood when TREES trunks stand within NEAR metres of its centre.
    static constexpr double NEAR = 40.0;
    static constexpr int TREES = 3;
    // A wood worth walking to: a trunk with TREES trunks (itself counted)
    // within CLUMP metres; a pass standing there takes sites whose centres
    // lie within a survey's radius of it, so the clump stays within NEAR.
    static constexpr double CLUMP = 14.0;
    // A log house's walls take far more than a clump: the site it wants has
    // a tree within NEAR for each LOGS_PER_TREE logs of its plan, up to
    // RICH. Built by three trunks, a house felled its wood in a quarter of
    // an hour and walked 120 to 220 m for each of the trees left.
    static constexpr int LOGS_PER_TREE = 4;
    static constexpr int RICH = 24;
    // A tree felled out beyond the house's ground is followed by the next
    // one within TRIP_NEXT metres of the bot while the bag holds fewer logs
    // than the house lacks, up to TRIP_LOAD: a log house took a walk home
    // and out again for each tree's four to six logs, and those walks were
    // a third of its waking hour.
    static constexpr int TRIP_LOAD = 32;
    static constexpr double TRIP_NEXT = 20.0;
    // Past TRIP_LOAD_OUT metres from home the load grows with the way, to
    // TRIP_LOAD_MAX at twice that: a wood 120 m and more out cost a minute's
    // walk home and back for each load, and a load was three to four
    // minutes of felling.
    static constexpr double TRIP_LOAD_OUT = 60.0;
    static constexpr int TRIP_LOAD_MAX = 64;
    // The step to that next tree grows with the way home, to TRIP_SHARE of
    // it and at most TRIP_NEXT_MAX: out 60 to 170 m, a wood's trees stood 20
    // to 35 m apart, and each was felled alone at the cost of the whole way
    // home and back out.
    static constexpr double TRIP_SHARE = 0.4;
    static constexpr double TRIP_NEXT_MAX = 36.0;

    static bool by_wood(const std::vector<glm::dvec3>& trunks, const glm::dvec3& centre);
    // The trunks within NEAR of `centre`.
    static int trunks_near(const std::vector<glm::dvec3>& trunks, const glm::dvec3& centre);
    // The trunks a site wants within NEAR for a plan of `logs` log blocks:
    // at least TREES, at most RICH.
    static int trees_wanted(int logs);
    // The logs a trip `out` metres from home carries back.
    static int trip_load(double out);
    // A trip `out` metres from home carrying `carried` logs for a house
    // lacking `lacking` fells one more tree.
    static bool trip_wants_more(int lacking, int carried, double out);
    // How far from the bot the trip's next tree may stand, `out` metres from home.
    static double trip_next(double out);
    // The trunk of the wood nearest `me` that `usable` takes; none when no
    // such wood is known. A wood is `trees` trunks (itself counted) within
    // `r` metres of that trunk.
    static std::optional<glm::dvec3> nearest_wood(const std::vector<glm::dvec3>& trunks, const glm::dvec3& me,
                                                  const std::function<bool(const glm::dvec3&)>& usable,
                                                  int trees = TREES, double r = CLUMP);

private:
    static int _within(const std::vector<glm::dvec3>& trunks, const glm::dvec3& at, double r);
};
