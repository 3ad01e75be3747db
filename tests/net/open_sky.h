#pragma once
// A planet of air for the server's sight lines: tests whose players stand
// in a world of the test's own making (flat ground, a fake World) give the
// server this instead of the seed's terrain, which has rock where they stand.
#include "net/block_view.h"
#include "planet/vox.h"

struct OpenSky final : BlockView {
    uint8_t block(int, const GridCell&) override { return uint8_t(Vox::AIR); }
};
