#pragma once
// The six planets of the solar system as data: one row each, indexed 0..5 (the
// planet index of saves, ships and the network). Keys that a row may leave out
// are optional here; profile_of fills them with their defaults.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "planet/planet_profile.h"
#include "planet/vox.h"

struct PlanetRow {
    std::string_view name;
    int64_t seed;
    double amp;
    int water;
    bool has_water;
    BlockId surface;
    BlockId sub;
    BlockId shore;
    int trees;
    double clouds;
    glm::dvec3 sky_top;
    glm::dvec3 sky_horizon;
    glm::dvec3 tint;
    glm::dvec3 orbit;  // metres, fixed position in the solar system
    std::optional<bool> biomes = std::nullopt;
    std::optional<bool> city = std::nullopt;
    std::optional<bool> cave_lakes = std::nullopt;
    std::optional<int> ore_rich = std::nullopt;
    std::optional<bool> rain = std::nullopt;
    std::optional<double> gravity = std::nullopt;
    std::optional<double> toxic = std::nullopt;
    std::optional<std::string_view> fauna = std::nullopt;
    std::optional<std::string_view> derelict = std::nullopt;
};

class PlanetTable {
public:
    static constexpr int COUNT = 6;

    static constexpr std::array<PlanetRow, COUNT> PLANETS = {{
        {"Терра", 1337, 16.0, 58, true, Vox::GRASS, Vox::DIRT, Vox::SAND, 6, 0.55,
         {0.16, 0.3, 0.66}, {0.72, 0.84, 0.96}, {0.35, 0.62, 0.45}, {0.0, 0.0, 0.0},
         true, true, std::nullopt, std::nullopt, std::nullopt, 1.0},
        {"Арида", 24071, 11.0, 40, false, Vox::SAND, Vox::SAND, Vox::SAND, 0, 0.12,
         {0.42, 0.28, 0.16}, {0.88, 0.72, 0.5}, {0.82, 0.68, 0.42}, {46000.0, 3000.0, -18000.0},
         std::nullopt, std::nullopt, true, std::nullopt, false, 0.85, std::nullopt, "arida", "camp"},
        {"Петра", 90211, 26.0, 0, false, Vox::STONE, Vox::COBBLE, Vox::COBBLE, 0, 0.0,
         {0.1, 0.1, 0.14}, {0.4, 0.4, 0.46}, {0.48, 0.47, 0.5}, {-38000.0, -6000.0, 52000.0},
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1.15, 0.2, "petra", "wreck"},
        {"Сильва", 55103, 13.0, 70, true, Vox::GRASS, Vox::DIRT, Vox::SAND, 14, 0.85,
         {0.14, 0.34, 0.3}, {0.66, 0.86, 0.74}, {0.22, 0.55, 0.3}, {72000.0, -9000.0, 61000.0},
         true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.95, std::nullopt, "silva", "biolab"},
        {"Сердолик", 61337, 9.0, 0, false, Vox::RESIN, Vox::COBBLE, Vox::COBBLE, 0, 0.0,
         {0.2, 0.05, 0.04}, {0.85, 0.4, 0.18}, {0.62, 0.22, 0.1}, {-29000.0, -2500.0, 61000.0},
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.55, std::nullopt, "serdolik",
         "outpost"},
        {"Кузня-9", 77019, 18.0, 0, false, Vox::SLAG, Vox::STONE, Vox::COBBLE, 0, 0.4,
         {0.16, 0.09, 0.07}, {0.58, 0.36, 0.24}, {0.36, 0.24, 0.18}, {96000.0, 11000.0, -42000.0},
         std::nullopt, std::nullopt, std::nullopt, 3, std::nullopt, 1.25, std::nullopt, "kuznya", "prison"},
    }};

    // The profile of a row: every key copied, every missing optional key set
    // to its default, so nothing carries over from the planet visited before.
    static PlanetProfile profile_of(const PlanetRow& row);
    // The profile of planet index i; planet 0's for an index outside 0..5.
    static PlanetProfile profile_of(int index);
};

static_assert(PlanetTable::PLANETS.size() == size_t(PlanetTable::COUNT), "one row per planet");
