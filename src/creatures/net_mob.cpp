/*
 * Derives a mob's head data from its pose and collision capsule, with the mob kind deciding
 * whether the head is sought in front or on top.
 */
#include "creatures/net_mob.h"

#include <algorithm>
#include <iterator>

#include "creatures/mob_body.h"
#include "creatures/mob_ids.h"

namespace {

constexpr int FOUR_LEGGED[] = {MOB_CHICKEN, MOB_WOLF, MOB_GUARD_SPIDER};

}  // namespace

bool NetMob::four_legged() const {
    return std::find(std::begin(FOUR_LEGGED), std::end(FOUR_LEGGED), mob_kind()) != std::end(FOUR_LEGGED);
}

std::optional<HeadShape> NetMob::head_shape() const {
    const MobBody* body = mob_body();
    const std::optional<MobBody::Capsule> cap = body ? body->capsule() : std::nullopt;
    // Without a body or a capsule there is no head shape, so callers must handle an empty result.
    if (!cap) return std::nullopt;
    HeadShape s;
    s.kind = HeadShape::Kind::CAPSULE;
    s.body_position = mob_position();
    s.centre = cap->centre;
    s.axis_y = cap->axis;
    s.height = cap->height;
    // A mob's basis is (forward x up, up, -forward): its z axis points back.
    s.body_z = -mob_forward();
    s.facing = mob_forward();
    s.four_legged = four_legged();
    return s;
}
