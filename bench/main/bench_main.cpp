// Every benchmark program starts here. A figure taken without the fonts and
// models flatters whatever loads them, so a run without the game's assets
// stops with a clear line instead of warning once and going on. Log lines go
// to stderr, so that `--benchmark_format=json` output stays valid JSON.
#include <cstdio>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"

int main(int argc, char** argv) {
    engine::ScopedInfoToStderr info_aside;
    const std::filesystem::path assets = engine::resource_dir();
    std::error_code ec;
    if (!std::filesystem::is_directory(assets / "fonts", ec) || !std::filesystem::is_directory(assets / "models", ec)) {
        std::fprintf(stderr,
                     "ERROR: the game's assets are not at %s; a benchmark without them measures less than the game "
                     "does (set LUMIVARDEN_ASSETS to the assets folder)\n",
                     assets.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
