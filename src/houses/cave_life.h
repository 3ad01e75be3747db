#pragma once
// Cave life: the tunnels that players dig come alive. It keeps, per world and
// per planet, the game day on which each cell two layers and more below the
// surface was dug and on which a web was torn (the cave age journal, in
// cave_age.json of the user folder, shared by every world on the device); it
// dresses the aged tunnels of the chunks near the hero with webs, puddles,
// mushrooms, tufts, moss and roots (cave_dressing.h), lets beetles run over
// their floors (cave_bugs.h), makes webs and puddles touch the hero, and runs
// the deep-cave ambience and the scare (cave_dread.h).
//
// The World feeds it (chunk meshed or unloaded, a cell dug, the planet left)
// through the houses part. Nothing of it is sent over the network: each peer
// dresses its own view of the shared blocks.
#include <atomic>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/node_3d.h"
#include "houses/cave_bugs.h"
#include "houses/cave_dread.h"
#include "houses/cave_dressing.h"
#include "houses/cave_journal.h"
#include "houses/cave_world.h"
#include "planet/block_cell.h"
#include "planet/chunk_key.h"

class CaveHero;
class Sfx;
class World;

namespace engine {
class AudioDevice;
class AudioPlayer;
class CanvasItem;
class CanvasLayer;
class Material;
class Mesh;
class MeshInstance3D;
class PcmStream;
class WorkerPool;
}  // namespace engine

// What the running game hands cave life (install_world_parts sets each).
struct CaveServices {
    CaveWorld* links = nullptr;                // the game's side; none: no hero, day 0, no age file
    std::filesystem::path file;                // empty: cave_age.json in the user folder
    Sfx* sfx = nullptr;                        // silent without it
    engine::AudioDevice* audio = nullptr;
};

class CaveLife final : public engine::Node3D, private CaveDreadHost {
public:
    static constexpr size_t MAX_DUG = CaveJournal::MAX_DUG;
    static constexpr double AGE_DAYS = CaveDressing::AGE_DAYS;
    static constexpr int NEAR_CHUNKS = 3;
    static constexpr double SAVE_EVERY = 30.0;
    static constexpr double RECHECK_FIRST = 20.0, RECHECK_EVERY = 45.0;
    static constexpr double CHECK_EVERY = 0.2;
    static constexpr double WEB_SLOW = 0.6, PUDDLE_SLOW = 0.3, PUDDLE_SICK_AFTER = 1.2, PUDDLE_SICK = 3.0;
    static constexpr double BUZZ_NEAR = 10.0;
    static constexpr int SOUND_POOL = 4;
    static constexpr const char* CREATURE_MODEL = "models/Whisperer/whisperer.glb";
    static constexpr const char* TEXT_STINK = "Фу! Стоячая вода воняет так, что мутит";

    CaveLife();
    ~CaveLife() override;

    World* world = nullptr;  // set before the node is added; null: the node does nothing
    CaveServices services;

    // The World's calls.
    void note_dug(int face, int i, int j, int y);
    void chunk_meshed(const ChunkKey& key);
    void chunk_unloaded(const ChunkKey& key);
    void clear_all();

    // The journal in memory, the file's world key, the queue.
    const CaveJournal& journal() const { return _journal; }
    const std::string& world_key() const { return _world_key; }
    size_t queued_count() const { return _queue.size(); }
    size_t dug_count() const { return _journal.dug_count(_planet()); }
    bool file_dirty() const { return _file_dirty; }
    // Writes now if dirty (waiting for a write in flight first).
    void flush();

    // What shows now.
    bool dressed(const ChunkKey& key) const { return _built.count(key) > 0; }
    engine::Node3D* dressing_node(const ChunkKey& key) const;
    const std::unordered_map<GridCell, ChunkKey>& webs() const { return _webs; }
    const std::unordered_map<GridCell, ChunkKey>& puddles() const { return _puddles; }
    const std::vector<CaveBug>& bugs() const { return _bugs; }
    const CaveDread& dread() const { return _dread; }
    engine::Node3D* creature() const { return _creature; }
    double flash_alpha() const;

