/*
 * Plays voices through a pool of AL sources. A voice borrows a source when it starts and gives it
 * back when it is stopped, released or played out, while its map entry lives on until release.
 * Whole streams are uploaded once into a buffer shared by their voices; generators are cut into
 * short chunks that feed keeps queued. The owner must call advance regularly: it refills
 * generators, takes back finished sources and deletes buffers whose stream is gone.
 */
#include "engine/audio/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// OpenAL Soft mixes up to 256 mono sources; leave room for other users.
constexpr int MAX_SOURCES = 200;
// Generator chunks queued ahead of the mixer.
constexpr int GENERATOR_QUEUE = 3;
constexpr double GENERATOR_CHUNK_SECONDS = 0.03;

ALCdevice* as_device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* as_context(void* p) { return static_cast<ALCcontext*>(p); }

int16_t to_pcm16(float v) {
    const float c = std::clamp(v, -1.0f, 1.0f);
    return int16_t(std::lround(c * 32767.0f));
}

}  // namespace

OpenAlAudio::OpenAlAudio(void* device, void* context, bool loopback, int rate)
    : _device(device), _context(context), _loopback(loopback), _rate(rate) {}

std::unique_ptr<OpenAlAudio> OpenAlAudio::open_default() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = 44100;
    // The rate the device really runs at; 44100 stays if the query writes nothing.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context, false, rate));
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::open_loopback(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    // Extension functions are looked up at run time, so the program also links against a library
    // without them.
    auto open_fn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render_fn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open_fn || !render_fn) return nullptr;
    ALCdevice* device = open_fn(nullptr);
    if (!device) return nullptr;
    // Pairs of key and value, ended by 0. Render fills stereo floats because of the format set
    // here, and HRTF is off so that no head filter colours the result.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudio> out(new OpenAlAudio(device, context, true, rate));
    out->_render_fn = reinterpret_cast<void*>(render_fn);
    return out;
}

// Order matters: AL refuses to delete a buffer that a source still uses, so the voices let go
// first, then the sources go, then the buffers. The context must not be current when it is
// destroyed, and the device closes last.
OpenAlAudio::~OpenAlAudio() {
    make_current();
    for (auto& [id, v] : _voices) free_source(v);
    for (unsigned s : _free_sources) alDeleteSources(1, &s);
    for (auto& [ptr, b] : _buffers) alDeleteBuffers(1, &b.buffer);
    for (unsigned b : _spare_buffers) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(as_context(_context));
    alcCloseDevice(as_device(_device));
}

// AL calls act on whichever context is current, and another device may have made its own current
// since. Methods that touch AL therefore call this first or rely on their caller having done so.
void OpenAlAudio::make_current() const {
    if (alcGetCurrentContext() != as_context(_context)) alcMakeContextCurrent(as_context(_context));
}

// The caller's buffer must hold frames × 2 floats.
bool OpenAlAudio::render(float* out, int frames) {
    if (!_loopback || !_render_fn || frames <= 0) return false;
    make_current();
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render_fn)(as_device(_device), out, frames);
    return true;
}

// Returns 0 when no source can be had. Returned sources are used again before a new one is made,
// so _sources_made counts those in the pool and those in use together.
unsigned OpenAlAudio::take_source() {
    if (!_free_sources.empty()) {
        const unsigned s = _free_sources.back();
        _free_sources.pop_back();
        return s;
    }
    if (_sources_made >= MAX_SOURCES) {
        if (!_warned_sources) log_warn("[audio] too many sounds at once; some are not played");
        _warned_sources = true;
        return 0;
    }
    ALuint s = 0;
    // Clears an older error, so that the check below sees only the result of alGenSources.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++_sources_made;
    return s;
}

// Does nothing for a voice without a source, so it may be called twice. The stop must come before
// the buffer is detached, as AL rejects that change on a playing source.
void OpenAlAudio::free_source(Voice& v) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);  // also unqueues every generator chunk
    for (unsigned b : v.queued) _spare_buffers.push_back(b);
    v.queued.clear();
    _free_sources.push_back(v.source);
    v.source = 0;
}

// Finds or uploads the stream's buffer; 0 means the upload failed. AL copies the samples, so a
// weak reference is enough and the cache keeps no stream alive. A failed upload is not cached, and
// the next start tries again.
unsigned OpenAlAudio::buffer_for(const PcmStreamPtr& stream) {
    auto it = _buffers.find(stream.get());
    if (it != _buffers.end()) {
        // The address alone proves nothing, since a new stream may lie where a freed one was; the
        // weak pointer tells them apart.
        if (it->second.stream.lock() == stream) return it->second.buffer;
        alDeleteBuffers(1, &it->second.buffer);  // an old stream at a reused address
        _buffers.erase(it);
    }
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    const ALenum format = stream->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, stream->samples().data(), ALsizei(stream->samples().size() * sizeof(int16_t)),
                 stream->rate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    _buffers[stream.get()] = StreamBuffer{stream, b};
    return b;
}

