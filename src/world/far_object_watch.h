#pragma once
// FarObjectWatch: keeps the objects of the planet hidden until their chunk
// has a mesh (so nothing floats over a hole while the ground streams in), and
// hides placed props beyond the view distance. It looks at a few objects a
// frame and reaches every one about once every FAR_PASS seconds.
//
// Which kinds are watched, and which are decor (stashed with their chunk
// instead, see DecorStash), is decided by the object's kind name.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "world/far_object_host.h"

class FarObjectWatch {
public:
    static constexpr int FAR_BATCH = 40;
    static constexpr double FAR_PASS = 0.3;
    static constexpr double PROP_HYSTERESIS = 4.0;

    enum class Kind { OTHER, WATCHED, DECOR };
    static constexpr std::string_view HIDE_UNTIL_CHUNK[] = {
        "Apple",      "Mushroom",   "BeachStone", "DropItem",    "PlacedProp", "Corpse", "PotatoPlant",
        "LogNote",    "Sapling",    "Chicken",    "Zombie",      "Alien",      "Turret", "Pod",
        "CrashedPod", "FallingPod", "PlacedLamp", "Watcher",     "Observatory", "Ruins", "ChestInteractable",
        "Robot",      "FallenRobot", "GlowMushroom", "Flytrap",  "Wolf",
    };
    static constexpr std::string_view DECOR_SCRIPTS[] = {"Apple", "Mushroom", "BeachStone", "GlowMushroom", "Flytrap"};

    // Decor wins over watching; a kind in neither list is left alone.
    static Kind classify_uncached(std::string_view kind);
    // The same, computed once per kind.
    Kind classify(std::string_view kind);

    // Metres beyond which placed props are hidden.
    static double prop_view_dist(int render_distance, bool mobile);

    // Starts watching; false when already watched. `is_prop`: also hidden by
    // distance.
    bool add(engine::Node* node, bool is_prop);
    // Stops watching (its list entry goes on its next visit).
    void remove(engine::Node* node) { _set.erase(node); }
    bool watched(const engine::Node* node) const { return _set.count(node) != 0; }
    size_t list_size() const { return _list.size(); }
    size_t watched_count() const { return _set.size(); }

    // One frame: looks at ceil(n * delta / FAR_PASS) entries (1..min(40, n)).
    void update(double delta_seconds, const glm::dvec3& eye, double view_dist, FarObjectHost& host);

private:
    struct Entry {
        engine::Node* node;
        engine::AliveToken alive;
        bool is_prop;
    };
    std::vector<Entry> _list;
    std::unordered_set<const engine::Node*> _set;
    size_t _cursor = 0;
    std::unordered_map<std::string, Kind> _kind_cache;
};
