#include "audio/voice.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "audio/voice_codec.h"
#include "engine/core/log.h"

Voice::Voice(Links links) : _links(std::move(links)) {}

Voice::~Voice() = default;

std::function<std::unique_ptr<VoiceNode>()> Voice::factory(engine::AudioDevice* audio, engine::CaptureKind capture,
                                                           SettingLookup settings) {
    return [audio, capture, settings]() -> std::unique_ptr<VoiceNode> {
        Links links;
        links.audio = audio;
        if (audio && capture != engine::CaptureKind::NONE)
            links.capture = engine::open_capture_input(capture, audio->mix_rate());
        links.settings = settings;
        return std::make_unique<Voice>(std::move(links));
    };
}

double Voice::setting(std::string_view key, double fallback) const {
    if (!_links.settings) return fallback;
    const std::optional<engine::KeyValue> v = _links.settings(key);
    if (!v) return fallback;
    if (const double* d = std::get_if<double>(&*v)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(&*v)) return double(*i);
    return fallback;
}

double Voice::volume_db() const { return 20.0 * std::log10(std::max(setting("voice_volume", VOICE_VOLUME), MIN_VOLUME)); }

void Voice::setup_mic() {
    if (_set_up) return;
    _set_up = true;
    if (!_links.capture || !_links.audio) {
        mic_problem = OFF_IN_BUILD;
        mic_ok = false;
        engine::log_warn("[voice] audio input is off in this build");
        return;
    }
    // The microphone goes through a muted bus: the player never hears it.
    engine::AudioBuses& buses = _links.audio->buses();
    const int mic = buses.add("Mic");
    buses.set_mute(mic, true);
    _packer.set_capture_rate(_links.capture->rate());
    mic_ok = true;
}

bool Voice::start_talk() {
    setup_mic();
    if (!mic_ok) return false;
    if (!_links.capture->start()) {
        // Asked again on the next press; the game goes on without voice.
        mic_problem = NO_MICROPHONE;
        return false;
    }
    mic_problem.clear();
    // Whatever waited from before this press is not this utterance.
    _links.capture->clear();
    _packer.reset();
    _send_left = 0.0;
    talking = true;
    return true;
}

void Voice::stop_talk() {
    talking = false;
    if (_links.capture) _links.capture->stop();
}

void Voice::_process(double dt_seconds) {
    capture_step(dt_seconds);
    follow_speakers();
}

void Voice::capture_step(double dt_seconds) {
    engine::CaptureDevice* capture = _links.capture.get();
    if (capture) capture->advance(dt_seconds);
    if (!talking || !capture) {
        level = 0.0;
        return;
    }
    _send_left -= dt_seconds;
    if (_send_left > 0.0) return;
    // Set, not added to: a packet goes out every 0.06 s stretched to whole frames.
    _send_left = SEND_EVERY;
    _frames.clear();
    const int frames = capture->take_frames(_frames);
    if (frames <= 0) return;
    _bytes.clear();
    level = _packer.pack(_frames.data(), frames, setting("mic_gain", MIC_GAIN), _bytes);
    if (_bytes.empty() || !net || !net->online()) return;
    if (_bytes.size() <= VoiceCodec::MAX_PACKET) {
        net->send_voice_up(_bytes);
        ++_sent;
        return;
    }
    // A stalled frame took more than a packet may carry: the server would
    // drop it whole, so it goes out in pieces.
    for (const std::vector<uint8_t>& piece : VoicePacker::split(_bytes, VoiceCodec::MAX_PACKET)) {
        net->send_voice_up(piece);
        ++_sent;
    }
}

void Voice::hear(int peer, const std::vector<uint8_t>& data) {
    if (data.empty() || data.size() > VoiceCodec::MAX_PACKET || !_links.audio) return;
    auto it = _voices.find(peer);
    if (it == _voices.end() || !it->second.player) {
        const std::optional<glm::dvec3> head = net ? net->speaker_head(peer) : std::nullopt;
        if (!head) return;  // not shown here: another planet, or not yet seen
        Speaker s;
        s.pb = std::make_shared<engine::GeneratorStream>(VoiceCodec::RATE, BUFFER_SEC);
        s.player = _links.audio->create_positional_player();
        s.player->set_generator(s.pb);
        s.player->set_unit_size(UNIT_SIZE);
        s.player->set_max_distance(VOICE_RANGE);
        s.player->set_max_db(MAX_DB);
        s.player->set_volume_db(volume_db());
        s.player->set_position(*head);
        s.player->play();
        it = _voices.insert_or_assign(peer, std::move(s)).first;
    }
    Speaker& s = it->second;
    // Only what fits plays: at most 0.4 s of a speaker waits, the rest is dropped.
    const int n = std::min(int(data.size()), s.pb->frames_available());
    _decoded.resize(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        const float v = VoiceCodec::decode(data[size_t(i)]);
        _decoded[size_t(i) * 2] = v;
        _decoded[size_t(i) * 2 + 1] = v;
    }
    s.pb->push_frames(_decoded.data(), n);
    ++_heard;
}

void Voice::apply_volume() {
    const double db = volume_db();
    for (auto& [peer, s] : _voices)
        if (s.player) s.player->set_volume_db(db);
}

void Voice::follow_speakers() {
    for (auto it = _voices.begin(); it != _voices.end();) {
        const std::optional<glm::dvec3> head = net ? net->speaker_head(it->first) : std::nullopt;
        if (!head) {
            // The figure went away (left, or changed planet): so does its voice.
            it = _voices.erase(it);
            continue;
        }
        it->second.player->set_position(*head);
        ++it;
    }
}
