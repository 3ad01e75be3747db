#pragma once
// What the sand worms and the Kvarra spears look like. A worm is a head of
// four jaws and seven ringed segments of sandy hide, raised along the body's
// curve as far as it is out of the ground; burrowed only a low sand mound
// shows where it travels. A spear is a brown shaft with a dark tip, laid
// along its flight. A cloud of sand dust rises while it digs through the
// dunes or is half out of them, and stays where it was raised. Presentation only.
#include <vector>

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
    struct Look {
        const SandWorm* worm;
        BoxFigure* figure;
        engine::CpuParticles3D* dust;
    };
    std::vector<Look> _looks;
    std::vector<BoxFigure*> _spears;
};
