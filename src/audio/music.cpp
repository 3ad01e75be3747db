/*
 * Plays shuffled music with separate day and night playlists, and a rain loop on a second player
 * over it. Changing the mode fades the current track down, switches lists at the bottom and fades
 * the new track up, while the rain has a fade of its own. Each frame advances both fades and, near
 * the end of a track, has a worker decode the next one. Nothing sounds before start(), and without
 * an audio device the players are never made, so the later calls do little more than remember the
 * rain's state.
 */
#include "audio/music.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_decoder.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"

namespace {

// How far a slide has come; the tolerance lets frames that add up to its
// length end it despite rounding in the sum.
double slide_fraction(double t, double duration) {
    // A zero duration also ends here, before the division.
    if (t >= duration - 1e-9) return 1.0;
    return t / duration;
}

}  // namespace

Music::Links Music::resource_links(engine::AudioDevice* audio, int64_t shuffle_seed) {
    Links l;
    l.audio = audio;
    l.load = [](std::string_view path) -> engine::PcmStreamPtr {
        return engine::AudioDecoder::load_file(engine::resource_path(path));
    };
    l.exists = [](std::string_view path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(engine::resource_path(path), ec);
    };
    l.shuffle_seed = shuffle_seed;
    l.prefetch = true;
    return l;
}

Music::Music() : Music(Links{}) {}

Music::Music(Links links) : engine::Node("Music"), _links(std::move(links)), _rng(_links.shuffle_seed) {}

Music::~Music() = default;

void Music::start() {
    if (_started) return;
    _started = true;
    engine::AudioDevice* audio = _links.audio;
    if (!audio) return;
    // The bus is added only once, since another music node may already have made it on the same
    // device.
    if (audio->buses().find(BUS) < 0) audio->buses().add(BUS, engine::AudioBuses::MASTER);
    for (std::string_view p : NIGHT_PATHS)
        if (_links.exists && _links.exists(p)) _night_tracks.push_back(p);
    _player = audio->create_player();
    _player->set_bus(std::string(BUS));
    _player->finished.connect([this] { _on_track_finished(); });
    _reshuffle();
    _play_current();
    // A missing or unreadable rain file means no rain loop, not a broken game.
    engine::PcmStreamPtr rain = _links.load ? _links.load(RAIN_SOUND) : nullptr;
    if (!rain) {
        engine::log_warn("[audio] the rain loop is missing; rain plays no sound");
        return;
    }
    // The loop mode is set on a copy, so the loaded stream itself stays unchanged.
    auto looped = std::make_shared<engine::PcmStream>(*rain);
    looped->set_loop(engine::LoopMode::FORWARD);
    _rain_player = audio->create_player();
    _rain_player->set_bus(std::string(BUS));
    _rain_player->set_stream(std::move(looped));
    _rain_player->set_volume_db(SILENT_DB);
}

void Music::_reshuffle() {
    PlayList& list = active_list();
    int last = -1;
    // The index may already be one past the end: after the third of three tracks it is 3, and the
    // clamp brings it back to 2, the track just heard.
    if (!list.order.empty()) last = list.order[size_t(std::clamp(list.index, 0, int(list.order.size()) - 1))];
    const int n = active_count();
    list.order.resize(size_t(n));
    for (int k = 0; k < n; ++k) list.order[size_t(k)] = k;
    // Shuffles in place from the back, swapping each entry with one at or before it. If track 2
    // ended the last pass and the result is 2, 0, 1, the swap below makes it 0, 2, 1.
    for (int k = n - 1; k > 0; --k) std::swap(list.order[size_t(k)], list.order[size_t(_rng.randi_range(0, k))]);
    // A new pass never begins with the track that ended the last one.
    if (n > 1 && list.order[0] == last) std::swap(list.order[0], list.order[1]);
    list.index = 0;
}

void Music::_play_current() {
    PlayList& list = active_list();
    // A mode's list is empty until its first use, so its first shuffle happens here.
    if (list.order.empty() || list.index >= int(list.order.size())) _reshuffle();
    PlayList& now = active_list();
    const std::string_view path = active_path(now.order[size_t(now.index)]);
    engine::PcmStreamPtr track = load_track(path);
    if (!track) {
        // Idle: no end of stream follows, so silence lasts until the next switch.
        _current = {};
        return;
    }
    _current = path;
    // A looping stream would never finish, and the playlist moves on only when a track does. The
    // copy leaves the loaded stream's own mode alone.
    if (track->loop_mode() != engine::LoopMode::NONE) {
        auto once = std::make_shared<engine::PcmStream>(*track);
        once->set_loop(engine::LoopMode::NONE);
        track = std::move(once);
    }
    _player->set_stream(std::move(track));
    _player->play();
    step_prefetch();
}

// Asked every frame near the end; a track already decoded ahead is not decoded again.
void Music::step_prefetch() {
    if (!_player || !_player->playing() || !_player->stream()) return;
    if (_player->stream()->length_seconds() - _player->playback_position() > PREFETCH_AHEAD) return;
    prefetch_next(true);
}

