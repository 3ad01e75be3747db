// The server's hottest message: every tick it sends every client one `sync`
// batch of all fresh player rows. Goal: encode plus decode of 50 rows under
// 50 us, and at most 64 bytes a row on the wire.
#include <benchmark/benchmark.h>

#include "engine/net/net_codec.h"
#include "engine/net/remote_calls.h"
#include "net/net_catalog.h"

namespace {

engine::NetArgs sync_batch(int rows) {
    engine::NetDict batch;
    for (int p = 0; p < rows; ++p) {
        const float f = float(p);
        batch.set(engine::NetValue(p + 2),
                  engine::NetValue(engine::NetArray{
                      engine::NetValue(glm::vec3(120.5f + f, -33.25f, 2990.0f + f)),
                      engine::NetValue(glm::vec3(0.0f, 0.6f, -0.8f)), engine::NetValue(glm::vec3(0.04f, 0.02f, 0.99f)),
                      engine::NetValue(1 | 16 | (3 << 7)), engine::NetValue(101 + p), engine::NetValue(p % 6)}));
    }
    return {engine::NetValue(std::move(batch))};
}

void BM_SyncCodec(benchmark::State& state) {
    engine::RemoteCalls calls;
    NetCatalog::declare_all(calls);
    const int rows = 50;
    const engine::NetArgs args = sync_batch(rows);
    size_t bytes = 0;
    for (auto _ : state) {
        std::optional<engine::NetBytes> packet = calls.encode_call("Net", "sync", args, 7);
        std::string why;
        // Header: method id (4 bytes) and sequence number (2 bytes).
        auto back = engine::NetCodec::decode_args(packet->data(), packet->size(), 6, why);
        benchmark::DoNotOptimize(back);
        bytes = packet->size();
    }
    state.counters["bytes_per_row"] = double(bytes) / rows;
    state.counters["packet_bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SyncCodec);

}  // namespace
