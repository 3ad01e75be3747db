#pragma once
// The tutorial's progress file, tutorial.json in the user data folder: the
// zones finished (0..10), whether the course was ever finished and whether
// the graduation gift still waits. It outlives every run of the course.
#include <filesystem>

struct TutorialRecord {
    int zone = 0;
    bool graduated = false;
    bool gift = false;

    friend bool operator==(const TutorialRecord&, const TutorialRecord&) = default;
};

class TutorialProgress {
public:
    static constexpr const char* FILE_NAME = "tutorial.json";
    static constexpr int ZONES = 10;

    // The file in the user data folder.
    TutorialProgress();
    explicit TutorialProgress(std::filesystem::path file) : _file(std::move(file)) {}

    // The record on disk. Members that are missing or of the wrong type keep
    // their defaults and the zone is clamped into 0..10; a file that is
    // there but unreadable as a record is rewritten with what was read.
    TutorialRecord load() const;
    // One line of compact JSON, members in alphabetical order, written to a
    // temporary file and renamed into place; false leaves the old file.
    bool save(const TutorialRecord& r) const;
    bool graduated() const { return load().graduated; }
    // True once after a graduation: the gift is marked as taken.
    bool take_gift() const;

    const std::filesystem::path& file() const { return _file; }

private:
    std::filesystem::path _file;
};
