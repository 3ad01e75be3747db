// A mapped file shows exactly the file's bytes, and whatever is not a
// readable regular file maps to nothing rather than to a bogus size.
#include "engine/files/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using engine::MappedFile;

TEST(MappedFile, maps_a_files_bytes_and_refuses_what_is_no_readable_file) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lv_mapped_file_test";
    std::filesystem::create_directories(dir);
    std::string bytes(70000, '\0');
    // The pattern repeats every 251 bytes, which does not divide a page size, so pages mapped at a
    // wrong offset show up: byte 0 is 0, while byte 4096 is 4096 * 7 % 251 = 58.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the file is mapped.
    std::ofstream(dir / "some.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.bin", std::ios::binary).flush();
    struct Case {
        const char* name;
        std::filesystem::path path;
        bool opens;
        std::string expected;
    };
    const Case cases[] = {
        {"a file of many pages", dir / "some.bin", true, bytes},
        {"an empty file", dir / "empty.bin", true, ""},
        {"a missing file", dir / "missing.bin", false, ""},
        {"a folder", dir, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MappedFile> f = MappedFile::open(c.path);
        // An empty file must open with size 0, while a missing one gives null; the two are not the
        // same answer.
        ASSERT_EQ(f != nullptr, c.opens);
        if (!f) continue;
        ASSERT_EQ(f->size(), c.expected.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->data()), f->size()), c.expected);
    }
    std::filesystem::remove_all(dir);
}