    // Dresses one chunk now (the frame loop does one queued chunk a frame).
    void build_chunk(const ChunkKey& key);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    double _now() const;
    const std::string& _planet() const;
    bool _near_player(const ChunkKey& key) const;

    struct Buzz {
        glm::dvec3 at{0.0};
        std::unique_ptr<engine::AudioPlayer> player;
    };
    struct Dressed {
        engine::Node3D* node = nullptr;
        std::vector<Buzz> buzz;
    };

    void _drop_chunk(const ChunkKey& key);
    void _recheck();
    void _save_tick(double delta);
    void _start_save();
    void _save_done(bool ok);
    void _check_player(CaveHero& hero);
    void _update_bugs(double delta, CaveHero& hero);
    void _spawn_bugs(const ChunkKey& key, std::vector<glm::dvec3> floors);
    void _add_swarm(Dressed& d, const glm::dvec3& at);
    void _make_materials();
    CaveHero* _hero() const;

    // CaveDreadHost.
    int surface_layer(const glm::dvec3& dir) override;
    int block(int face, int i, int j, int y) const override;
    int block_at(const glm::dvec3& pos) const override;
    std::optional<glm::dvec3> ray_free_point(const glm::dvec3& from, const glm::dvec3& dir,
                                             double max_dist) const override;
    void prewarm_sounds() override;
    void play_cave(std::string_view kind, const glm::dvec3& at, double db) override;
    void play_screech(int variant) override;
    void show_creature(const glm::dvec3& at, const glm::dmat3& basis) override;
    void hide_creature() override;
    std::optional<glm::dvec3> creature_position() const override;
    void set_flash(double alpha) override;
    void _play_at(const std::shared_ptr<const engine::PcmStream>& stream, const glm::dvec3& at, double db);

    CaveJournal _journal;
    bool _file_dirty = false;
    double _save_t = SAVE_EVERY;
    std::string _world_key;
    std::filesystem::path _file;
    bool _write_failed_logged = false;
    std::unique_ptr<engine::WorkerPool> _save_pool;
    int64_t _save_task = 0;
    std::shared_ptr<std::atomic<int>> _save_result;  // -1 running, 0 failed, 1 written

    std::unordered_map<ChunkKey, Dressed> _built;
    // The record every chunk is dressed into; its arrays keep their room from
    // chunk to chunk, and each mesh takes an exact-size copy of its surface.
    CaveDressing _dress;
    std::deque<ChunkKey> _queue;
    std::unordered_set<ChunkKey> _queued;
    double _recheck_t = RECHECK_FIRST;
    std::unordered_map<GridCell, ChunkKey> _webs;
    std::unordered_map<GridCell, ChunkKey> _puddles;
    std::vector<CaveBug> _bugs;
    std::vector<engine::MeshInstance3D*> _bug_nodes;  // one per beetle, in _bugs' order
    std::shared_ptr<engine::Mesh> _bug_mesh;

    double _check_t = 0.0;
    double _in_puddle = 0.0;
    bool _stink_said = false;

    std::vector<std::unique_ptr<engine::AudioPlayer>> _amb_players;
    std::vector<std::unique_ptr<engine::AudioPlayer>> _screeches;
    std::unique_ptr<engine::WorkerPool> _sound_pool;
    bool _prewarm_started = false;

    std::array<std::shared_ptr<engine::Material>, size_t(CaveSurface::COUNT)> _materials;
    std::shared_ptr<engine::Mesh> _fly_quad;

    CaveDread _dread;
    engine::Node3D* _creature = nullptr;
    engine::CanvasLayer* _overlay = nullptr;
    engine::CanvasItem* _flash = nullptr;
    double _flash_alpha = -1.0;
    engine::Rng _rng{20241};
};
