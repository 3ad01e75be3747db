/*
 * Plays the hero's survival sounds through three players. Each public method picks a stream,
 * usually a random variant from Sfx, and hands it to _play(), which sets place, volume and a
 * random pitch before starting it. The cry and the meal share _body, so the later of the two takes
 * over that player.
 */
#include "player/survival_fx.h"

#include "audio/sfx.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_device.h"
#include "engine/files/user_paths.h"

SurvivalFx::SurvivalFx(Sfx* sfx, engine::AudioDevice* audio, int64_t seed) : _sfx(sfx), _audio(audio), _rng(seed) {
    if (_audio) {
        _body = _audio->create_positional_player();
        _body->set_unit_size(10.0);
        _body->set_max_db(0.0);
    }
}

SurvivalFx::~SurvivalFx() = default;

void SurvivalFx::_play(engine::AudioPlayer* player, engine::PcmStreamPtr stream, const glm::dvec3& at, double lo,
                       double hi, double db) {
    // Without an audio device _body stays null, and hurt() relies on this check to do nothing.
    if (!player || !stream) return;
    player->set_position(at);
    player->set_volume_db(db);
    player->set_pitch(_rng.randf_range(lo, hi));
    player->set_stream(std::move(stream));
    player->play();
}

void SurvivalFx::hurt(const glm::dvec3& at) {
    if (_sfx) _play(_body.get(), _sfx->hurt(_rng.randi_range(0, 999)), at, 0.94, 1.08, 0.0);
}

void SurvivalFx::sizzle() {
    if (!_sfx || !_audio) return;
    if (!_sizzle) _sizzle = _audio->create_player();
    _play(_sizzle.get(), _sfx->sizzle(_rng.randi_range(0, 999)), glm::dvec3(0.0), 0.92, 1.1, -4.0);
}

void SurvivalFx::eat(const glm::dvec3& at) {
    if (!_audio) return;
    // The file is loaded anew at each meal; a null result falls through to the chew, which needs
    // Sfx.
    if (engine::PcmStreamPtr file = engine::AudioDecoder::load_file(engine::resource_path(EAT_SOUND))) {
        _play(_body.get(), std::move(file), at, 0.97, 1.05, 0.0);
        return;
    }
    if (_sfx) _play(_body.get(), _sfx->chew(_rng.randi_range(0, 999)), at, 0.92, 1.1, 0.0);
}

void SurvivalFx::snore(bool on) {
    if (!on) {
        _snore.reset();
        return;
    }
    if (!_sfx || !_audio) return;
    // A repeated "on" replaces the player and starts a new snore.
    _snore = _audio->create_player();
    _play(_snore.get(), _sfx->snore(_rng.randi_range(0, 999)), glm::dvec3(0.0), 1.0, 1.0, -6.0);
}
