#include "audio/music.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>

#include "engine/audio/null_audio.h"

namespace {

// Every asset is a short stream of its own length, so the clock decides
// when a track ends; `missing` paths load as nothing and do not exist.
struct MusicRig {
    engine::NullAudio audio;
    std::set<std::string> missing;
    std::set<std::string> broken;  // exist, but do not decode
    double track_seconds = 10.0;
    std::unique_ptr<Music> music;

    bool prefetch = false;
    std::atomic<int> loads{0};

    void start(int64_t seed = 7) {
        Music::Links links;
        links.audio = &audio;
        links.load = [this](std::string_view path) -> engine::PcmStreamPtr {
            const std::string p(path);
            ++loads;
            if (missing.count(p) || broken.count(p)) return nullptr;
            return std::make_shared<engine::PcmStream>(std::vector<int16_t>(size_t(track_seconds * 100), 100), 100, 1);
        };
        links.exists = [this](std::string_view path) { return !missing.count(std::string(path)); };
        links.shuffle_seed = seed;
        links.prefetch = prefetch;
        music = std::make_unique<Music>(std::move(links));
        music->start();
    }
    void no_night_tracks() {
        for (std::string_view p : Music::NIGHT_PATHS) missing.insert(std::string(p));
    }
    void run(double seconds, double dt = 0.05) {
        const int n = int(seconds / dt + 0.5);
        for (int i = 0; i < n; ++i) {
            music->run_process(dt);
            audio.update(dt);
        }
    }
    double track_db() const { return music->player()->volume_db(); }
    double rain_db() const { return music->rain_player()->volume_db(); }
    bool is_night_path(std::string_view p) const {
        for (std::string_view n : Music::NIGHT_PATHS)
            if (n == p) return true;
        return false;
    }
};

}  // namespace

TEST(Music, day_tracks_play_in_shuffled_passes_without_an_immediate_repeat) {
    for (int64_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        MusicRig rig;
        rig.start(seed);
        ASSERT_TRUE(rig.music->player()->playing());
        std::vector<std::string> heard{std::string(rig.music->current_path())};
        for (int k = 0; k < 40; ++k) {
            rig.run(rig.track_seconds);
            heard.emplace_back(rig.music->current_path());
        }
        for (size_t k = 1; k < heard.size(); ++k) ASSERT_NE(heard[k], heard[k - 1]) << "at " << k;
        // Each pass of ten plays every day track once.
        const std::set<std::string> first_pass(heard.begin(), heard.begin() + 10);
        EXPECT_EQ(first_pass.size(), Music::TRACKS.size());
        EXPECT_EQ(rig.music->player()->bus(), "Music");
        EXPECT_GE(rig.audio.buses().find("Music"), 0);
    }
}

TEST(Music, a_one_track_list_repeats_that_track) {
    MusicRig rig;
    rig.missing = {std::string(Music::NIGHT_PATHS[1]), std::string(Music::NIGHT_PATHS[2])};
    rig.start();
    ASSERT_EQ(rig.music->night_tracks().size(), 1u);
    rig.music->set_night(true);
    rig.run(5.0);
    EXPECT_EQ(rig.music->current_path(), Music::NIGHT_PATHS[0]);
    for (int k = 0; k < 3; ++k) {
        rig.run(rig.track_seconds);
        EXPECT_EQ(rig.music->current_path(), Music::NIGHT_PATHS[0]);
        EXPECT_TRUE(rig.music->player()->playing());
    }
}

TEST(Music, nightfall_fades_out_to_minus_40_switches_and_fades_in_from_minus_30) {
    MusicRig rig;
    rig.track_seconds = 60.0;
    rig.start();
    const std::string day(rig.music->current_path());
    rig.music->set_night(true);
    rig.run(1.25);
    EXPECT_NEAR(rig.track_db(), -20.0, 0.01);
    EXPECT_EQ(rig.music->current_path(), day);
    rig.run(1.25);
    // The switch: a night track from -30 dB.
    EXPECT_EQ(rig.music->switch_count(), 1);
    EXPECT_TRUE(rig.is_night_path(rig.music->current_path()));
    EXPECT_NEAR(rig.track_db(), -30.0, 0.01);
    rig.run(1.0);
    EXPECT_NEAR(rig.track_db(), -15.0, 0.01);
    rig.run(1.0);
    EXPECT_NEAR(rig.track_db(), 0.0, 1e-9);
    EXPECT_FALSE(rig.music->fading());
}

