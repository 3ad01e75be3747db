#pragma once
// The tests' link of other players' figures: online, nowhere guarded, and
// every shot and blow asked of the server kept as (target peer, damage).
#include <utility>
#include <vector>

#include "net/avatar_link.h"

struct FakeAvatarLink final : AvatarLink {
    std::vector<std::pair<int, double>> shots, blows;
    bool avatar_online() const override { return true; }
    bool avatar_guarded(const glm::dvec3&) const override { return false; }
    void ask_pvp_shot(int target, double dmg) override { shots.push_back({target, dmg}); }
    void ask_pvp(int target, double dmg) override { blows.push_back({target, dmg}); }
};
