#pragma once
// The cutter test scene, which the game never loads: one cutter under a
// fixed camera on a 10 × 10 m floor, with a plain background, ambient light
// and one sun; powered, with one job of 2 silicon wafers with 95 s left of
// 120 and 3 wafers in its box. It stamps the cutter's grid time every frame
// so the cutter stays powered without a controller.
#include <memory>

#include "engine/scene/node.h"

std::unique_ptr<engine::Node> make_cutter_scene();
