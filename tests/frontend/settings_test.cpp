/*
 * Checks Settings as a player meets it: each start() is a new store that reads the same file, as a
 * new run of the game would. Values pass through three layers, the table of defaults, then the
 * file, then the adjustments made at start, and the tests tell these apart by writing a file,
 * starting, and starting again. Changes stay in memory until save_all(), except for one phone
 * adjustment that is written during the start. The last tests cover damaged files, text that looks
 * like file syntax, failed writes and the audio buses.
 */
#include "frontend/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_buses.h"
#include "engine/files/json_file.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, standing in for the user data folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("lv_settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id and test name may have left, since a
        // leftover file would change what a first start sees.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path file() const { return _dir / "settings.cfg"; }
    void write(const std::string& text) const {
        // Binary mode keeps line ends and odd bytes just as the test gives them.
        std::ofstream out(file(), std::ios::binary);
        out << text;
    }
    std::string read() const { return engine::read_file(file()).value_or(""); }
    // One run of the game: a new store over the same file.
    Settings start(bool phone = false) const { return Settings(file(), phone); }

    fs::path _dir;
};

// The fallback lies outside every expected value, so a missing key shows up as a mismatch.
double real(Settings& s, const char* key) { return s.get_real(key, -999.0); }

}  // namespace

TEST_F(SettingsTest, first_desktop_start_has_every_default_and_writes_nothing) {
    Settings s = start();
    struct Case {
        const char* key;
        SettingValue want;
    };
    // Comparison covers the stored type as well as the value, hence int64_t(8): a real 8.0 would
    // not be equal.
    const Case cases[] = {
        {"master_volume", 0.8},        {"music_volume", 0.15},      {"render_distance", int64_t(8)},
        {"clouds", true},              {"shadows", true},           {"brightness", 1.0},
        {"day_time", 0.08},            {"creative", false},         {"render_scale", 0.7},
        {"dense_foliage", false},      {"show_fps", false},         {"day_length", 1800.0},
        {"start_with_ship", false},    {"start_with_observatory", false},
        {"load_on_start", false},      {"nick", std::string("Игрок")}, {"mic_gain", 3.0},
        {"voice_volume", 1.0},         {"server_ip", std::string()}, {"server_port", int64_t(27015)},
        {"cave_scares", true},         {"move_buttons", true},      {"btn_scale", 1.0},
        {"btn_alpha", 1.0},            {"dpad_alpha", 1.0},         {"skin", int64_t(-1)},
        {"hero_name", std::string()},  {"look_sens", 1.0},          {"tutorial_offered", false},
    };
    ASSERT_EQ(std::size(cases), 29u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.get_v(c.key), c.want);
    }
    // Together with the table above this shows that there are no other keys. A new default must be
    // added to the table and to these counts.
    EXPECT_EQ(s.keys().size(), 29u);
    // With no file there was nothing to migrate, so the flag is not set either.
    EXPECT_FALSE(s.get_v("render_scale_v2").has_value());
    EXPECT_FALSE(s.is_mobile());
    s.set_v("nick", std::string("Вера"));
    // Setting a value changes memory only; the file appears with save_all().
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(s.save_all());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(start().get_v("nick"), SettingValue(std::string("Вера")));
}

TEST_F(SettingsTest, fallbacks_matter_only_for_keys_the_table_lacks) {
    Settings s = start();
    // The default -1 wins over the caller's 0 because the table has this key, even though nobody
    // has set it.
    EXPECT_EQ(s.get_v("skin", int64_t(0)), SettingValue(int64_t(-1)));
    EXPECT_EQ(s.get_v("save_slot", std::string("none")), SettingValue(std::string("none")));
    EXPECT_FALSE(s.get_v("save_slot").has_value());
    s.set_v("save_slot", std::string("slot2"));
    EXPECT_EQ(s.get_v("save_slot", std::string("none")), SettingValue(std::string("slot2")));
}

