// One character step on voxel-like terrain at planet scale: the cost of the
// hero's move every physics step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/character_body.h"

using namespace engine;

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr int CHUNK = 16;
const glm::dvec3 SURFACE{0.0, 3000.0, 0.0};  // the chunks sit on top of a 3 km planet

int column_height(int x, int z) {
    return int(std::lround(1.5 * std::sin(x * 0.35) + 1.5 * std::cos(z * 0.27) + 0.4 * std::sin((x + z) * 1.3)));
}

void add_quad(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The exposed faces of a 16 × 16 column heightfield of 1 m blocks, relative to
// the chunk's own corner, as a chunk's collision faces are.
std::vector<glm::vec3> chunk_faces(int cx, int cz) {
    std::vector<glm::vec3> out;
    for (int lx = 0; lx < CHUNK; ++lx)
        for (int lz = 0; lz < CHUNK; ++lz) {
            const int x = cx * CHUNK + lx, z = cz * CHUNK + lz;
            const float h = float(column_height(x, z));
            const float x0 = float(lx), x1 = x0 + 1, z0 = float(lz), z1 = z0 + 1;
            add_quad(out, {x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0});
            const float hx = float(column_height(x + 1, z)), hz = float(column_height(x, z + 1));
            if (hx != h) add_quad(out, {x1, h, z0}, {x1, h, z1}, {x1, hx, z1}, {x1, hx, z0});
            if (hz != h) add_quad(out, {x0, h, z1}, {x1, h, z1}, {x1, hz, z1}, {x0, hz, z1});
            // A few blocks of wall and ceiling: caves and overhangs cost sweeps too.
            if ((x * 7 + z * 13) % 29 == 0) add_quad(out, {x0, h + 3, z0}, {x1, h + 3, z0}, {x1, h + 3, z1}, {x0, h + 3, z1});
        }
    return out;
}

struct Terrain {
    PhysicsWorld world;
    int triangles = 0;
    explicit Terrain(int chunks_across) {
        const int lo = -(chunks_across / 2);
        for (int cx = lo; cx < lo + chunks_across; ++cx)
            for (int cz = lo; cz < lo + chunks_across; ++cz) {
                TriangleSoupDesc desc;
                desc.origin = SURFACE + glm::dvec3(cx * CHUNK, 0, cz * CHUNK);
                desc.vertices = chunk_faces(cx, cz);
                desc.enabled = true;
                triangles += int(desc.vertices.size() / 3);
                world.add_triangle_soup(std::move(desc));
            }
    }
};

// Each iteration starts one step of a walk from one of 64 settled spots
// across the middle chunk, so every iteration does the same kind of work.
void BM_CharacterStep(benchmark::State& state) {
    Terrain terrain(int(state.range(0)));
    CharacterBody body(terrain.world, {.position = SURFACE + glm::dvec3(1.5, 6.0, 1.5)});
    body.settings().max_floor_angle = 50.0 * 3.14159265358979 / 180.0;
    body.settings().floor_snap_length = 0.3;
    const glm::dvec3 up(0.0, 1.0, 0.0), walk = glm::normalize(glm::dvec3(1.0, 0.0, 0.6)) * 4.8;
    std::vector<glm::dvec3> spots;
    for (int i = 0; i < 64; ++i) {
        body.set_position(SURFACE + glm::dvec3(0.5 + (i % 8) * 1.9, 6.0, 0.5 + (i / 8) * 1.9));
        glm::dvec3 v(0.0);
        for (int k = 0; k < 90; ++k) v = body.move_and_slide(v - up * (24.0 * DT), up, DT);
        if (body.is_on_floor()) spots.push_back(body.position());
    }
    size_t next = 0;
    long sweeps = 0;
    for (auto _ : state) {
        body.set_position(spots[next]);
        next = (next + 1) % spots.size();
        benchmark::DoNotOptimize(body.move_and_slide(walk - up * 0.1, up, DT));
        sweeps += body.last_sweep_count();
    }
    state.counters["sweeps_per_step"] = benchmark::Counter(double(sweeps) / double(state.iterations()));
    state.counters["triangles"] = terrain.triangles;
    state.counters["spots"] = double(spots.size());
}
BENCHMARK(BM_CharacterStep)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_RayCast(benchmark::State& state) {
    Terrain terrain(3);
    const glm::dvec3 eye = SURFACE + glm::dvec3(4.0, 5.0, 4.0);
    int i = 0;
    for (auto _ : state) {
        const double a = (i++ % 360) * 3.14159265358979 / 180.0;
        const glm::dvec3 dir = glm::normalize(glm::dvec3(std::cos(a), -0.6, std::sin(a)));
        benchmark::DoNotOptimize(terrain.world.ray_cast(eye, eye + dir * 6.0));
    }
}
BENCHMARK(BM_RayCast)->Unit(benchmark::kMicrosecond);

void BM_TriangleBodyFirstEnable(benchmark::State& state) {
    PhysicsWorld world;
    const std::vector<glm::vec3> faces = chunk_faces(0, 0);
    for (auto _ : state) {
        TriangleSoupDesc desc;
        desc.origin = SURFACE;
        desc.vertices = faces;
        const BodyId id = world.add_triangle_soup(std::move(desc));
        world.set_enabled(id, true);  // builds the tree
        world.remove_body(id);
    }
    state.counters["triangles"] = double(faces.size() / 3);
}
BENCHMARK(BM_TriangleBodyFirstEnable)->Unit(benchmark::kMicrosecond);

}  // namespace
