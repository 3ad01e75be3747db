#include "props/props_part.h"

#include "world/world.h"

void PropsPart::start(World& world) {
    world.add_frame_step(FrameStep::LAMP_BUDGET, [this, &world](double delta) {
        if (world.tree()) _lamps.run_budget(*world.tree(), delta);
    });
}
