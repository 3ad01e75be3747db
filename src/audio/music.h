#pragma once
// Music: the node "Music" that plays the background music. A shuffled play
// list of day tracks, a second one of night tracks that the World switches to
// at nightfall with a cross-fade, and a rain loop that rises and falls with
// the weather. The tracks are asset files; a missing one leaves the player
// idle, never the game broken. One node lives under the main menu and one
// under the World; each starts playing when it enters the tree. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/rng.h"
#include "engine/pool/worker_pool.h"
#include "engine/scene/node.h"

class Music final : public engine::Node {
public:
    static constexpr std::array<std::string_view, 10> TRACKS = {
        "music/Pixel Memories.mp3", "music/Pixel Memories 2.mp3", "music/Pixel Memories 3.mp3",
        "music/Pixel Memories 4.mp3", "music/Ambient.mp3",         "music/Ambient2.mp3",
        "music/Ambient3.mp3",        "music/Ambient4.mp3",         "music/Ambient5.mp3",
        "music/Ambient6.mp3",
    };
    static constexpr std::array<std::string_view, 3> NIGHT_PATHS = {
        "music/Exploration Drone.mp3", "music/Vast Quiet.mp3", "music/Vast Unexplored.mp3"};
    static constexpr std::string_view RAIN_SOUND = "music/rain.mp3";
    static constexpr std::string_view BUS = "Music";

    static constexpr double FADE_OUT = 2.5;
    static constexpr double FADE_IN = 2.0;
    static constexpr double RAIN_IN = 1.2;
    static constexpr double RAIN_OUT = 1.5;
    static constexpr double SILENT_DB = -80.0;
    static constexpr double DIP_DB = -40.0;      // where a switch fade-out ends
    static constexpr double SWITCH_DB = -30.0;   // where the new track's fade-in starts
    static constexpr double RAIN_LIGHT_DB = -6.0;
    static constexpr double RAIN_HEAVY_GAIN_DB = 5.5;
    // The next track is decoded in the last this many seconds of the one
    // playing: decoded as soon as a track began, two whole tracks were held
    // in memory all the time.
    static constexpr double PREFETCH_AHEAD = 30.0;

    // Where the tracks come from. Without an audio device the node only
    // remembers what it was told (the dedicated server, tests of others).
    struct Links {
        engine::AudioDevice* audio = nullptr;
        // The decoded asset at a resource path, nullptr when it is missing or bad.
        std::function<engine::PcmStreamPtr(std::string_view path)> load;
        // Whether the asset exists (night tracks are looked for at start).
        std::function<bool(std::string_view path)> exists;
        int64_t shuffle_seed = 0;
        // Decode the track that will play next on a worker thread near the
        // end of the current one, so a track change does not stall a frame.
        // `load` must then be safe on another thread.
        bool prefetch = false;
    };
    // Links that load from the resource folder.
    static Links resource_links(engine::AudioDevice* audio, int64_t shuffle_seed);

    Music();
    explicit Music(Links links);
    ~Music() override;

    // Called by the World's night watch when night begins or ends at the player.
    void set_night(bool on);
    // Called every frame with whether rain falls at the player.
    void set_rain(bool on);
    // The rain's heaviness 0..1, right after set_rain.
    void set_rain_heavy(double heaviness);

    bool rain_on() const { return _rain_on; }
    double rain_heavy() const { return _rain_heavy; }
    bool night() const { return _night; }
    // Whether a volume slide of the track or the rain player is running.
    bool fading() const { return _fade.stage != FadeStage::NONE; }
    bool rain_sliding() const { return _rain_tw.running; }

    // One play list per mode: a permutation of the mode's tracks and the
    // position of the one that plays.
    struct PlayList {
        std::vector<int> order;
        int index = 0;
    };
    const PlayList& play_list(bool night_list) const { return _lists[night_list ? 1 : 0]; }
    const std::vector<std::string_view>& night_tracks() const { return _night_tracks; }
    // The path the track player was last given, empty when none.
    std::string_view current_path() const { return _current; }
    int switch_count() const { return _switches; }

    // Read by the game-over screen, which fades and stops them itself;
    // nullptr before start() or when there is no audio device.
    engine::AudioPlayer* player() const { return _player.get(); }
    engine::AudioPlayer* rain_player() const { return _rain_player.get(); }

    // Start-up; runs once, when the node enters the tree.
    void start();

protected:
    void _enter_tree() override { start(); }
    void _process(double delta_seconds) override;

private:
    std::unique_ptr<engine::AudioPlayer> _player;
    std::unique_ptr<engine::AudioPlayer> _rain_player;
    enum class FadeStage { NONE, DOWN, UP };
    struct Fade {
        FadeStage stage = FadeStage::NONE;
        double from = 0.0, to = 0.0, duration = 0.0, t = 0.0;
    };
    struct RainSlide {
        bool running = false;
        bool stop_at_end = false;
        double from = 0.0, to = 0.0, duration = 0.0, t = 0.0;
    };

    bool night_active() const { return _night && !_night_tracks.empty(); }
    PlayList& active_list() { return _lists[night_active() ? 1 : 0]; }
    int active_count() const { return night_active() ? int(_night_tracks.size()) : int(TRACKS.size()); }
    std::string_view active_path(int k) const { return night_active() ? _night_tracks[size_t(k)] : TRACKS[size_t(k)]; }
    double rain_level_db() const { return RAIN_LIGHT_DB + RAIN_HEAVY_GAIN_DB * _rain_heavy; }

    void _reshuffle();
    void _play_current();
    void _on_track_finished();
    void _switch_track();
    void start_fade_up();
    void step_fade(double dt);
    void step_rain(double dt);
    // The track at a path: the prefetched one when it is that path.
    engine::PcmStreamPtr load_track(std::string_view path);
    // Starts decoding what the active list plays after its current entry.
    void prefetch_next(bool after_current);
    // Starts the prefetch that the playing track has come near enough its end for.
    void step_prefetch();

    Links _links;
    engine::Rng _rng;
    bool _started = false;
    std::vector<std::string_view> _night_tracks;
    bool _night = false;
    std::array<PlayList, 2> _lists;
    Fade _fade;
    bool _rain_on = false;
    double _rain_heavy = 0.0;
    RainSlide _rain_tw;
    std::string_view _current;
    int _switches = 0;
    struct Prefetched {
        engine::Mutex mutex;
        engine::PcmStreamPtr stream;
    };
    std::string_view _prefetch_path;
    engine::TaskId _prefetch_task = 0;
    std::shared_ptr<Prefetched> _prefetched;
    // Last, so it is joined before anything its jobs might read goes away.
    std::unique_ptr<engine::WorkerPool> _pool;
};
