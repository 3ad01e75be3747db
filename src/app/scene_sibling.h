#pragma once
// A node beside the World in its game scene (the hero, the HUD, the solar
// system), by name and kind; none when the World stands alone.
#include "engine/scene/node.h"
#include "world/world.h"

template <class T>
T* scene_sibling(const World& w, const char* name) {
    engine::Node* scene = w.parent();
    return scene ? dynamic_cast<T*>(scene->find_child(name)) : nullptr;
}