TEST(Music, night_day_night_within_the_fade_is_one_switch_to_the_last_mode) {
    MusicRig rig;
    rig.track_seconds = 60.0;
    rig.start();
    rig.music->set_night(true);
    rig.run(1.0);  // -16 dB so far
    rig.music->set_night(false);
    EXPECT_NEAR(rig.track_db(), -16.0, 0.01);  // stopped where it stood
    rig.run(1.0);
    rig.music->set_night(true);
    const double reached = rig.track_db();
    EXPECT_LT(reached, -16.0);
    EXPECT_EQ(rig.music->switch_count(), 0);
    rig.run(0.5);
    // The new fade-out starts from the level reached.
    EXPECT_NEAR(rig.track_db(), reached + (-40.0 - reached) * 0.2, 0.01);
    rig.run(6.0);
    EXPECT_EQ(rig.music->switch_count(), 1);
    EXPECT_TRUE(rig.is_night_path(rig.music->current_path()));
    EXPECT_NEAR(rig.track_db(), 0.0, 1e-9);
}

TEST(Music, returning_to_a_mode_goes_on_after_the_entry_that_played) {
    MusicRig rig;
    rig.track_seconds = 30.0;
    rig.start();
    rig.music->set_night(true);
    rig.run(5.0);  // first night entry plays
    rig.run(30.0);  // second night entry plays
    const Music::PlayList night = rig.music->play_list(true);
    ASSERT_EQ(night.index, 1);
    const std::vector<int> order = night.order;
    rig.music->set_night(false);
    rig.run(5.0);
    rig.music->set_night(true);
    rig.run(5.0);
    EXPECT_EQ(rig.music->play_list(true).index, 2);
    EXPECT_EQ(rig.music->current_path(), Music::NIGHT_PATHS[size_t(order[2])]);

    // Had the third been playing, a new pass starts, not with it.
    rig.music->set_night(false);
    rig.run(5.0);
    rig.music->set_night(true);
    rig.run(5.0);
    const Music::PlayList& fresh = rig.music->play_list(true);
    EXPECT_EQ(fresh.index, 0);
    EXPECT_NE(fresh.order[0], order[2]);
}

TEST(Music, without_night_tracks_night_changes_nothing_but_wakes_an_idle_player) {
    MusicRig rig;
    rig.no_night_tracks();
    rig.start();
    const std::string day(rig.music->current_path());
    rig.music->set_night(true);
    EXPECT_FALSE(rig.music->fading());
    EXPECT_EQ(rig.music->current_path(), day);
    // Stopped (as the game-over screen does): the next call starts a day track at once.
    rig.music->player()->stop();
    rig.music->set_night(false);
    EXPECT_TRUE(rig.music->player()->playing());
    EXPECT_FALSE(rig.music->fading());
    EXPECT_NEAR(rig.track_db(), 0.0, 1e-9);
}

TEST(Music, rain_fades_in_and_out_and_rain_during_the_fade_out_slides_back_up) {
    MusicRig rig;
    rig.start();
    ASSERT_TRUE(rig.music->rain_player());
    EXPECT_FALSE(rig.music->rain_player()->playing());
    EXPECT_EQ(rig.rain_db(), -80.0);
    rig.music->set_rain(true);
    EXPECT_TRUE(rig.music->rain_player()->playing());
    rig.run(0.6);
    EXPECT_NEAR(rig.rain_db(), -43.0, 0.01);
    rig.run(0.6);
    EXPECT_NEAR(rig.rain_db(), -6.0, 1e-9);
    // Heavier rain follows at once once no slide runs.
    rig.music->set_rain_heavy(1.0);
    EXPECT_NEAR(rig.rain_db(), -0.5, 1e-9);

    rig.music->set_rain(false);
    rig.run(0.75);
    const double halfway = rig.rain_db();
    EXPECT_NEAR(halfway, -40.25, 0.01);
    rig.music->set_rain(true);  // stops the fade-out where it stands
    rig.run(0.6);
    EXPECT_NEAR(rig.rain_db(), halfway + (-0.5 - halfway) * 0.5, 0.01);
    rig.run(1.0);
    EXPECT_TRUE(rig.music->rain_player()->playing());
    EXPECT_NEAR(rig.rain_db(), -0.5, 1e-9);

    rig.music->set_rain(false);
    rig.run(1.5);
    EXPECT_FALSE(rig.music->rain_player()->playing());
    EXPECT_NEAR(rig.rain_db(), -80.0, 1e-9);
}

