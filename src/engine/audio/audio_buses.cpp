/*
 * Keeps the mixer's buses in a list where a bus's index is its identity. Buses are appended and
 * not removed or reordered here, so an index stays good once handed out. gain() finds a bus by
 * name and multiplies its way along the sends to Master.
 */
#include "engine/audio/audio_buses.h"

#include "engine/audio/audio_math.h"

namespace engine {

AudioBuses::AudioBuses() { _buses.push_back(Bus{std::string(MASTER)}); }

int AudioBuses::find(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
        if (_buses[i].name == name) return i;
    return -1;
}

int AudioBuses::add(std::string_view name, std::string_view send_to) {
    if (const int existing = find(name); existing >= 0) return existing;
    const int send = find(send_to);
    // The send was looked up before this push, so a bus that names itself as its send feeds
    // Master.
    _buses.push_back(Bus{std::string(name), send < 0 ? 0 : send});
    return count() - 1;
}

const std::string& AudioBuses::name(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? _buses[index].name : none;
}

void AudioBuses::set_volume_db(int index, double db) {
    if (index >= 0 && index < count()) _buses[index].volume_db = db;
}

double AudioBuses::volume_db(int index) const { return index >= 0 && index < count() ? _buses[index].volume_db : 0.0; }

void AudioBuses::set_mute(int index, bool muted) {
    if (index >= 0 && index < count()) _buses[index].muted = muted;
}

bool AudioBuses::is_muted(int index) const { return index >= 0 && index < count() && _buses[index].muted; }

double AudioBuses::gain(std::string_view name) const {
    int index = find(name);
    if (index < 0) index = 0;
    double g = 1.0;
    // Sends only point at earlier buses, so the walk always ends at Master.
    for (int steps = 0; index >= 0 && steps <= count(); ++steps) {
        const Bus& bus = _buses[index];
        if (bus.muted) return 0.0;
        // Multiplying linear gains equals adding decibels: a bus at -6 dB sending to Master at -6
        // dB gives about 0.501 * 0.501 = 0.251, which is -12 dB.
        g *= db_to_linear(bus.volume_db);
        index = bus.send;
    }
    return g;
}

}  // namespace engine
