/*
 * Picks a step sound by surface and gait. A pick takes the cached file list, draws one path at
 * random and loads its sample on first use; an empty list or a failed load falls back to a
 * synthesised step. One random generator serves both the file choice and the synthesised variants.
 */
#include "player/footsteps.h"

#include <algorithm>
#include <system_error>

#include "audio/sfx.h"
#include "engine/audio/audio_decoder.h"

namespace {

bool ends_with(const std::string& s, std::string_view tail) {
    // The size test must come first, or the unsigned subtraction would wrap for a name shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string list_key(std::string_view kind, bool running) {
    return std::string(kind) + "/" + (running ? "1" : "0");
}

}  // namespace

Footsteps::Footsteps(std::filesystem::path root, Sfx* sfx, int64_t seed)
    : _root(std::move(root)), _sfx(sfx), _rng(seed) {}

const StepKind* Footsteps::kind_row(std::string_view kind) {
    for (const StepKind& k : KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}

const std::vector<std::filesystem::path>& Footsteps::files(std::string_view kind, bool running) {
    const std::string key = list_key(kind, running);
    // Empty lists are cached too, so an unknown kind or a missing folder is not looked up again.
    if (auto it = _files.find(key); it != _files.end()) return it->second;
    Lists lists;
    if (const StepKind* row = kind_row(kind)) {
        ++_listings;
        std::vector<std::filesystem::path> walk, run;
        std::error_code ec;
        const std::filesystem::path dir = _root / std::string(FOLDER) / std::string(row->folder);
        // The error code keeps a missing or unreadable folder from throwing; the loop just ends
        // with what it has found.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!ends_with(name, ".ogg") || name.find("_land") != std::string::npos) continue;
            (name.find("_run") != std::string::npos ? run : walk).push_back(it->path());
        }
        // Directory order is the file system's: sorted, a seeded pick is the same everywhere.
        std::sort(walk.begin(), walk.end());
        std::sort(run.begin(), run.end());
        // A surface recorded for one gait only uses those samples for both.
        lists.walk = walk.empty() ? run : walk;
        lists.run = run.empty() ? walk : run;
    }
    // Both gaits are stored from one listing. References returned from the map stay valid as later
    // kinds are added.
    _files[list_key(kind, true)] = std::move(lists.run);
    _files[list_key(kind, false)] = std::move(lists.walk);
    return _files[key];
}

StepPick Footsteps::_synth(std::string_view kind) {
    StepPick p;
    if (_sfx) p.stream = _sfx->step(kind, _rng.randi_range(0, 999));
    // The pitch of the kind's row applies to recorded samples only: resin plays its files at 0.9
    // but its synthesised step at 1.0.
    p.pitch = 1.0;
    return p;
}

StepPick Footsteps::pick(std::string_view kind, bool running) {
    const std::vector<std::filesystem::path>& list = files(kind, running);
    if (list.empty()) return _synth(kind);
    const std::filesystem::path& path = list[size_t(_rng.randi_range(0, int64_t(list.size()) - 1))];
    const std::string key = path.string();
    auto it = _samples.find(key);
    if (it == _samples.end()) {
        ++_loads;
        std::shared_ptr<engine::PcmStream> s = engine::AudioDecoder::load_file(path);
        if (s) s->set_loop(engine::LoopMode::NONE);
        // A failed load is stored as null, so the file is not tried again at every step.
        it = _samples.emplace(key, std::move(s)).first;
    }
    if (!it->second) return _synth(kind);
    const StepKind* row = kind_row(kind);
    return {it->second, row ? row->pitch : 1.0};
}
