#pragma once
// The mixer's bus list. Bus 0 is always "Master"; others ("Music", "Mic") are
// appended by whoever needs them and send to "Master". A player's loudness is
// its own volume times the gain of its bus and of every bus that bus sends to;
// a muted bus anywhere on that road silences it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioBuses {
public:
    static constexpr std::string_view MASTER = "Master";

    AudioBuses();

    int count() const { return int(_buses.size()); }
    // The index of the bus, or -1.
    int find(std::string_view name) const;
    // Appends a bus that sends to `send_to` (Master when that is unknown) and
    // returns its index; an existing name returns the existing index.
    int add(std::string_view name, std::string_view send_to = MASTER);
    const std::string& name(int index) const;

    // Out-of-range indexes are ignored (setters) or read as a silent default.
    void set_volume_db(int index, double db);
    double volume_db(int index) const;
    void set_mute(int index, bool muted);
    bool is_muted(int index) const;

    // Linear gain of a player on the bus, through its sends; 0 when muted on the
    // way. An unknown bus name plays on Master.
    double gain(std::string_view name) const;

private:
    struct Bus {
        std::string name;
        int send = -1;  // index of the bus this one feeds, -1 for Master
        double volume_db = 0.0;
        bool muted = false;
    };
    std::vector<Bus> _buses;
};

}  // namespace engine
