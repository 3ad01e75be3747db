/*
 * Each update visits a slice of the watched list round-robin, the cursor carrying on between
 * frames, and asks the host to change visibility only where it differs. Removal only edits the
 * set; the list entry is dropped when the cursor reaches it.
 */
#include "world/far_object_watch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

FarObjectWatch::Kind FarObjectWatch::classify_uncached(std::string_view kind) {
    // Apple stands in both lists, so testing decor first makes it DECOR.
    for (std::string_view d : DECOR_SCRIPTS)
        if (d == kind) return Kind::DECOR;
    for (std::string_view w : HIDE_UNTIL_CHUNK)
        if (w == kind) return Kind::WATCHED;
    return Kind::OTHER;
}

FarObjectWatch::Kind FarObjectWatch::classify(std::string_view kind) {
    auto it = _kind_cache.find(std::string(kind));
    if (it != _kind_cache.end()) return it->second;
    const Kind k = classify_uncached(kind);
    _kind_cache.emplace(std::string(kind), k);
    return k;
}

double FarObjectWatch::prop_view_dist(int render_distance, bool mobile) {
    if (mobile) return std::clamp(render_distance * 16.0 * 0.4, 48.0, 64.0);
    // A render distance of 8 gives 76.8 m here and 51.2 m on mobile.
    return std::clamp(render_distance * 16.0 * 0.6, 56.0, 160.0);
}

bool FarObjectWatch::add(engine::Node* node, bool is_prop) {
    if (!node || !_set.insert(node).second) return false;
    _list.push_back(Entry{node, node->alive_token(), is_prop});
    return true;
}

void FarObjectWatch::update(double delta, const glm::dvec3& eye, double view_dist, FarObjectHost& host) {
    if (_list.empty()) return;
    const size_t n = _list.size();
    const double want = std::ceil(double(n) * std::max(delta, 0.0) / FAR_PASS);
    const size_t cap = std::min<size_t>(FAR_BATCH, n);
    // With 200 entries and a 1/60 s frame, want is 12; with 1000 it is 56, cut to 40. Comparing as
    // doubles keeps a huge value out of the cast, and a zero delta still visits one entry.
    size_t steps = want >= double(cap) ? cap : std::max<size_t>(1, size_t(want));
    while (steps-- > 0 && !_list.empty()) {
        if (_cursor >= _list.size()) _cursor = 0;
        Entry& e = _list[_cursor];
        if (e.alive.expired() || !_set.count(e.node)) {
            // Swap-remove; the cursor stays, so the moved entry is next.
            e = _list.back();
            _list.pop_back();
            continue;
        }
        engine::Node& node = *e.node;
        const glm::dvec3 pos = host.position_of(node);
        bool show = host.chunk_ready_at(pos);
        const bool shown = host.is_shown(node);
        if (show && e.is_prop) {
            // At a view distance of 76.8, a hidden prop appears below 76.8 and a shown one hides
            // from 80.8, so it does not flicker at the edge.
            const double limit = shown ? view_dist + PROP_HYSTERESIS : view_dist;
            show = glm::length(pos - eye) < limit;
        }
        if (show != shown) host.set_shown(node, show);
        ++_cursor;
    }
}
