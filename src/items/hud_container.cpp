/*
 * Resolves a node to its container by two runtime casts; a null node yields null.
 */
#include "items/hud_container.h"

#include "engine/scene/node.h"

HudContainer* hud_container_of(engine::Node* node) {
    if (auto* own = dynamic_cast<HudContainer*>(node)) return own;
    if (auto* owner = dynamic_cast<HudContainerOwner*>(node)) return &owner->hud_container();
    return nullptr;
}
