// A full server seen from one client: 49 other players' figures, each with
// the colonist model, its clips and head turner, fed 15 rows a second and
// smoothed every frame. Goal: one frame of all figures under 1 ms of CPU.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/node_3d.h"
#include "engine/scene/scene_tree.h"
#include "net/net_avatar.h"
#include "net/player_state.h"

namespace {

void BM_AvatarsFrame(benchmark::State& state) {
    engine::SceneTree tree;
    auto* world = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("World")));
    std::vector<NetAvatar*> figs;
    for (int p = 0; p < 49; ++p) {
        auto* f = static_cast<NetAvatar*>(world->add_child(std::make_unique<NetAvatar>(p + 2, NetAvatar::Services{})));
        f->setup("Игрок " + std::to_string(p), p + 2);
        figs.push_back(f);
    }
    int frame = 0;
    for (auto _ : state) {
        // A relayed row every fourth frame: walking in circles, looking about.
        if (frame % 4 == 0) {
            for (size_t k = 0; k < figs.size(); ++k) {
                const double a = frame * 0.01 + double(k);
                const glm::dvec3 pos(std::cos(a) * 20.0 + double(k), std::sin(a) * 20.0, 3000.0);
                figs[k]->aim(pos, {std::cos(a * 3.0), std::sin(a * 3.0), 0.0}, {0.0, 0.0, 1.0});
                figs[k]->show_state(k % 3 == 0 ? PlayerState::RUN : PlayerState::WALK, -1);
            }
        }
        tree.frame(1.0 / 60.0);
        ++frame;
    }
    state.counters["with_model"] = figs.front()->model() ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_AvatarsFrame)->Unit(benchmark::kMicrosecond);