void OpenAlAudio::apply_mix(unsigned source, const VoiceMix& mix) {
    alSourcef(source, AL_GAIN, float(mix.gain));
    alSourcef(source, AL_PITCH, float(mix.pitch));
    // A voice without a position sits on the listener, which keeps a mono sound centred.
    const glm::dvec3 p = mix.positional ? mix.local_position : glm::dvec3(0.0);
    alSource3f(source, AL_POSITION, float(p.x), float(p.y), float(p.z));
}

void OpenAlAudio::voice_start(VoiceId voice, const VoiceStart& start, const VoiceMix& mix) {
    make_current();
    Voice& v = _voices[voice];
    // A restarted voice gives its old source and queued chunks back first; otherwise they would be
    // lost when v.source is overwritten.
    free_source(v);
    v.stream = start.stream;
    v.generator = start.generator;
    // Fixed for the whole play, because it picks mono or stereo chunks and AL does not accept
    // mixed formats in one queue.
    v.positional = mix.positional;
    v.source = take_source();
    // With no source the voice stays silent, and voice_playing reports false.
    if (!v.source) return;
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    // AL caps the gain at 1.0 by default, which would cut off any louder mix.
    alSourcef(v.source, AL_MAX_GAIN, 4.0f);
    apply_mix(v.source, mix);
    if (v.generator) {
        // A pooled source may still have looping on from its last stream, and a looping queue
        // would never report chunks as processed.
        alSourcei(v.source, AL_LOOPING, AL_FALSE);
        feed(v);
        return;
    }
    const unsigned buffer = buffer_for(v.stream);
    if (!buffer) {
        free_source(v);
        return;
    }
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    alSourcei(v.source, AL_LOOPING, v.stream->loop_mode() == LoopMode::FORWARD ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_SEC_OFFSET, float(start.from_seconds));
    alSourcePlay(v.source);
}

void OpenAlAudio::voice_stop(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    make_current();
    free_source(it->second);
    // Drops the frames not yet queued, so that a later start does not begin with old sound.
    if (it->second.generator) it->second.generator->clear();
}

void OpenAlAudio::voice_mix(VoiceId voice, const VoiceMix& mix) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.source) return;
    make_current();
    apply_mix(it->second.source, mix);
}

bool OpenAlAudio::voice_playing(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.source) return false;
    make_current();
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenAlAudio::voice_position(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.source || it->second.generator) return 0.0;
    make_current();
    ALfloat sec = 0.0f;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &sec);
    return sec;
}

void OpenAlAudio::voice_release(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    make_current();
    free_source(it->second);
    _voices.erase(it);
}

// Takes back the chunks AL has finished, tops the queue up and starts the source if it is not
// playing. The voice must have both a source and a generator.
void OpenAlAudio::feed(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !v.queued.empty()) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        std::erase(v.queued, b);
        _spare_buffers.push_back(b);
    }
    // At 48000 Hz a chunk is 1440 frames, so three full ones hold about 90 ms. A longer queue
    // survives longer gaps between calls but adds delay.
    const int chunk = std::max(1, int(v.generator->mix_rate() * GENERATOR_CHUNK_SECONDS));
    while (int(v.queued.size()) < GENERATOR_QUEUE) {
        _chunk.resize(size_t(chunk) * 2);
        const int got = v.generator->pop_frames(_chunk.data(), chunk);
        // A short read is still queued as a smaller chunk; only an empty generator ends the
        // filling.
        if (got <= 0) break;
        // Positional voices must be mono for AL to pan them.
        const int channels = v.positional ? 1 : 2;
        _pcm.resize(size_t(got) * channels);
        for (int i = 0; i < got; ++i) {
            const float l = _chunk[size_t(i) * 2], r = _chunk[size_t(i) * 2 + 1];
            if (channels == 1) {
                _pcm[size_t(i)] = to_pcm16(0.5f * (l + r));
            } else {
                _pcm[size_t(i) * 2] = to_pcm16(l);
                _pcm[size_t(i) * 2 + 1] = to_pcm16(r);
            }
        }
        ALuint b = 0;
        if (!_spare_buffers.empty()) {
            b = _spare_buffers.back();
            _spare_buffers.pop_back();
        } else {
            alGenBuffers(1, &b);
        }
        alBufferData(b, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, _pcm.data(),
                     ALsizei(_pcm.size() * sizeof(int16_t)), v.generator->mix_rate());
        alSourceQueueBuffers(v.source, 1, &b);
        v.queued.push_back(b);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Covers the first start as well as a source that stopped because its queue ran dry.
    if (state != AL_PLAYING && !v.queued.empty()) alSourcePlay(v.source);
}

void OpenAlAudio::advance(double /*dt_seconds*/) {
    make_current();
    for (auto& [id, v] : _voices) {
        if (!v.source) continue;
        // A silent generator voice keeps its source, since more frames may still come.
        if (v.generator) {
            feed(v);
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) free_source(v);  // played out: back to the pool
    }
    // Buffers of streams nobody holds any more.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // A voice's entry holds its stream, so a buffer still playing cannot expire here.
        if (it->second.stream.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
