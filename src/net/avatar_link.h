#pragma once
// What a remote player's figure needs of the online layer: whether a game is
// online, the landing point's guard square (figures there are not solid),
// and the two damage requests its hit body sends. The Net node implements
// it; tests give a recording fake.
#include <glm/vec3.hpp>

class AvatarLink {
public:
    virtual ~AvatarLink() = default;
    virtual bool avatar_online() const = 0;
    virtual bool avatar_guarded(const glm::dvec3& pos) const = 0;
    // ask_pvp_shot(target, dmg) and ask_pvp(target, dmg) to the server.
    virtual void ask_pvp_shot(int target, double dmg) = 0;
    virtual void ask_pvp(int target, double dmg) = 0;
};
