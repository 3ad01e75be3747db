// BM_HudFrame: one frame of the HUD as the hero drives it, headless: the
// vitals, toxin, burn and mining pushes, then the HUD's own update (status
// and FPS lines, the notice timer, layout and the redraws that changed),
// with every overlay shown (haze, burn veil, scope, FPS line, performance
// overlay, a notice) and a belt of 8 items.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_tree.h"
#include "frontend/settings.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud.h"

static void BM_HudFrame(benchmark::State& state) {
    Settings settings("/nonexistent/lv_bench_settings.cfg", false);
    settings.load_all();
    settings.set_v("show_fps", true);
    engine::SceneTree tree;
    auto h = std::make_unique<HUD>();
    h->settings = &settings;
    HUD* hud = static_cast<HUD*>(tree.root()->add_child(std::move(h)));
    const std::vector<ItemId> belt = {Vox::STONE, Vox::GRASS, Items::PICK_IRON, Items::AXE_IRON,
                                      Items::LAMP, Items::SCANNER, Items::BLASTER, Items::SAPLING};
    Inventory bag;
    for (ItemId i : belt) bag[i] = 5;
    hud->set_selected(2, belt, bag);
    hud->perf_mode = true;
    hud->set_debug("FPS 60   высота 12.0 м   день · ясно   чанков 300 (0 в очереди)");
    const std::string_view notice = "Не хватило места в поясе для: Фонарь — закрепите вручную в инвентаре";
    hud->notify(notice);
    hud->show_scope(true);
    tree.frame(1.0 / 60.0);
    int k = 0;
    for (auto _ : state) {
        ++k;
        const double wobble = (k & 1) ? 0.0 : 1.0;  // values that change the picture every frame
        hud->set_vitals(17.0 + wobble, 12.0 - wobble);
        hud->set_toxin(55.0 + wobble, true);
        hud->set_burn(0.5 + 0.2 * wobble);
        hud->set_mining(0.3 + 0.1 * wobble);
        if (hud->notice_left() < 1.0) hud->notify(notice);  // the notice stays up for the whole run
        tree.frame(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
