// What writing the bot's files costs the frame: the write made in the
// frame as it was (the file and its folder flushed to disk), against the
// text handed to the bot's file writer, which puts it down on its own
// thread. The home record is a large one (a big house's earthworks, a
// quarry, shelters and scaffolds); the public record is published every 30 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bot/bot_file_writer.h"
#include "bot/bot_home_file.h"
#include "bot/bot_shared.h"

namespace {

namespace fs = std::filesystem;

BotHomeRecord big_record() {
    BotHomeRecord rec;
    rec.key = "127.0.0.1/0";
    rec.role = "builder";
    rec.site = {2, 2100, 2050, 64};
    QuarryRecord q;
    q.start = {2, 2120, 2050, 63};
    q.step = 20;
    q.max = QuarryRecord::DEEP;
    rec.quarry = q;
    for (int k = 0; k < 3; ++k) rec.shelters.push_back({2, 2000 + 20 * k, 2000, 64});
    for (int k = 0; k < 8; ++k) rec.scaffold.push_back({2, 2100 + k, 2049, 65 + k % 3});
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 14; ++b) {
            rec.dig.push_back({2, 2100 + a, 2050 + b, 66});
            rec.fill.push_back({2, 2100 + a, 2050 + b, 62});
        }
    return rec;
}

struct Folder {
    fs::path path = fs::temp_directory_path() / ("lv_bench_home_" + std::to_string(::getpid()));
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_HomeFileWriteInFrame(benchmark::State& state) {
    Folder dir;
    const BotHomeRecord rec = big_record();
    const fs::path file = BotHomeFile::path(dir.path, "Миро");
    for (auto _ : state) benchmark::DoNotOptimize(BotHomeFile::write(file, rec));
}
BENCHMARK(BM_HomeFileWriteInFrame)->Unit(benchmark::kMillisecond);

void BM_HomeFileHandedToWriter(benchmark::State& state) {
    Folder dir;
    const BotHomeRecord rec = big_record();
    const fs::path file = BotHomeFile::path(dir.path, "Миро");
    BotFileWriter writer;
    for (auto _ : state) writer.write(file, BotHomeFile::text(rec));
    writer.flush();
}
BENCHMARK(BM_HomeFileHandedToWriter)->Unit(benchmark::kMillisecond);

engine::Json public_record() {
    engine::Json r = {{"name", "Миро"}, {"role", "builder"}, {"server", "127.0.0.1"}, {"planet", 0}};
    r["home"] = BotShared::v3({10.0, 20.0, 3000.0});
    r["site"] = {2, 2100, 2050, 64};
    r["shelters"] = {{2, 2000, 2000, 64}, {2, 2020, 2000, 64}, {2, 2040, 2000, 64}};
    r["deaths"] = engine::Json::array();
    r["wants"] = {{"101", 3}, {"152", 5}};
    return r;
}

void BM_BoardPublishInFrame(benchmark::State& state) {
    Folder dir;
    BotShared board(dir.path / "bots", [] { return 1.8e9; }, [] { return 0.0; });
    const engine::Json r = public_record();
    for (auto _ : state) board.publish(r);
}
BENCHMARK(BM_BoardPublishInFrame)->Unit(benchmark::kMillisecond);

void BM_BoardPublishHandedToWriter(benchmark::State& state) {
    Folder dir;
    BotFileWriter writer;
    BotShared board(dir.path / "bots", [] { return 1.8e9; }, [] { return 0.0; });
    board.write = writer.road();
    const engine::Json r = public_record();
    for (auto _ : state) board.publish(r);
    writer.flush();
}
BENCHMARK(BM_BoardPublishHandedToWriter)->Unit(benchmark::kMillisecond);

}  // namespace
