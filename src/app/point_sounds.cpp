/*
 * Plays one-shot sounds at fixed points: both public methods pick a stream and its settings, and
 * _play starts a player and keeps it alive in _playing.
 */
#include "app/point_sounds.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"

PointSounds::PointSounds(Sfx& sfx, engine::AudioDevice& audio) : _sfx(sfx), _audio(audio) {}

// Defined here, where AudioPlayer is a complete type that the unique_ptrs can delete.
PointSounds::~PointSounds() = default;

void PointSounds::twig_snap(const glm::dvec3& at, int64_t seed) {
    _play(_sfx.twig_snap(seed), at, _rng.randf_range(1.35, 1.6), -4.0, 6.0, 0.0);
}

void PointSounds::grave_crumble(const glm::dvec3& at, int seed) {
    _play(_sfx.grave_crumble(seed), at, 1.0, 0.0, 9.0, 45.0);
}

void PointSounds::_play(Sfx::Stream stream, const glm::dvec3& at, double pitch, double db, double unit,
                        double max_distance) {
    // Finished players go when the next sound is asked for, not the moment they end.
    std::erase_if(_playing, [](const auto& p) { return !p->playing(); });
    if (!stream) return;
    std::unique_ptr<engine::AudioPlayer> p = _audio.create_positional_player();
    p->set_stream(std::move(stream));
    p->set_pitch(pitch);
    p->set_volume_db(db);
    p->set_unit_size(unit);
    if (max_distance > 0.0) p->set_max_distance(max_distance);
    p->set_position(at);
    p->play();
    _playing.push_back(std::move(p));
}
