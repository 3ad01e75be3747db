#pragma once
// PaneShare: of the panes a bot is about to load, those that go into the
// furnace it stands at, when other furnaces take panes too. Each pane goes
// in turn to the furnace whose queue ends first, so the last pane is done
// as early as the furnaces allow. Loaded into one furnace, a house's last
// eight panes took six minutes while the other furnace took one.
#include <vector>

#include "props/placed_prop.h"

class PaneShare {
public:
    // `furnaces` are those that take panes (`at` among them); `pane_s` is
    // one pane's smelting time. A furnace whose queue is full takes none.
    static int here(const std::vector<PlacedProp*>& furnaces, const PlacedProp* at, int panes, double pane_s);
};
