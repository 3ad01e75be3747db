#pragma once
// PropTakeBack: the bot's own props left standing on a site it has given
// up ("takeback"). A player moving house takes his furniture along: each
// prop is walked to and struck apart with a tool in hand, and once the
// last is down the drops about them are gathered.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node_ref.h"
#include "world/item_ids.h"

class Bot;
class PlacedProp;

class PropTakeBack {
public:
    // `gather`: called at the end with where the props stood, to pick up
    // what came apart onto the ground (a bed falls as a drop).
    PropTakeBack(Bot& bot, std::function<void(const glm::dvec3&)> gather)
        : _b(bot), _gather(std::move(gather)) {}

    // Enters "takeback" for those of `props` the bot set down; false,
    // with nothing started, when none is or the bag holds no tool to
    // strike with (a bare-handed blow only opens a prop).
    bool start(const std::vector<PlacedProp*>& props);
    // One frame of "takeback".
    void step(double delta);

private:
    // The next prop still standing, nullptr when all are down or given up.
    PlacedProp* _current();
    ItemId _tool() const;
    void _next_prop();

    Bot& _b;
    std::function<void(const glm::dvec3&)> _gather;
    std::vector<engine::NodeRef> _props;
    glm::dvec3 _where{0.0};
    double _t = 0.0;
    int _walks = 0;
};
