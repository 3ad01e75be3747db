/*
 * Gives each test a fresh directory, fills its saves folder on request and removes it at the end.
 * The Save reads its time through the fixture, so changing now changes the time of later saves.
 */
#pragma once
// A user data folder of its own per test, and a Save bound to it with a
// clock the test sets.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/files/json_file.h"
#include "frontend/save.h"

struct SaveFolder {
    std::filesystem::path dir;
    double now = 1000.0;
    Save save;

    // Relies on dir being declared before save. The clock captures this, so a copied fixture would
    // still read the original's now.
    SaveFolder() : dir(make_dir()), save(dir) { save.unix_now = [this] { return now; }; }
    ~SaveFolder() {
        // Access is restored first, since a test may have locked the folder; errors are swallowed.
        std::error_code ec;
        std::filesystem::permissions(saves(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path saves() const { return dir / "saves"; }
    void put(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories(saves());
        ASSERT_TRUE(engine::write_file_atomic(saves() / file, text));
    }
    void put_slot(const std::string& slot, const engine::Json& doc) const { put(slot + ".json", doc.dump()); }

    static std::filesystem::path make_dir() {
        static int n = 0;
        const auto d = std::filesystem::temp_directory_path() /
                       ("lv_save_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }
};
