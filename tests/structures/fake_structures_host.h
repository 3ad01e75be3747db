#pragma once
// The tests' structures host: an offline starter with no sky clock unless
// `tod` or `sun` is set, a clock that stands at `ms`, no other players
// unless listed, and the pods it was asked to place kept (none is made).
#include <optional>
#include <vector>

#include "structures/structures_host.h"

class FakeStructuresHost final : public StructuresHost {
public:
    void place_pod(World&, const glm::dvec3& at, const glm::dvec3&) override { pods.push_back(at); }
    bool fresh_account() const override { return fresh; }
    bool server_kit_kept() const override { return kit_kept; }
    std::optional<double> sun_height(const glm::dvec3&) const override { return sun; }
    std::optional<double> time_of_day() const override { return tod; }
    double clock_ms() const override { return ms; }
    std::vector<glm::dvec3> other_players() const override { return others; }

    std::vector<glm::dvec3> pods;
    bool fresh = false, kit_kept = false;
    std::optional<double> sun, tod;
    double ms = 0.0;
    std::vector<glm::dvec3> others;
};
