#pragma once
// The server's blocks for rigs whose scenes stand on made-up ground the
// seed's terrain does not share: the journal's blocks where the server's
// edit journal holds any, else air (or stone under a ground layer for a
// test of the judges). The judges then see exactly the blocks a test put.
#include <map>
#include <memory>

#include "net/block_view.h"
#include "net/edit_table.h"
#include "planet/geom.h"
#include "planet/vox.h"

class JournalBlockView final : public BlockView {
public:
    explicit JournalBlockView(const std::map<int, PlanetEdits>& edits, int ground_layer = 0)
        : _edits(edits), _ground(ground_layer) {}

    uint8_t block(int planet, const GridCell& c) override {
        if (c.y >= Geom::LAYERS) return uint8_t(Vox::AIR);
        if (!EditKey::valid(c)) return uint8_t(Vox::BEDROCK);
        if (auto journal = _edits.find(planet); journal != _edits.end())
            if (auto e = journal->second.find(EditKey(c)); e != journal->second.end()) return e->second;
        return c.y < _ground ? uint8_t(Vox::STONE) : uint8_t(Vox::AIR);
    }

    static std::unique_ptr<BlockView> make(const std::map<int, PlanetEdits>& edits) {
        return std::make_unique<JournalBlockView>(edits);
    }
    // Stone under the ground layer, as the judges' tests stand on.
    static std::unique_ptr<BlockView> make_ground(const std::map<int, PlanetEdits>& edits) {
        return std::make_unique<JournalBlockView>(edits, Geom::GROUND);
    }

private:
    const std::map<int, PlanetEdits>& _edits;
    int _ground;
};
