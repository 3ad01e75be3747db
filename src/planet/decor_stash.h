#pragma once
// DecorStash: small objects that dress a chunk (apples, mushrooms, beach
// stones, glow mushrooms, flytraps) do not outlive it as nodes. When the chunk
// unloads they are saved as small rows and freed; when it is meshed again the
// rows become objects at the same places.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "planet/chunk_key.h"

// One saved decor object: its kind (class), world transform and `kind` field.
struct DecorRow {
    std::string kind;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    std::optional<int> kind_value;
};

// Turns decor objects into rows and back; the World implements it.
class DecorHost {
public:
    virtual ~DecorHost() = default;
    // The row of an object that should come back, or nothing when it was
    // picked, died or is already being freed.
    virtual std::optional<DecorRow> save_row(engine::Node& node) = 0;
    virtual void free_decor(engine::Node& node) = 0;
    // Makes the object of a row and adds it (it registers itself again).
    virtual void restore_row(const DecorRow& row) = 0;
};

class DecorStash {
public:
    // The chunk a decor object belongs to: that of the block 0.3 m below it,
    // carried over seams.
    static ChunkKey chunk_of(const glm::dvec3& pos);

    void add(const ChunkKey& key, engine::Node* node);
    // The chunk unloads: its live decor becomes rows, and the objects go.
    void stash(const ChunkKey& key, DecorHost& host);
    // The chunk was meshed: its rows become objects again.
    void restore(const ChunkKey& key, DecorHost& host);
    void clear();

    size_t registered(const ChunkKey& key) const;
    size_t saved(const ChunkKey& key) const;

private:
    struct Entry {
        engine::Node* node;
        engine::AliveToken alive;
    };
    std::unordered_map<ChunkKey, std::vector<Entry>> _by_chunk;
    std::unordered_map<ChunkKey, std::vector<DecorRow>> _saved;
};
