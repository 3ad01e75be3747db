#pragma once
// What the sand worms and the Kvarra spears look like. A worm is a head of
// four jaws and seven ringed segments of sandy hide, raised along the body's
// curve as far as it is out of the ground; burrowed only a low sand mound
// shows where it travels. The body is the worm's model when its file is
// there (parts found by name), else a figure of boxes of the same parts. A spear is a brown shaft with a dark tip, laid
// along its flight. A cloud of sand dust rises while it digs through the
// dunes or is half out of them, and stays where it was raised. Presentation only.
#include <utility>
#include <vector>

#include <glm/mat3x3.hpp>

#include "creatures/kvarra_spear.h"
#include "engine/render/node_3d.h"

class BoxFigure;
class SandWorm;
namespace engine {
class CpuParticles3D;
}

class SandWormLooks {
public:
    void sync(engine::Node3D& holder, const std::vector<SandWorm*>& worms);
    void sync_spears(engine::Node3D& holder, const std::vector<KvarraSpear>& spears);
    size_t count() const { return _looks.size(); }

private:
    // The worm's model, when its file loads: the placed frame and the parts
    // found by name (head first, then the segments found, in order), the
    // jaws with their rest turns.
    struct Model {
        engine::Node3D* frame = nullptr;
        std::vector<engine::Node3D*> parts;
        std::vector<std::pair<engine::Node3D*, glm::mat3>> jaws;
        BoxFigure* mound = nullptr;
    };
    struct Look {
        const SandWorm* worm;
        engine::Node3D* node;  // what the holder owns: the model's frame or the box figure
        BoxFigure* figure;     // the built-in body when there is no model
        Model model;
        engine::CpuParticles3D* dust;
    };
    static Look _build(engine::Node3D& holder, const SandWorm& w);
    std::vector<Look> _looks;
    std::vector<BoxFigure*> _spears;
};
