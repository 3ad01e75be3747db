#include "net/server_block_view.h"

#include "creatures/derelict_site.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "structures/spawn_town.h"

// A planet's generator and the stamps it reads; the Terrain points at the
// stamps, so they live beside it.
struct ServerBlockView::Planet {
    Terrain terrain{1};
    SpawnTown town;
    DerelictSite derelict;
};

ServerBlockView::ServerBlockView(int64_t world_seed, const std::map<int, PlanetEdits>& edits, size_t chunks_kept)
    : _seed(world_seed), _edits(edits), _kept(chunks_kept < 1 ? 1 : chunks_kept) {}

ServerBlockView::~ServerBlockView() = default;

ServerBlockView::Planet& ServerBlockView::_planet(int planet) {
    std::unique_ptr<Planet>& p = _planets[size_t(planet)];
    if (p) return *p;
    p = std::make_unique<Planet>();
    Terrain& t = p->terrain;
    const PlanetProfile profile = PlanetTable::profile_of(planet);
    t.load_planet(profile, _seed);
    // As a stock online client prepares the planet: its spawn point is the
    // terrain's own (an online game has no training ground), the derelict site
    // is found about it, and the town stands on the town's planet.
    p->derelict = DerelictSite::compute(profile, t.default_spawn_position(),
                                        [&t](const glm::dvec3& dir) { return t.height(t.noise(0), dir); });
    t.set_derelict(p->derelict.empty() ? nullptr : &p->derelict);
    if (profile.seed == SpawnTown::TERRA_SEED) {
        p->town.build();
        t.set_town(&p->town);
    }
    return *p;
}

const uint8_t* ServerBlockView::_chunk(int planet, int face, int ci, int cj) {
    const uint64_t key = uint64_t(planet) << 24 | uint64_t(face) << 18 | uint64_t(ci) << 9 | uint64_t(cj);
    if (key == _last_key) return _last;
    ++_clock;
    auto found = _index.find(key);
    if (found != _index.end()) {
        Slot& s = _slots[found->second];
        s.used = _clock;
        _last_key = key;
        _last = s.data.data();
        return _last;
    }
    uint32_t at = 0;
    if (_slots.size() < _kept) {
        at = uint32_t(_slots.size());
        _slots.emplace_back();
    } else {
        // A miss costs a generation of milliseconds: a scan of the slots for
        // the oldest is nothing beside it.
        for (uint32_t k = 1; k < _slots.size(); ++k)
            if (_slots[k].used < _slots[at].used) at = k;
        _index.erase(_slots[at].key);
    }
    Planet& p = _planet(planet);
    std::optional<GenResult> made = p.terrain.gen_chunk_data(p.terrain.noise(0), face, ci, cj);
    Slot& s = _slots[at];
    if (made && made->data.size() == size_t(Geom::CHUNK_CELLS))
        s.data = std::move(made->data);
    else
        s.data.assign(size_t(Geom::CHUNK_CELLS), uint8_t(Vox::BEDROCK));
    s.key = key;
    s.used = _clock;
    _index[key] = at;
    _last_key = key;
    _last = s.data.data();
    return _last;
}

uint8_t ServerBlockView::natural(int planet, const GridCell& c) {
    if (c.y >= Geom::LAYERS) return uint8_t(Vox::AIR);
    if (planet < 0 || planet >= PLANETS || !EditKey::valid(c)) return uint8_t(Vox::BEDROCK);
    const int ci = c.i / Geom::CHUNK, cj = c.j / Geom::CHUNK;
    const uint8_t* d = _chunk(planet, c.face, ci, cj);
    return d[Geom::cidx(c.i - ci * Geom::CHUNK, c.j - cj * Geom::CHUNK, c.y)];
}

uint8_t ServerBlockView::block(int planet, const GridCell& c) {
    if (c.y >= Geom::LAYERS) return uint8_t(Vox::AIR);
    if (planet < 0 || planet >= PLANETS || !EditKey::valid(c)) return uint8_t(Vox::BEDROCK);
    auto journal = _edits.find(planet);
    if (journal != _edits.end()) {
        auto e = journal->second.find(EditKey(c));
        if (e != journal->second.end()) return e->second;
    }
    return natural(planet, c);
}
