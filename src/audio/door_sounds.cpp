/*
 * Plays each swing on its own positional player, so overlapping swings don't cut each other off.
 * The players are owned here and swept at the start of the next swing.
 */
#include "audio/door_sounds.h"

#include <algorithm>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"

DoorSounds::DoorSounds(Sfx& sfx, engine::AudioDevice& audio, engine::PcmStreamPtr door_stream, int64_t seed)
    : _sfx(sfx), _audio(audio), _door(std::move(door_stream)), _rng(seed) {}

DoorSounds::~DoorSounds() = default;

void DoorSounds::swung(const glm::dvec3& at, bool gate, bool open) {
    // Finished players stay in the list until this sweep, which is why playing() counts the active
    // ones instead of taking the size.
    std::erase_if(_players, [](const auto& p) { return !p->playing(); });
    engine::PcmStreamPtr stream;
    double pitch = 1.0;
    if (gate) {
        stream = _sfx.gate(open, _rng.randi_range(0, 999));
        pitch = _rng.randf_range(0.94, 1.06);
    } else {
        if (!_door) return;
        stream = _door;
        // One recording serves both ways: the two pitch ranges don't overlap, so opening and
        // shutting stay distinguishable.
        pitch = open ? _rng.randf_range(0.98, 1.06) : _rng.randf_range(0.86, 0.94);
    }
    if (!stream) return;
    std::unique_ptr<engine::AudioPlayer> p = _audio.create_positional_player();
    p->set_stream(std::move(stream));
    p->set_unit_size(UNIT);
    p->set_max_distance(FAR);
    p->set_volume_db(QUIET_DB);
    p->set_pitch(pitch);
    p->set_position(at);
    p->play();
    _players.push_back(std::move(p));
}

int DoorSounds::playing() const {
    return int(std::count_if(_players.begin(), _players.end(), [](const auto& p) { return p->playing(); }));
}
