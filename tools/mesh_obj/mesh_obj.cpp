// Generates one chunk of a planet with its eight neighbours, meshes it as the
// game does and writes the result as a Wavefront OBJ (positions, normals and
// atlas coordinates), with a material file and the painted atlas beside it,
// so that a mesh can be inspected in any viewer.
//
//   mesh_obj [--planet=0] [--seed=<planet seed>] [--face=4 --ci=136 --cj=136] [--out=chunk.obj]
//
// Positions are in metres relative to the chunk node, as the mesher gives them.
// The solid surface is the object "solid", water and glass are "water".
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/command_line.h"
#include "planet/geom.h"
#include "planet/mesh_border.h"
#include "planet/mesher.h"
#include "planet/rgba_image.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"

namespace {

void write_surface(std::FILE* f, const char* name, const std::vector<glm::vec3>& v, const std::vector<glm::vec3>& n,
                   const std::vector<glm::vec2>& uv, const std::vector<int32_t>& idx, size_t& base) {
    std::fprintf(f, "o %s\nusemtl atlas\n", name);
    for (const glm::vec3& p : v) std::fprintf(f, "v %.5f %.5f %.5f\n", p.x, p.y, p.z);
    for (const glm::vec3& p : n) std::fprintf(f, "vn %.5f %.5f %.5f\n", p.x, p.y, p.z);
    // OBJ counts texture rows from the bottom; the atlas from the top.
    for (const glm::vec2& t : uv) std::fprintf(f, "vt %.6f %.6f\n", t.x, 1.0f - t.y);
    // The mesher winds front faces clockwise; OBJ viewers expect counter-
    // clockwise, so each triangle is written reversed.
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        const size_t a = base + size_t(idx[k]) + 1, b = base + size_t(idx[k + 1]) + 1, c = base + size_t(idx[k + 2]) + 1;
        std::fprintf(f, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", a, a, a, c, c, c, b, b, b);
    }
    base += v.size();
}

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine cmd =
        engine::CommandLine::parse(argc, argv, {"planet", "seed", "face", "ci", "cj", "out"});
    cmd.warn_unknown("mesh_obj");
    const PlanetProfile profile = PlanetTable::profile_of(int(cmd.int_or("planet", 0)));
    const int64_t seed = cmd.int_or("seed", profile.seed);
    const ChunkKey key{int(cmd.int_or("face", Geom::FACE_PZ)), int(cmd.int_or("ci", 136)), int(cmd.int_or("cj", 136))};
    if (!Geom::valid_face(key.face) || key.ci < 0 || key.ci >= Geom::CHUNKS_PER_SIDE || key.cj < 0 ||
        key.cj >= Geom::CHUNKS_PER_SIDE) {
        std::fprintf(stderr, "mesh_obj: no chunk (%d, %d, %d)\n", key.face, key.ci, key.cj);
        return 2;
    }
    const std::filesystem::path out = cmd.value_or("out", "chunk.obj");

    Terrain terrain(1);
    terrain.load_planet(profile, seed);
    terrain.init_noise();
    std::map<ChunkKey, GenResult> chunks;
    const auto chunk = [&](const ChunkKey& k) -> const GenResult& {
        auto it = chunks.find(k);
        if (it == chunks.end()) {
            std::optional<GenResult> r = terrain.gen_chunk_data(terrain.noise(1), k.face, k.ci, k.cj);
            it = chunks.emplace(k, r ? std::move(*r) : GenResult{}).first;
        }
        return it->second;
    };
    const std::vector<uint8_t> border =
        MeshBorder::gather(key, [&](const ChunkKey& k) -> std::span<const uint8_t> { return chunk(k).data; });
    const GenResult& own = chunk(key);
    const glm::dvec3 origin = Geom::direction(key.face, key.ci * 16 + 8.0, key.cj * 16 + 8.0) * Geom::RADIUS;
    Mesher mesher;
    const MeshResult mesh = mesher.build(border, key.face, key.ci, key.cj, own.min_y, own.max_y, origin);

    std::filesystem::path mtl = out, atlas = out;
    mtl.replace_extension(".mtl");
    atlas.replace_extension(".atlas.png");
    const RgbaImage image = Vox::build_atlas();
    if (!stbi_write_png(atlas.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        std::fprintf(stderr, "mesh_obj: cannot write %s\n", atlas.c_str());
        return 1;
    }
    if (std::FILE* f = std::fopen(mtl.c_str(), "w")) {
        std::fprintf(f, "newmtl atlas\nKd 1 1 1\nmap_Kd %s\n", atlas.filename().c_str());
        std::fclose(f);
    }
    std::FILE* f = std::fopen(out.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "mesh_obj: cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(f, "# chunk (%d, %d, %d) of planet \"%s\", seed %lld\nmtllib %s\n", key.face, key.ci, key.cj,
                 profile.name.c_str(), (long long)seed, mtl.filename().c_str());
    size_t base = 0;
    write_surface(f, "solid", mesh.solid.positions, mesh.solid.normals, mesh.solid.uvs, mesh.solid.indices, base);
    write_surface(f, "water", mesh.water.positions, mesh.water.normals, mesh.water.uvs, mesh.water.indices, base);
    const bool ok = std::fclose(f) == 0;
    std::printf("mesh_obj: wrote %s: %zu solid quads, %zu water and glass quads, %zu collision triangles\n",
                out.c_str(), mesh.solid.positions.size() / 4, mesh.water.positions.size() / 4, mesh.faces.size() / 3);
    return ok ? 0 : 1;
}