engine::PcmStreamPtr Music::load_track(std::string_view path) {
    if (!_links.load) return nullptr;
    // Only a prefetch of this very path is used; for another path the file is decoded here, on the
    // calling thread.
    if (_prefetched && _prefetch_path == path) {
        // The task may still be decoding. Without the wait the slot could be empty and the track
        // would be taken for missing.
        _pool->wait(_prefetch_task);
        engine::PcmStreamPtr got;
        {
            engine::MutexLock lock(_prefetched->mutex);
            got = std::move(_prefetched->stream);
        }
        _prefetched.reset();
        _prefetch_path = {};
        return got;
    }
    return _links.load(path);
}

void Music::prefetch_next(bool after_current) {
    if (!_links.prefetch || !_links.load) return;
    const PlayList& list = active_list();
    const int next = list.index + (after_current ? 1 : 0);
    // Past the end a new shuffle decides, and that is not known yet.
    if (list.order.empty() || next >= int(list.order.size())) return;
    const std::string_view path = active_path(list.order[size_t(next)]);
    if (_prefetched && _prefetch_path == path) return;
    if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
    auto slot = std::make_shared<Prefetched>();
    auto load = _links.load;
    // The task owns its slot and a copy of the loader and never touches the node, so a prefetch
    // replaced by a newer one just finishes into a slot nobody reads.
    _prefetch_task = _pool->submit("music_prefetch", [slot, load, path] {
        engine::PcmStreamPtr s = load(path);
        engine::MutexLock lock(slot->mutex);
        slot->stream = std::move(s);
    });
    _prefetched = std::move(slot);
    _prefetch_path = path;
}

void Music::_on_track_finished() {
    PlayList& list = active_list();
    ++list.index;
    if (list.index >= int(list.order.size())) _reshuffle();
    _play_current();
}

void Music::set_night(bool on) {
    if (!_player || on == _night) return;
    _night = on;
    // With no night tracks both modes share the day's list, so a playing track carries on without
    // a fade.
    if (_night_tracks.empty()) {
        if (!_player->playing()) _play_current();
        return;
    }
    // The switch plays the entry after the one this mode left off at.
    prefetch_next(true);
    // A running fade stops where it stands; the new one starts from there.
    _fade = {};
    if (_player->playing()) {
        // The mode has already changed, but the old track plays on until step_fade reaches the
        // bottom and switches.
        _fade = {FadeStage::DOWN, _player->volume_db(), DIP_DB, FADE_OUT, 0.0};
        return;
    }
    _switch_track();
    start_fade_up();
}

void Music::_switch_track() {
    ++_switches;
    _player->stop();
    _player->set_volume_db(SWITCH_DB);
    PlayList& list = active_list();
    // Moves past the entry this mode played last. A list not used yet stays at 0 and is shuffled
    // in _play_current.
    if (!list.order.empty()) ++list.index;
    _play_current();
}

// Starts from the player's present volume, so it must follow _switch_track, which sets the low
// starting level.
void Music::start_fade_up() { _fade = {FadeStage::UP, _player->volume_db(), 0.0, FADE_IN, 0.0}; }

void Music::step_fade(double dt) {
    if (_fade.stage == FadeStage::NONE || !_player) return;
    _fade.t += dt;
    const double f = slide_fraction(_fade.t, _fade.duration);
    _player->set_volume_db(_fade.from + (_fade.to - _fade.from) * f);
    if (f < 1.0) return;
    if (_fade.stage == FadeStage::DOWN) {
        _switch_track();
        start_fade_up();
    } else {
        _fade = {};
    }
}

void Music::set_rain(bool on) {
    if (!_rain_player || on == _rain_on) {
        // Without a rain loop the wish is still remembered.
        if (!_rain_player) _rain_on = on;
        return;
    }
    _rain_on = on;
    _rain_tw = {};  // stopped where it stands: an early stop never stops the loop
    if (on) {
        // Rain that returns during its fade-out is still playing, so it rises from its present
        // level without restarting the loop.
        if (!_rain_player->playing()) {
            _rain_player->set_volume_db(SILENT_DB);
            _rain_player->play();
        }
        _rain_tw = {true, false, _rain_player->volume_db(), rain_level_db(), RAIN_IN, 0.0};
    } else {
        _rain_tw = {true, true, _rain_player->volume_db(), SILENT_DB, RAIN_OUT, 0.0};
    }
}

void Music::set_rain_heavy(double heaviness) {
    _rain_heavy = std::clamp(heaviness, 0.0, 1.0);
    // During a fade the new heaviness is only stored, because step_rain sets the volume each frame
    // and would overwrite it.
    if (_rain_player && _rain_on && !_rain_tw.running) _rain_player->set_volume_db(rain_level_db());
}

void Music::step_rain(double dt) {
    if (!_rain_tw.running || !_rain_player) return;
    _rain_tw.t += dt;
    const double f = slide_fraction(_rain_tw.t, _rain_tw.duration);
    _rain_player->set_volume_db(_rain_tw.from + (_rain_tw.to - _rain_tw.from) * f);
    if (f < 1.0) return;
    // Read before the reset below clears it.
    const bool stop = _rain_tw.stop_at_end;
    _rain_tw = {};
    if (stop) _rain_player->stop();
}

void Music::_process(double delta_seconds) {
    step_fade(delta_seconds);
    step_rain(delta_seconds);
    step_prefetch();
}
