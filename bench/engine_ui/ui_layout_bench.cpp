// BM_UiLayout: one layout and redraw pass of a panel holding a grid of 150
// item cells (a picture and a count each), the size of a full bag or recipe
// grid. Every iteration changes the column count and every count, so every
// cell moves and redraws: the worst frame such a panel can cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_canvas.h"

using namespace engine;

static void BM_UiLayout(benchmark::State& state) {
    SceneTree tree;
    auto* ui = static_cast<UiCanvas*>(tree.root()->add_child(std::make_unique<UiCanvas>()));
    auto* panel = ui->make_child<Panel>("Bag");
    panel->set_around({0.5f, 0.5f}, {-380, -300}, {380, 300});
    auto* grid = panel->make_child<GridContainer>("Grid", 10);
    grid->set_rect({12, 12}, {0, 0});
    auto icon = std::make_shared<Texture>(Image(16, 16, ImageFormat::RGBA8));
    std::vector<Label*> counts;
    for (int i = 0; i < 150; ++i) {
        auto* cell = grid->make_child<Panel>("Cell");
        cell->min_size = {44, 44};
        cell->style.border_px = 2;
        auto* pic = cell->make_child<TextureRect>("Icon");
        pic->set_full_rect();
        pic->set_offsets(5, 5, -5, -5);
        pic->set_texture(icon);
        auto* count = cell->make_child<Label>("Count");
        count->set_full_rect();
        count->font_size = 13;
        count->outline_px = 4;
        count->h_align = HAlign::RIGHT;
        count->v_align = VAlign::BOTTOM;
        counts.push_back(count);
    }
    ui->update_layout();
    int k = 0;
    for (auto _ : state) {
        ++k;
        grid->columns = (k & 1) ? 15 : 10;
        for (size_t i = 0; i < counts.size(); ++i) counts[i]->set_text(std::to_string((k + int(i)) % 100));
        ui->update_layout();
        benchmark::DoNotOptimize(counts.back()->commands().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);
