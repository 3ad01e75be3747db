/*
 * Plays the loading out on copies of the queues' end times and free places; the furnaces
 * themselves are not changed.
 */
#include "bot/pane_share.h"

#include <algorithm>

int PaneShare::here(const std::vector<PlacedProp*>& furnaces, const PlacedProp* at, int panes, double pane_s) {
    struct Queue {
        double ends = 0.0;
        int room = 0;
        bool here = false;
    };
    // Filled completely before `best` points into it, since growth would move the entries.
    std::vector<Queue> queues;
    for (const PlacedProp* f : furnaces) {
        Queue q;
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) q.ends += std::max(j.left, 0.0);
        q.room = PlacedProp::SMELT_QUEUE_MAX - int(f->smelt_jobs.size());
        q.here = f == at;
        queues.push_back(q);
    }
    int out = 0;
    for (int n = 0; n < panes; ++n) {
        Queue* best = nullptr;
        // On a tie the furnace the bot stands at takes it: no walk for it.
        for (Queue& q : queues)
            if (q.room > 0 && (!best || q.ends < best->ends || (q.ends == best->ends && q.here && !best->here)))
                best = &q;
        if (!best) break;
        // With 60 s queued here, an empty furnace elsewhere and 20 s panes, three go there; the
        // fourth ties at 60 and stays here, giving 1.
        best->ends += pane_s;
        --best->room;
        out += best->here ? 1 : 0;
    }
    return out;
}
