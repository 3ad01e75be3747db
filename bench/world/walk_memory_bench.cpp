// Memory over a long walk: a headless World with every part follows a body
// walking a circle of 172 m radius at walking pace (one lap in four minutes,
// so the samples at two and ten minutes stand on the same spot) for ten
// minutes of game time, frames of 1/60 s back to back. Whatever the walk
// loads it must let go again once it is left behind: resident memory and
// the scene's node count after ten minutes stay within 10 % of what they
// were after two (rss_growth_pct, nodes_growth_pct); heap_*_mb is what the
// program holds in blocks, so a resident growth the heap does not share is
// holes the allocator keeps, not objects. soups_*min counts the chunks
// holding a collision tree: only those near the walker may, however many
// the walk passed and still has loaded. chunk_surfaces_*_mb is what the
// loaded chunks' own surfaces hold (32 bytes a vertex, packed as the GPU
// reads them, and the indices). The weather is not
// fixed, so the cloud layer's one mesh may be there at one sample and not
// at the other (about 10 MB).
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "process_memory.h"
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double WALK_SPEED = 4.5;  // m/s
constexpr double RADIUS = 171.9;    // m: two laps in the eight minutes between the samples

class Walker final : public engine::Node, public FollowedBody {
public:
    Walker() : engine::Node("Player") {}
    glm::dvec3 pos{0.0};
    glm::dvec3 followed_position() const override { return pos; }
};

size_t nodes_under(const engine::Node& n) {
    size_t out = 1;
    for (const engine::Node* c : n.children()) out += nodes_under(*c);
    return out;
}

// What the loaded chunks' own surfaces hold, kept for their batches to join
// and their collision to read back: bytes of every array's room.
double chunk_surface_mb(const World& world) {
    size_t bytes = 0;
    for (const auto& [key, chunk] : world.pipeline().chunks())
        for (const engine::MeshInstance3D* shown : {chunk->solid(), chunk->water()}) {
            if (!shown || !shown->mesh) continue;
            for (int s = 0; s < shown->mesh->surface_count(); ++s) {
                const engine::SurfaceArrays& a = shown->mesh->surface(s).arrays;
                bytes += a.vertices.capacity() * sizeof(glm::vec3) + a.normals.capacity() * sizeof(glm::vec3) +
                         a.uvs.capacity() * sizeof(glm::vec2) + a.colors.capacity() * sizeof(glm::vec4) +
                         a.packed.capacity() * sizeof(engine::PackedVertex) + a.indices.capacity() * sizeof(uint32_t);
            }
        }
    return double(bytes) / (1024.0 * 1024.0);
}

double chunks_with_soup(const World& world) {
    size_t out = 0;
    for (const auto& [key, chunk] : world.pipeline().chunks())
        if (chunk->collision_body() != engine::NO_BODY) ++out;
    return double(out);
}

void BM_WalkMemoryTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        engine::SceneTree tree;
        auto root = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        install_world_parts(*w);  // every part, as in the game
        World& world = *static_cast<World*>(root->add_child(std::move(w)));
        Walker& body = *root->make_child<Walker>();
        tree.set_current_scene(std::move(root));
        world.load_planet(PlanetTable::profile_of(0));
        body.pos = world.get_spawn_position();
        world.set_player(&body);
        const BlockCell start = Geom::block_at(body.pos);
        const double h = glm::length(body.pos);
        double rss_2 = 0.0, heap_2 = 0.0, nodes_2 = 0.0, soups_2 = 0.0, surfaces_2 = 0.0;
        const int frames = int(600.0 / FRAME);
        for (int f = 1; f <= frames; ++f) {
            const double a = double(f) * FRAME * WALK_SPEED / RADIUS;
            body.pos = Geom::direction(start.face, start.i + 0.5 + RADIUS * (std::cos(a) - 1.0),
                                       start.j + 0.5 + RADIUS * std::sin(a)) * h;
            tree.frame(FRAME);
            // The workers get the time they have at 60 frames a second when
            // they fall behind: the frames apply what they finish.
            if (world.pending_count() > 40) std::this_thread::sleep_for(std::chrono::milliseconds(8));
            if (f == int(120.0 / FRAME)) {
                rss_2 = rss_mb();
                heap_2 = heap_in_use_mb();
                nodes_2 = double(nodes_under(world));
                soups_2 = chunks_with_soup(world);
                surfaces_2 = chunk_surface_mb(world);
            }
        }
        const double rss_10 = rss_mb(), heap_10 = heap_in_use_mb();
        const double nodes_10 = double(nodes_under(world));
        state.counters["rss_2min_mb"] = rss_2;
        state.counters["rss_10min_mb"] = rss_10;
        state.counters["rss_growth_pct"] = 100.0 * (rss_10 - rss_2) / rss_2;
        state.counters["heap_2min_mb"] = heap_2;
        state.counters["heap_10min_mb"] = heap_10;
        state.counters["nodes_2min"] = nodes_2;
        state.counters["nodes_10min"] = nodes_10;
        state.counters["nodes_growth_pct"] = 100.0 * (nodes_10 - nodes_2) / nodes_2;
        state.counters["soups_2min"] = soups_2;
        state.counters["soups_10min"] = chunks_with_soup(world);
        state.counters["chunk_surfaces_2min_mb"] = surfaces_2;
        state.counters["chunk_surfaces_10min_mb"] = chunk_surface_mb(world);
    }
}
BENCHMARK(BM_WalkMemoryTenMinutes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
