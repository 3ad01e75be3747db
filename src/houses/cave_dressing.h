#pragma once
// The dressing of one chunk's dug tunnels: cobwebs in corners and along the
// tops of walls, stagnant puddles in deep dead ends, glowing mushrooms, pale
// tufts, moss on the walls and roots from shallow ceilings. Only cells that
// the chunk's edit journal holds as air, that are a game day old, below the
// surface and under a roof, are dressed: natural caves stay bare. Every
// choice comes from the cell's hashed numbers, so a rebuild looks the same.
//
// A pure function of its input (the chunk's data, its journal entries, the
// age journal, the terrain surface and a reader for cells across the border);
// the node that shows the result is CaveLife's.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"
#include "houses/cave_journal.h"
#include "planet/edit_journal.h"
#include "planet/chunk_key.h"

enum class CaveSurface { WEBS, LIT, GLOW, PUDDLES, COUNT };

struct CaveDressInput {
    ChunkKey key;
    const uint8_t* data = nullptr;               // the chunk's 32768 block ids
    const EditJournal::ChunkEdits* edits = nullptr;         // the chunk's journal entries, cell index -> block
    const CaveJournal::Cells* dug = nullptr;     // the planet's dig days (may be null)
    const CaveJournal::Cells* torn = nullptr;    // the planet's tear days (may be null)
    double now = 0.0;                            // the game day
    // Terrain surface layer of a unit direction; block id of any cell (the
    // World's reader: carried over seams, air outside 0..127).
    std::function<int(const glm::dvec3&)> surface_layer;
    std::function<int(int face, int i, int j, int y)> block;
};

struct CaveDressing {
    static constexpr double AGE_DAYS = 1.0;
    static constexpr int MAX_PUDDLES = 4;
    static constexpr int SWARMS = 2;

    glm::dvec3 origin{0.0};  // every vertex is relative to it: the chunk's centre column at the planet radius
    std::array<engine::SurfaceArrays, size_t(CaveSurface::COUNT)> surfaces;
    std::array<int, size_t(CaveSurface::COUNT)> features{};
    std::vector<GridCell> webs;
    std::vector<GridCell> puddles;
    std::vector<glm::dvec3> floors;         // beetle ground, planet space
    std::vector<glm::dvec3> puddle_points;  // in journal order; the first SWARMS get flies

    bool empty() const {
        for (int f : features)
            if (f > 0) return false;
        return true;
    }
};

// Nothing dressed (an empty result) without data or journal entries.
CaveDressing build_cave_dressing(const CaveDressInput& in);
// The same into `out`, replacing what it held but keeping the room of its
// arrays: a builder that dresses chunk after chunk into one record writes
// into memory it already has instead of fresh pages the system must fault
// in each time (hundreds of kilobytes for a dense chunk).
void build_cave_dressing(const CaveDressInput& in, CaveDressing& out);

// A block that stands for a wall, floor or roof: anything but air, water and leaves.
bool cave_solid(int block);
