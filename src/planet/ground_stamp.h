#pragma once
// A layout stamped into the generated ground of one face: the spawn town and
// the training ground. Terrain generation levels the columns of its area to
// the layout's ground and writes the layout's cells above it.
//
// Implementations are prepared on the main thread before generation starts and
// only read afterwards, from any number of worker threads at once.
#include <glm/vec2.hpp>

#include "planet/vox.h"

class GroundStamp {
public:
    // The local coordinates of a column outside the area.
    static constexpr glm::ivec2 OUT{1048576, 0};

    virtual ~GroundStamp() = default;

    virtual int face() const = 0;
    // Layers of the layout counted from its ground layer up.
    virtual int layers() const = 0;
    // Local (x, z) of a column, or OUT outside the area (blend margin included).
    virtual glm::ivec2 local_of(int face, int i, int j) const = 0;
    // Whether local (x, z) lies on the layout itself (not its margin).
    virtual bool inside(int x, int z) const = 0;
    // The ground layer of a column of the area whose natural height is natural.
    virtual int height_at(int x, int z, int natural) const = 0;
    // The layout's block at layer offset a over the ground (air included), or
    // -1 to keep the generated block.
    virtual BlockId cell(int x, int z, int a) const = 0;
};
