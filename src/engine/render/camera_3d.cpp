/*
 * Clears the flag on every camera in the tree's group, then sets this one's.
 */
#include "engine/render/camera_3d.h"

#include "engine/scene/scene_tree.h"

namespace engine {

void Camera3D::make_current() {
    if (tree())
        for (Node* n : tree()->get_nodes_in_group("_cameras"))
            if (auto* c = dynamic_cast<Camera3D*>(n)) c->_current = false;
    _current = true;
}

}  // namespace engine
