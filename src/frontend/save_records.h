#pragma once
// World state records: each kind of object on the planet as a plain JSON
// record and back. Capture walks the World's children in their order; restore
// makes the objects again under the World. Every capture gives an empty list
// without a World and every restore does nothing without one. Restores read
// through JsonRead, so a damaged record takes its defaults key by key.
//
// Saplings come from the trees part's sapling list, hatched chickens and the
// picked-mushroom table from the creatures part; a World without the part
// writes them empty and restores nothing.
#include <map>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "planet/block_cell.h"

class World;
class EditJournal;

class SaveRecords {
public:
    // {"face", "i", "j", "y"}, or {} for the zero cell (none).
    static engine::Json cell_record(const BlockCell& cell);
    // The four integers (each 0 when missing), or nothing for {} or a non-object.
    static std::optional<BlockCell> read_cell(const engine::Json& v);

    static engine::Json capture_props(World* world);
    static engine::Json capture_pods(World* world);
    static engine::Json capture_potatoes(World* world);
    static engine::Json capture_saplings(World* world);
    static engine::Json capture_lamps(World* world);
    static engine::Json capture_corpses(World* world);
    static engine::Json capture_hatched(World* world);
    static engine::Json capture_mushrooms(World* world);

    static void restore_pods(World* world, const engine::Json& list);
    static void restore_props(World* world, const engine::Json& list);
    static void restore_potatoes(World* world, const engine::Json& list);
    static void restore_saplings(World* world, const engine::Json& list);
    static void restore_lamps(World* world, const engine::Json& list);
    static void restore_corpses(World* world, const engine::Json& list);
    static void restore_hatched(World* world, const engine::Json& list);
    static void restore_mushrooms(World* world, const engine::Json& table);

    // The objects of the planet in play, and rebuilding them.
    static engine::Json collect_planet(World* world);
    static void restore_planet(World* world, const engine::Json& record);

    // The journal as {planet name: [face, ci, cj, cell, block, ...]}; a
    // trailing incomplete group is ignored, a later group for a cell wins.
    static engine::Json pack_journal(const EditJournal& journal);
    static void unpack_journal(EditJournal& journal, const engine::Json& packed);

    // Item id text -> integer.
    static engine::Json pack_counts(const std::map<int, int>& counts);
    // Tools with a durability, 0 < uses left < durability.
    static std::map<int, int> unpack_wear(const engine::Json& raw);
    // Weapons, shots clamped to the cell size and kept above 0.
    static std::map<int, int> unpack_ammo(const engine::Json& raw);

    // Upright on the planet at pos: y along the local up, x east.
    static glm::dmat3 upright_basis(const glm::dvec3& pos);
    static engine::Json vec3_record(const glm::dvec3& v);
};
