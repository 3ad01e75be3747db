#pragma once
// The training ground of the tutorial, stamped into generated ground on face 4.
// Until its layout is drawn it is never built, every column answers OUT (no
// cell, no levelling), and terrain generation is correct with that.
#include "planet/ground_stamp.h"

class TutorialBase final : public GroundStamp {
public:
    static constexpr int FACE = 4;
    static constexpr int H = 9;
    static constexpr glm::ivec2 OUT = GroundStamp::OUT;

    // Lays out the ground for the zones done so far.
    void build(int zones_done);
    bool built() const { return _built; }

    int face() const override { return FACE; }
    int layers() const override { return H; }
    glm::ivec2 local_of(int face, int i, int j) const override;
    bool inside(int x, int z) const override;
    int height_at(int x, int z, int natural) const override;
    BlockId cell(int x, int z, int a) const override;

private:
    bool _built = false;
};
