/*
 * Chooses where a planet's derelict lies and how the ground under it is levelled. compute looks up
 * the profile's kind, tries spots around the landing point against the height source, and fixes
 * the layer and frame in the returned object. Afterwards local turns a column direction into site
 * coordinates, and platform turns those plus the natural height into the levelled height. Both
 * leave the terrain alone when there is no site.
 */
#include "creatures/derelict_site.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "structures/journal_texts.h"

namespace {

// Entries are filled by position, so their order must follow the fields of Def. The table has
// static storage, which is why a site can keep a plain pointer to its entry.
constexpr std::array<DerelictSite::Def, 5> DEFS = {{
    {"wreck", 14, 34, 10, 110, -40, {0.75, 0.35, 1.0}, {0, 4.0, 10.0},
     "Среди камней лежит чужой корабль. Рёбра корпуса светятся изнутри.",
     "Матка выводка мертва. Кладка больше не шевелится.",
     JournalTexts::WRECK, {{glm::dvec3{2.0, 0.9, -10.0}, glm::dvec3{-3.0, 0.9, 0.0}, glm::dvec3{3.0, 0.9, 3.5}}}, 4, {0, 0.9, 6.0}, "models/Wreck/wreck.glb"},
    {"outpost", 12, 12, 10, -90, 70, {1.0, 0.55, 0.15}, {0, 3.5, 0},
     "Впереди кольцо обелисков. Над алтарём висит янтарный кристалл.",
     "Страж Зодчих рухнул. Кристалл над алтарём погас.",
     JournalTexts::OUTPOST, {{glm::dvec3{5.0, 0.75, -3.0}, glm::dvec3{-5.0, 0.75, 2.0}, glm::dvec3{1.5, 0.75, -6.0}}}, 6, {0, 0.9, 4.0}, "models/Outpost/outpost.glb"},
    {"prison", 17, 17, 10, 70, 100, {1.0, 0.45, 0.1}, {10.0, 2.0, 5.0},
     "За ржавой стеной дымит плавильня. Земля у ворот изрыта ходами.",
     "Тоннельный охотник больше не шевелится. В тоннелях стало тихо.",
     JournalTexts::PRISON, {{glm::dvec3{6.0, 0.35, -4.0}, glm::dvec3{-9.0, 0.35, 9.0}, glm::dvec3{9.0, 0.35, 3.0}}}, 8, {0, 0.4, 2.0}, "models/Prison/prison.glb"},
    {"biolab", 14, 14, 10, -100, -80, {0.3, 1.0, 0.8}, {0, 4.0, 3.0},
     "На острове - разбитый купол оранжереи. Из-под него сочится бирюзовый свет.",
     "Матриарха затихла. Бледные больше не слышат её зова.",
     JournalTexts::BIOLAB, {{glm::dvec3{9.3, 0.35, -4.6}, glm::dvec3{-7.5, 0.35, -5.5}, glm::dvec3{-8.0, 0.35, 8.0}}}, 10, {0, 0.4, 3.0}, "models/Biolab/biolab.glb"},
    {"camp", 14, 14, 10, 95, 85, {1.0, 0.55, 0.2}, {0, 1.8, 2.5},
     "За гребнем дюны - частокол из костей. Над шатрами тянется дым костра.",
     "Вождь Кварры пал. Рог его больше не зовёт воинов.",
     JournalTexts::CAMP, {{glm::dvec3{5.0, 0.35, 6.0}, glm::dvec3{-7.0, 0.35, -1.0}, glm::dvec3{-1.5, 0.35, 7.5}}}, 12, {0, 0.4, -5.5}, "models/Camp/camp.glb"},
}};

// The share of the offset each ring of eight candidates lies at.
constexpr double RINGS[] = {1.0, 0.7, 1.35, 0.5};

// Switches the reference axis near the poles, where a cross product with the y axis would shrink
// towards zero and could not be normalized.
glm::dvec3 ref_of(const glm::dvec3& u) {
    return std::abs(glm::dot(u, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
}

}  // namespace

const DerelictSite::Def* DerelictSite::def_of(std::string_view kind) {
    for (const Def& d : DEFS)
        if (d.kind == kind) return &d;
    return nullptr;
}

DerelictSite DerelictSite::compute(const PlanetProfile& profile, const glm::dvec3& spawn, const Height& height) {
    DerelictSite s;
    const Def* def = def_of(profile.derelict);
    if (!def || !height || glm::length(spawn) < 1e-9) return s;
    const glm::dvec3 u = glm::normalize(spawn);
    const glm::dvec3 ref = ref_of(u);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    // Without water the sea level is so low that neither the dryness test nor the minimum layer
    // below has an effect at ordinary heights.
    const int sea = profile.has_water ? profile.water : -9999;
    // The probes sit slightly inside the footprint: for half sizes 14 and 34 they lie 12 and 30
    // from the middle.
    const double hx = def->half_x - 2, hz = def->half_z - 4;
    const auto sample = [&](const glm::dvec3& dir, double a, double b) {
        return height(glm::normalize(dir * SAMPLE_R + east * a + north * b));
    };
    glm::dvec3 dir(0.0);
    int lo = 0, hi = 0;
    // Eight directions, 45 degrees apart, are tried on one ring before the next ring. For example
    // k = 9 turns the offset by 45 degrees and scales it by 0.7, while k = 0 is the offset exactly
    // as defined.
    for (int k = 0; k < CANDIDATES; ++k) {
        const double turn = 2.0 * std::numbers::pi * (k % 8) / 8.0;
        const double scale = RINGS[k / 8];
        const double ox = (def->offset_x * std::cos(turn) - def->offset_z * std::sin(turn)) * scale;
        const double oz = (def->offset_x * std::sin(turn) + def->offset_z * std::cos(turn)) * scale;
        dir = glm::normalize(spawn + east * ox + north * oz);
        lo = hi = sample(dir, 0, 0);
        for (const auto& [a, b] : {std::pair{hx, 0.0}, {-hx, 0.0}, {0.0, hz}, {0.0, -hz}}) {
            const int h = sample(dir, a, b);
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // The lowest probe must be at least two layers above the sea: with sea 60, 61 fails and 62
        // passes. The four corners are sampled only after this passes, which saves height calls.
        bool dry = lo > sea + 1;
        if (dry && profile.has_water)
            for (const auto& [a, b] : {std::pair{hx, hz}, {hx, -hz}, {-hx, hz}, {-hx, -hz}})
                dry = dry && sample(dir, a, b) > sea + 1;
        if (dry) {
            s._candidate = k;
            break;
        }
    }
    // With no dry candidate the site is still built, at the unturned offset, and candidate() stays
    // -1.
    if (s._candidate < 0) dir = glm::normalize(spawn + east * def->offset_x + north * def->offset_z);
    s._present = true;
    s._def = def;
    s._dir = dir;
    // Midway between the lowest and highest probe, but at least three layers above the sea. With
    // sea 60, heights 64 and 71 give 67, while 62 and 63 give 62, which is raised to 63.
    s._layer = std::max((lo + hi) / 2, sea + 3);
    // The axes are rebuilt at the chosen spot, because those of the landing point are not tangent
    // there. Negating north keeps the basis right-handed.
    s._east = glm::normalize(glm::cross(ref, dir));
    s._north = glm::cross(dir, s._east);
    s._basis = glm::dmat3(s._east, dir, -s._north);
    s._origin = dir * (Geom::layer_radius(s._layer) + 1.0);
    return s;
}

// The second coordinate counts north, whereas the third axis of basis() points south, so the two
// differ in sign.
std::optional<glm::dvec2> DerelictSite::local(const glm::dvec3& dir) const {
    if (!_present) return std::nullopt;
    const glm::dvec3 v = dir * SAMPLE_R - _dir * SAMPLE_R;
    const double x = glm::dot(v, _east), z = glm::dot(v, _north);
    if (std::abs(x) > _def->half_x + _def->blend || std::abs(z) > _def->half_z + _def->blend) return std::nullopt;
    return glm::dvec2(x, z);
}

int DerelictSite::platform(const glm::dvec2& local, int natural) const {
    if (!_present) return natural;
    // The larger overshoot of the two axes counts, so the ramp follows the rectangle's outline;
    // zero or less means on the platform. With layer 64, natural height 70 and blend 10, an edge
    // of 5 gives t = 0.5 and layer 67.
    const double edge = std::max(std::abs(local.x) - _def->half_x, std::abs(local.y) - _def->half_z);
    if (edge <= 0.0) return _layer;
    const double t = std::clamp(edge / _def->blend, 0.0, 1.0);
    return _layer + int(std::lround((natural - _layer) * t));
}
