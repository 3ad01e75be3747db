#include "net/cow_map.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/rng.h"

namespace {

using Map = CowMap<int64_t, std::string>;
using Model = std::map<int64_t, std::string>;

Model contents(const Map& m) {
    Model out;
    int64_t last = INT64_MIN;
    for (const auto& [k, v] : m) {
        EXPECT_GT(k, last) << "keys out of order";
        last = k;
        EXPECT_TRUE(out.emplace(k, v).second) << "a row walked twice";
    }
    EXPECT_EQ(out.size(), m.size());
    return out;
}

// One random step on both: written through [], emplace and insert_or_assign,
// erased by key and while walking. A key range a few blocks wide makes
// blocks split, thin out, merge and vanish.
void step(engine::Rng& rng, Map& m, Model& model, int64_t range) {
    const int64_t k = rng.randi_range(0, range);
    const std::string v = std::to_string(rng.randi_range(0, 1000000));
    switch (rng.randi_range(0, 5)) {
        case 0:
        case 1:
            m[k] = v;
            model[k] = v;
            break;
        case 2:
            EXPECT_EQ(m.emplace(k, v).second, model.emplace(k, v).second);
            break;
        case 3:
            m.insert_or_assign(k, v);
            model.insert_or_assign(k, v);
            break;
        case 4:
            EXPECT_EQ(m.erase(k), model.erase(k));
            break;
        default: {
            // Erase a stretch while walking, as the spawn-guard sweep does.
            const int64_t to = k + rng.randi_range(0, 300);
            for (auto it = m.begin(); it != m.end();) {
                if (it->first >= k && it->first < to)
                    it = m.erase(it);
                else
                    ++it;
            }
            for (auto it = model.begin(); it != model.end();)
                it = it->first >= k && it->first < to ? model.erase(it) : std::next(it);
        }
    }
}

TEST(CowMap, AgreesWithAMapThroughWritesErasesAndWalks) {
    engine::Rng rng(3);
    Map m;
    Model model;
    for (int s = 0; s < 40000; ++s) {
        // Grows to about two thousand rows, then mostly empties.
        step(rng, m, model, s < 30000 ? 3000 : 300);
        if (s % 4000 == 0) {
            ASSERT_EQ(contents(m), model);
        }
    }
    EXPECT_EQ(contents(m), model);
    for (int64_t k = -5; k < 3005; ++k) {
        const auto it = m.find(k);
        const auto mit = model.find(k);
        ASSERT_EQ(it == m.end(), mit == model.end()) << k;
        ASSERT_EQ(m.count(k), model.count(k));
        if (it != m.end()) {
            EXPECT_EQ(it->second, mit->second);
            EXPECT_EQ(m.at(k), mit->second);
        }
    }
    EXPECT_THROW((void)m.at(-1), std::out_of_range);
    m.clear();
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.begin(), m.end());
}

// Copies taken at several points (the autosave's snapshots) keep their rows
// while the map goes on changing, and a copy changed in turn leaves the map
// and the other copies alone.
TEST(CowMap, CopiesKeepTheirRowsWhileEitherSideChanges) {
    engine::Rng rng(8);
    Map m;
    Model model;
    std::vector<std::pair<Map, Model>> copies;
    for (int s = 0; s < 30000; ++s) {
        step(rng, m, model, 2500);
        if (s % 6000 == 3000) copies.emplace_back(m, model);
    }
    ASSERT_GE(copies.size(), 3u);
    EXPECT_EQ(contents(m), model);
    for (const auto& [copy, then] : copies) EXPECT_EQ(contents(copy), then);

    Map& first = copies.front().first;
    Model& first_model = copies.front().second;
    for (int s = 0; s < 5000; ++s) step(rng, first, first_model, 2500);
    // A write through a mutable iterator is the copy's alone too.
    for (auto& [k, v] : first) v += "!";
    for (auto& [k, v] : first_model) v += "!";
    EXPECT_EQ(contents(first), first_model);
    EXPECT_EQ(contents(m), model);
    for (size_t c = 1; c < copies.size(); ++c) EXPECT_EQ(contents(copies[c].first), copies[c].second);
    EXPECT_TRUE(copies[1].first == Map(copies[1].first));
    EXPECT_FALSE(copies[1].first == m);
}

// The writer reads its copy on a thread of its own while the tick rewrites,
// erases and adds rows in the map: the walk sees the copy's moment.
TEST(CowMap, ACopyIsReadOnAnotherThreadWhileTheMapIsWritten) {
    engine::Rng rng(12);
    Map m;
    for (int64_t k = 0; k < 20000; ++k) m[k * 3] = std::to_string(k);
    const Model then = contents(m);
    std::future<Model> walked = std::async(std::launch::async, [copy = Map(m)] {
        Model seen;
        for (int pass = 0; pass < 5; ++pass) seen = contents(copy);
        return seen;
    });
    for (int s = 0; s < 20000; ++s) {
        const int64_t k = rng.randi_range(0, 60000);
        if (s % 3 == 0)
            m.erase(k);
        else
            m[k] = "new";
    }
    EXPECT_EQ(walked.get(), then);
}

}  // namespace