TEST(Music, heaviness_during_a_rain_slide_waits_for_the_next_fade_in) {
    MusicRig rig;
    rig.start();
    rig.music->set_rain(true);
    rig.run(0.6);
    const double mid = rig.rain_db();
    rig.music->set_rain_heavy(1.0);
    EXPECT_EQ(rig.rain_db(), mid);
    rig.run(0.6);
    EXPECT_NEAR(rig.rain_db(), -6.0, 1e-9);  // the level fixed when the fade began
    rig.music->set_rain_heavy(1.0);          // the next frame's call
    EXPECT_NEAR(rig.rain_db(), -0.5, 1e-9);
}

TEST(Music, missing_or_broken_files_leave_it_idle_and_never_crash) {
    MusicRig rig;
    for (std::string_view p : Music::TRACKS) rig.broken.insert(std::string(p));
    rig.no_night_tracks();
    rig.missing.insert(std::string(Music::RAIN_SOUND));
    rig.start();
    EXPECT_FALSE(rig.music->player()->playing());
    EXPECT_TRUE(rig.music->current_path().empty());
    EXPECT_FALSE(rig.music->rain_player());
    rig.music->set_rain(true);
    rig.music->set_rain_heavy(0.5);
    rig.music->set_night(true);
    rig.run(5.0);
    EXPECT_FALSE(rig.music->player()->playing());
    EXPECT_TRUE(rig.music->rain_on());

    // Without a sound device the node only remembers what it was told.
    Music quiet;
    quiet.start();
    quiet.set_rain(true);
    quiet.set_rain_heavy(0.3);
    quiet.set_night(true);
    EXPECT_TRUE(quiet.rain_on());
    EXPECT_DOUBLE_EQ(quiet.rain_heavy(), 0.3);
    EXPECT_FALSE(quiet.player());
}

TEST(Music, prefetching_the_next_track_changes_nothing_but_when_it_is_decoded) {
    std::vector<std::string> plain, fetched;
    for (bool prefetch : {false, true}) {
        MusicRig rig;
        rig.prefetch = prefetch;
        rig.start(11);
        std::vector<std::string>& heard = prefetch ? fetched : plain;
        heard.emplace_back(rig.music->current_path());
        for (int k = 0; k < 14; ++k) {
            rig.run(rig.track_seconds);
            heard.emplace_back(rig.music->current_path());
            if (k == 5) rig.music->set_night(true);
            if (k == 9) rig.music->set_night(false);
        }
        // Each track is decoded once, ahead or on demand; a guess that a switch
        // made stale is one decode more.
        EXPECT_LE(rig.loads.load(), 1 + 15 + 4 + 1);
    }
    EXPECT_EQ(plain, fetched);
}

// The next track is decoded only in the last half minute of a long one: one
// decoded track in memory, not two, for most of its length; and the change
// still takes the decoded one instead of decoding it again.
TEST(Music, a_long_track_has_the_next_one_decoded_only_near_its_end) {
    MusicRig rig;
    rig.prefetch = true;
    rig.track_seconds = 120.0;
    rig.start(5);
    const int at_start = rig.loads.load();  // the first track and the rain loop
    const std::string first(rig.music->current_path());
    rig.run(80.0);
    EXPECT_EQ(rig.loads.load(), at_start) << "decoded ahead with 40 s still to play";
    rig.run(41.0);
    EXPECT_NE(std::string(rig.music->current_path()), first);
    EXPECT_EQ(rig.loads.load(), at_start + 1) << "the change decoded its track again";
}
