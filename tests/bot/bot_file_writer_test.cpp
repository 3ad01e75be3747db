#include "bot/bot_file_writer.h"

#include <gtest/gtest.h>

#include "engine/files/json_file.h"
#include "net/net_rig.h"

namespace fs = std::filesystem;

namespace {

std::string text_of(const fs::path& p) { return engine::read_file(p).value_or("<none>"); }

}  // namespace

// The writer hands every file to the disk whole, the latest text of each,
// by the time flush() returns and by the time the writer goes, and leaves
// no temporary file behind.
TEST(BotFileWriter, every_file_ends_with_its_latest_text_after_a_flush_and_after_the_writer_goes) {
    TestDir dir;
    const auto file = [&dir](int k) { return dir.path / "bots" / ("f" + std::to_string(k) + ".json"); };
    {
        BotFileWriter w;
        for (int round = 0; round < 20; ++round)
            for (int k = 0; k < 5; ++k) w.write(file(k), "{\"round\":" + std::to_string(round) + "}");
        w.flush();
        for (int k = 0; k < 5; ++k) EXPECT_EQ(text_of(file(k)), "{\"round\":19}") << k;
        // Handed over just before the writer goes: written all the same.
        for (int k = 0; k < 5; ++k) w.write(file(k), "last " + std::to_string(k));
        BotFileWriter::Write road = w.road();
        road(file(9), "by the road");
    }
    for (int k = 0; k < 5; ++k) EXPECT_EQ(text_of(file(k)), "last " + std::to_string(k));
    EXPECT_EQ(text_of(file(9)), "by the road");
    for (const auto& e : fs::directory_iterator(dir.path / "bots")) EXPECT_NE(e.path().extension(), ".tmp");
}
