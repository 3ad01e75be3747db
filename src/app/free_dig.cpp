/*
 * Turns a dig request into one block edit: a ray of at most REACH from the camera's followed
 * position picks the block, which becomes air.
 */
#include "app/free_dig.h"

#include "planet/block_access.h"
#include "planet/vox.h"
#include "world/free_camera.h"
#include "world/world.h"

bool FreeDig::dig_under_crosshair(World& world, const FreeCamera& camera) {
    const std::optional<RayHit> hit = world.raycast(camera.followed_position(), camera.forward(), REACH);
    if (!hit) return false;
    return world.player_set_block(hit->block.face, hit->block.i, hit->block.j, hit->block.y, Vox::AIR);
}