TEST_F(SettingsTest, render_scale_migration_runs_once_after_the_flag_is_stored) {
    {
        Settings first = start();  // no file: the migration flag is not set
        first.set_v("render_scale", 1.0);
        first.save_all();
    }
    {
        Settings second = start();
        // The file exists but lacks the flag, so the stored 1.0 is replaced by 0.7 once. The save
        // below writes the flag along with the new 1.0, which the third start then leaves alone.
        EXPECT_DOUBLE_EQ(real(second, "render_scale"), 0.7);
        EXPECT_EQ(second.get_v("render_scale_v2"), SettingValue(true));
        second.set_v("render_scale", 1.0);
        second.save_all();
    }
    Settings third = start();
    EXPECT_DOUBLE_EQ(real(third, "render_scale"), 1.0);
}

TEST_F(SettingsTest, forced_values_and_the_music_volume_fix_apply_at_every_start) {
    struct Case {
        const char* line;
        const char* key;
        double want;
    };
    // Only values close to 0.45 are replaced, so 0.4505 becomes 0.15 while 0.4 and 0.5 count as
    // the player's choice. Day length, day time and creative return to their defaults whatever the
    // file says.
    const Case cases[] = {
        {"music_volume=0.45", "music_volume", 0.15}, {"music_volume=0.4505", "music_volume", 0.15},
        {"music_volume=0.4", "music_volume", 0.4},   {"music_volume=0.5", "music_volume", 0.5},
        {"day_length=600.0", "day_length", 1800.0},  {"day_time=0.5", "day_time", 0.08},
        {"creative=true", "creative", 0.0},          {"render_scale=0.9", "render_scale", 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The flag keeps the render scale migration out of the way; without it the stored 0.9
        // would come back as 0.7.
        write(std::string("[game]\n") + c.line + "\nrender_scale_v2=true\n");
        Settings s = start();
        // A bool reads as a number here, so creative switched off gives 0.0.
        EXPECT_NEAR(real(s, c.key), c.want, 1e-12);
        s.save_all();
        // The same again at the next start.
        Settings again = start();
        EXPECT_NEAR(real(again, c.key), c.want, 1e-12);
    }
}

TEST_F(SettingsTest, first_phone_start_takes_the_phone_defaults_in_memory) {
    Settings s = start(/*phone=*/true);
    EXPECT_TRUE(s.is_mobile());
    EXPECT_EQ(s.get_v("render_distance"), SettingValue(int64_t(4)));
    EXPECT_EQ(s.get_v("render_scale"), SettingValue(0.5));
    EXPECT_EQ(s.get_v("clouds"), SettingValue(false));
    EXPECT_EQ(s.get_v("shadows"), SettingValue(false));
    EXPECT_EQ(s.get_v("dense_foliage"), SettingValue(true));
    EXPECT_EQ(s.get_v("mobile_light_v1"), SettingValue(true));
    // The flag is set in memory, yet a first start leaves no file behind.
    EXPECT_FALSE(fs::exists(file()));
    // Once saved, a later start does not lighten again.
    s.set_v("clouds", true);
    s.save_all();
    Settings later = start(true);
    EXPECT_EQ(later.get_v("clouds"), SettingValue(true));
}

TEST_F(SettingsTest, a_phone_file_without_the_flag_is_lightened_once_and_written_at_once) {
    write("[game]\nrender_scale=0.9\nclouds=true\nshadows=true\nrender_distance=10\nrender_scale_v2=true\n");
    {
        Settings s = start(true);
        EXPECT_DOUBLE_EQ(real(s, "render_scale"), 0.5);
        EXPECT_EQ(s.get_v("clouds"), SettingValue(false));
        EXPECT_EQ(s.get_v("shadows"), SettingValue(false));
        // An existing file keeps its own distance of 10; the phone value of 4 applies only when
        // there is no file.
        EXPECT_EQ(s.get_v("render_distance"), SettingValue(int64_t(10)));  // not lightened
    }
    // No save_all() was called above, so the start itself stored the flag together with the
    // lighter values.
    EXPECT_NE(read().find("mobile_light_v1=true"), std::string::npos);  // written at that start
    // The same kind of file with the flag present: the heavier values are now the player's own and
    // must stay.
    write("[game]\nrender_scale=0.9\nclouds=true\nmobile_light_v1=true\nrender_scale_v2=true\n");
    Settings again = start(true);
    EXPECT_DOUBLE_EQ(real(again, "render_scale"), 0.9);
    EXPECT_EQ(again.get_v("clouds"), SettingValue(true));
}

TEST_F(SettingsTest, extra_keys_survive_loads_and_writes) {
    write("[game]\nsave_slot=\"slot3\"\nnick=\"Ян\"\ngame_over_reason=\"drowned\"\nfrom_a_mod=42\n");
    {
        Settings s = start();
        EXPECT_EQ(s.get_v("save_slot"), SettingValue(std::string("slot3")));
        EXPECT_EQ(s.get_v("from_a_mod"), SettingValue(int64_t(42)));
        const std::vector<std::string> keys = s.keys();
        // The nick line adds no extra, since that key has its place among the 29 defaults. The
        // four are the three unknown keys and the migration flag.
        ASSERT_EQ(keys.size(), 29u + 4u);  // defaults, then extras in file order, then the flag
        EXPECT_EQ(keys[29], "save_slot");
        EXPECT_EQ(keys[30], "game_over_reason");
        EXPECT_EQ(keys[31], "from_a_mod");
        EXPECT_EQ(keys[32], "render_scale_v2");
        s.set_v("nick", std::string("Ира"));
        s.save_all();
    }
    Settings again = start();
    EXPECT_EQ(again.get_v("game_over_reason"), SettingValue(std::string("drowned")));
    EXPECT_EQ(again.get_v("from_a_mod"), SettingValue(int64_t(42)));
    EXPECT_EQ(again.get_v("nick"), SettingValue(std::string("Ира")));
}

TEST_F(SettingsTest, bad_files_give_defaults_or_what_could_be_read) {
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        SettingValue want;
        bool migrated;  // the file counted as read: render_scale_v2 is set
    };
    std::string binary;
    // The multiplier is odd, so the low byte runs through all 256 values, zero bytes, quotes and
    // line ends included, 16 times over. The result is the same in each run.
    for (int i = 0; i < 4096; ++i) binary.push_back(char((i * 7919 + 13) & 0xFF));
    // One unreadable value costs only itself: a text cut off or badly quoted falls back to its
    // default, while the lines read before it still count. Only the empty and the binary file
    // count as not read at all, which the missing flag shows.
    const Case cases[] = {
        {"empty", "", "master_volume", 0.8, false},
        {"binary", binary, "render_distance", int64_t(8), false},
        {"truncated mid-value", "[game]\nmaster_volume=0.5\nnick=\"Ив", "master_volume", 0.5, true},
        {"truncated text keeps its default", "[game]\nmaster_volume=0.5\nnick=\"Ив", "nick", std::string("Игрок"), true},
        {"no section game", "[other]\nmaster_volume=0.3\n", "master_volume", 0.8, true},
        {"keys before any section", "master_volume=0.3\n[game]\nclouds=false\n", "master_volume", 0.8, true},
        {"duplicated key: the last wins", "[game]\nskin=2\nskin=5\n", "skin", int64_t(5), true},
        {"escaped quote", "[game]\nnick=\"a\\\"b\"\n", "nick", std::string("a\"b"), true},
        {"escaped newline", "[game]\nnick=\"a\\nb\"\n", "nick", std::string("a\nb"), true},
        {"equals sign in a text", "[game]\nnick=\"a=b\"\n", "nick", std::string("a=b"), true},
        {"unquoted text is unreadable", "[game]\nnick=a=b\n", "nick", std::string("Игрок"), true},
        {"stray quote is unreadable", "[game]\nnick=\"a\"b\"\nclouds=false\n", "nick", std::string("Игрок"), true},
        {"wrong type is kept as stored", "[game]\nrender_distance=\"far\"\n", "render_distance", std::string("far"), true},
        {"crlf lines", "[game]\r\nskin=3\r\n", "skin", int64_t(3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        Settings s = start();
        EXPECT_EQ(s.get_v(c.key), c.want);
        EXPECT_EQ(s.get_v("render_scale_v2").has_value(), c.migrated);
    }
    // A reader that needs a number from a wrong-typed value gets its fallback.
    write("[game]\nrender_distance=\"far\"\nmaster_volume=true\n");
    Settings s = start();
    EXPECT_EQ(s.get_int("render_distance", 8), 8);
    // A bool is the exception: true converts to 1.0, so the fallback of 0.8 is not used.
    EXPECT_DOUBLE_EQ(s.get_real("master_volume", 0.8), 1.0);
}

TEST_F(SettingsTest, text_values_written_back_cannot_create_keys_or_sections) {
    // Written without escapes, the quote would end the text, and the lines after it would read as
    // a new section with its own master_volume. The backslash, carriage return and tab must come
    // back unchanged too.
    const std::string hostile = "x\"\n[evil]\nmaster_volume=0.0\n\\\r\ttail";
    {
        Settings s = start();
        s.set_v("nick", hostile);
        s.set_v("hero_name", std::string("=[game]="));
        ASSERT_TRUE(s.save_all());
    }
    // Reads the file without Settings in between, so that a stray section or key cannot go
    // unnoticed. The count is 29, without the flag, because the store was started with no file.
    engine::KeyFile kf;
    ASSERT_TRUE(kf.load(file()));
    EXPECT_EQ(kf.sections(), std::vector<std::string>{"game"});
    EXPECT_EQ(kf.keys("game").size(), 29u);
    Settings again = start();
    EXPECT_EQ(again.get_v("nick"), SettingValue(hostile));
    EXPECT_EQ(again.get_v("hero_name"), SettingValue(std::string("=[game]=")));
    EXPECT_DOUBLE_EQ(real(again, "master_volume"), 0.8);
}

TEST_F(SettingsTest, a_failed_write_is_silent_and_keeps_the_values) {
    fs::create_directories(_dir / "blocker");
    Settings blocked(_dir / "blocker", false);  // a folder where the file should be
    blocked.set_v("skin", int64_t(4));
    // The failure is reported only through the return value; the new skin stays usable in memory.
    EXPECT_FALSE(blocked.save_all());
    EXPECT_EQ(blocked.get_v("skin"), SettingValue(int64_t(4)));
    EXPECT_TRUE(fs::is_directory(_dir / "blocker"));
}

TEST_F(SettingsTest, apply_audio_sets_master_and_an_existing_music_bus) {
    engine::AudioBuses buses;
    Settings s = start();
    s.apply_audio(buses);  // before the music node made its bus: only Master
    // Applying must not create the music bus, only set it when it is there.
    EXPECT_EQ(buses.count(), 1);
    // Volume turns into decibels as 20 * log10(v): 0.8 gives -1.9382, and the default music volume
    // of 0.15 gives -16.4782.
    EXPECT_NEAR(buses.volume_db(0), -1.9382, 1e-4);
    const int music = buses.add("Music");
    s.apply_audio(buses);
    EXPECT_NEAR(buses.volume_db(music), -16.4782, 1e-4);
    struct Case {
        double volume;
        bool muted;
        double db;
    };
    // Near zero the bus is muted, as the logarithm has no finite value at 0. Above 1.0 the volume
    // is capped, so 1.7 gives 0 dB. The muted cases come first, so 0.5 also proves that the mute
    // is lifted again.
    const Case cases[] = {{0.0, true, 0}, {0.001, true, 0}, {0.5, false, -6.0206}, {1.0, false, 0.0}, {1.7, false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        s.set_v("music_volume", c.volume);
        s.apply_audio(buses);
        EXPECT_EQ(buses.is_muted(music), c.muted);
        // The level of a muted bus is left unchecked, so db means nothing in those two cases.
        if (!c.muted) {
            EXPECT_NEAR(buses.volume_db(music), c.db, 1e-4);
        }
    }
    // Muting the music must not spread to Master.
    EXPECT_FALSE(buses.is_muted(0));
}
