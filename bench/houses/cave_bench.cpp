// Cave life: dressing one chunk of 2000 aged tunnel cells, and the age
// file's save, a read-merge-write of a 6 MB file shared by seven worlds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include <unistd.h>

#include "houses/cave_age_file.h"
#include "houses/cave_dressing.h"
#include "houses/cave_journal.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

struct TunnelChunk {
    ChunkKey key{4, 136, 136};
    std::vector<uint8_t> data = std::vector<uint8_t>(Geom::CHUNK_CELLS, Vox::STONE);
    EditJournal::ChunkEdits edits;
    CaveJournal::Cells dug;

    // A lattice of corridors every third column on eight levels: 2000 dug cells.
    TunnelChunk() {
        int cells = 0;
        for (int y = 10; y < 60 && cells < 2000; y += 3)
            for (int lx = 0; lx < 16 && cells < 2000; ++lx)
                for (int lj = 0; lj < 16 && cells < 2000; ++lj) {
                    if (lx % 3 != 1 && lj % 3 != 1) continue;
                    const int idx = Geom::cidx(lx, lj, y);
                    data[size_t(idx)] = Vox::AIR;
                    edits[idx] = Vox::AIR;
                    dug[{key.face, key.ci * 16 + lx, key.cj * 16 + lj, y}] = 0.0;
                    ++cells;
                }
    }
};

void BM_CaveDressChunk(benchmark::State& state) {
    const TunnelChunk c;
    CaveDressInput in;
    in.key = c.key;
    in.data = c.data.data();
    in.edits = &c.edits;
    in.dug = &c.dug;
    in.now = 3.0;
    in.surface_layer = [](const glm::dvec3&) { return 70; };
    in.block = [](int, int, int, int y) { return y < 70 ? Vox::STONE : Vox::AIR; };
    size_t features = 0, triangles = 0;
    // One record for the run, as the cave life keeps one: each chunk is
    // dressed into the arrays the one before it left.
    CaveDressing d;
    for (auto _ : state) {
        build_cave_dressing(in, d);
        features = d.webs.size() + d.puddles.size() + d.floors.size();
        triangles = 0;
        for (const auto& s : d.surfaces) triangles += s.indices.size() / 3;
        benchmark::DoNotOptimize(d);
    }
    state.counters["cells"] = double(c.edits.size());
    state.counters["webs_puddles_floors"] = double(features);
    state.counters["triangles"] = double(triangles);
    state.counters["lit_vertices"] = double(d.surfaces[size_t(CaveSurface::LIT)].vertices.size());
    state.counters["glow_vertices"] = double(d.surfaces[size_t(CaveSurface::GLOW)].vertices.size());
}
BENCHMARK(BM_CaveDressChunk)->Unit(benchmark::kMillisecond);

// Seven worlds of 30000 dug cells each on one planet: about 6 MB of text.
struct SharedFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("lv_cave_bench_" + std::to_string(::getpid()) + ".json");
    CaveJournal mine;
    SharedFile() {
        for (int w = 0; w < 7; ++w) {
            CaveJournal j;
            for (int k = 0; k < int(CaveJournal::MAX_DUG); ++k)
                j.note_dug("Петра", {w % 6, 1000 + k % 2000, 1000 + k / 2000, 20 + w}, 12.345678 + k * 0.001);
            CaveAgeFile::save(path, "slot:world_" + std::to_string(w), j.to_json());
            if (w == 0) mine = j;
        }
    }
    ~SharedFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

// What the frame pays: a copy of the journal handed to the worker.
void BM_CaveAgeSaveOnMainThread(benchmark::State& state) {
    SharedFile f;
    for (auto _ : state) {
        CaveJournal copy = f.mine;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(f.path)) / 1.0e6;
}
BENCHMARK(BM_CaveAgeSaveOnMainThread)->Unit(benchmark::kMillisecond);

// What the worker does: the text of the member, the file read, merged and
// written whole.
void BM_CaveAgeSaveOnWorker(benchmark::State& state) {
    SharedFile f;
    for (auto _ : state) benchmark::DoNotOptimize(CaveAgeFile::save(f.path, "slot:world_0", f.mine.to_json()));
    state.counters["file_MB"] = double(std::filesystem::file_size(f.path)) / 1.0e6;
}
BENCHMARK(BM_CaveAgeSaveOnWorker)->Unit(benchmark::kMillisecond);

}  // namespace
