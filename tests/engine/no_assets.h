#pragma once
// For the scope of one test, a resource folder of its own that holds none of
// the game's files: what would load a model falls back to the look it has
// without one.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class NoAssets {
public:
    NoAssets() {
        const char* old = std::getenv("LUMIVARDEN_ASSETS");
        _had_old = old != nullptr;
        if (old) _old = old;
        static int n = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("lv_no_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        std::filesystem::create_directories(_dir);
        setenv("LUMIVARDEN_ASSETS", _dir.c_str(), 1);
    }
    ~NoAssets() {
        if (_had_old)
            setenv("LUMIVARDEN_ASSETS", _old.c_str(), 1);
        else
            unsetenv("LUMIVARDEN_ASSETS");
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    NoAssets(const NoAssets&) = delete;
    NoAssets& operator=(const NoAssets&) = delete;

private:
    std::filesystem::path _dir;
    std::string _old;
    bool _had_old = false;
};
