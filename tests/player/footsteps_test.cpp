/*
 * Builds throwaway sound folders and checks which samples a kind of ground gets and what plays
 * when none can be used. files gives the list for walking or running, with either one standing in
 * when the other is empty; pick returns a loaded stream and its pitch. listings and loads count
 * the disk work, which shows that results are kept between calls.
 */
#include "player/footsteps.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/sfx.h"

namespace fs = std::filesystem;

namespace {

struct StepFolder {
    fs::path root;
    StepFolder() {
        // The process id and test name keep tests running side by side out of each other's folder,
        // which the destructor removes.
        root = fs::temp_directory_path() / ("lv_steps_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
    }
    ~StepFolder() { fs::remove_all(root); }
    // The default bytes are no real sound, which is enough where only file names are compared.
    void put(const std::string& sub, const std::string& name, const std::string& bytes = "not a sound") {
        const fs::path dir = root / "sounds/footsteps" / sub;
        fs::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // One of the game's own samples, copied in.
    void put_real(const std::string& sub, const std::string& name) {
        const fs::path dir = root / "sounds/footsteps" / sub;
        fs::create_directories(dir);
        // The source is the same grass sample whatever folder or name is asked for. copy_file
        // throws if that name is already there.
        fs::copy_file(fs::path(LV_SOURCE_DIR) / "assets/sounds/footsteps/grass/grass_01.ogg", dir / name);
    }
};

std::vector<std::string> names(const std::vector<fs::path>& list) {
    std::vector<std::string> out;
    // The order is kept, so the tests compare it too.
    for (const fs::path& p : list) out.push_back(p.filename().string());
    return out;
}

}  // namespace

TEST(Footsteps, lists_serve_walking_and_running_for_each_other_and_skip_landings) {
    StepFolder dir;
    dir.put("grass", "g_run_1.ogg");
    dir.put("grass", "g_run_2.ogg");
    dir.put("dirt", "d1.ogg");
    dir.put("dirt", "d1_land.ogg");
    dir.put("dirt", "notes.txt");
    dir.put("dirt", "d2.wav");
    dir.put("wood", "w_1.ogg");
    dir.put("wood", "w_run_1.ogg");
    Footsteps steps(dir.root, nullptr, 1);
    struct Case {
        const char* kind;
        bool running;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"grass", false, {"g_run_1.ogg", "g_run_2.ogg"}},  // only running samples: they serve walking too
        {"grass", true, {"g_run_1.ogg", "g_run_2.ogg"}},
        {"dirt", true, {"d1.ogg"}},                        // only walking samples: they serve running
        {"dirt", false, {"d1.ogg"}},
        {"wood", false, {"w_1.ogg"}},
        {"wood", true, {"w_run_1.ogg"}},
        {"lava", false, {}},                               // a kind the table does not know
        {"sand", false, {}},                               // no folder at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " running " << c.running);
        EXPECT_EQ(names(steps.files(c.kind, c.running)), c.want);
    }
    // Grass, dirt, wood and sand make the four. Sand counts though its folder is missing; lava is
    // unknown and adds no listing.
    EXPECT_EQ(steps.listings(), 4) << "each known kind's folder listed once for both lists";
}

TEST(Footsteps, picks_load_once_with_the_kinds_pitch_and_fall_back_to_the_synthesised_step) {
    StepFolder dir;
    // The resin kind reads its samples from the slime folder, and slag below reads from gravel.
    dir.put_real("slime", "s_1.ogg");
    dir.put("gravel", "broken.ogg", "OggS but not really a vorbis stream");
    fs::create_directories(dir.root / "sounds/footsteps/snow");
    Sfx sfx;
    Footsteps steps(dir.root, &sfx, 5);

    for (int k = 0; k < 5; ++k) {
        const StepPick resin = steps.pick("resin", false);
        ASSERT_TRUE(resin.stream);
        EXPECT_DOUBLE_EQ(resin.pitch, 0.9);
        EXPECT_GT(resin.stream->frame_count(), 1000);
    }
    EXPECT_EQ(steps.loads(), 1);

    struct Case {
        const char* kind;
        const char* why;
    };
    const Case fallbacks[] = {{"slag", "a corrupt sample"}, {"snow", "an empty folder"}, {"sand", "no folder"}};
    for (const Case& c : fallbacks) {
        SCOPED_TRACE(c.why);
        const StepPick p = steps.pick(c.kind, false);
        ASSERT_TRUE(p.stream);
        EXPECT_DOUBLE_EQ(p.pitch, 1.0) << "the synthesised step plays at 1.0, not the kind's pitch";
    }
    steps.pick("slag", true);
    // One load for resin and one failed try for the broken file, which is not repeated for
    // running. Snow and sand had nothing to load.
    EXPECT_EQ(steps.loads(), 2) << "the broken file is tried once";
}
