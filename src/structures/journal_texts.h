#pragma once
// The texts of the log notes, read from one file of lines divided into
// sections by header lines in square brackets. A section that is missing or
// empty reads as one text saying so, so a note always has something to show.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class JournalTexts {
public:
    static constexpr const char* TEXTS_PATH = "texts/journals.txt";
    static constexpr const char* CAPSULE = "Капсула";
    static constexpr const char* CRASH = "Крушение";
    static constexpr const char* WRECK = "Корабль на Петре";
    static constexpr const char* OUTPOST = "Пост Зодчих";
    static constexpr const char* PRISON = "Кузня-9";
    static constexpr const char* BIOLAB = "Биолаборатория";
    static constexpr const char* CAMP = "Стойбище Кварры";

    // The game's file from the resource folder, read once per run.
    static const JournalTexts& shared();
    // A file: a missing one gives empty sections (with a warning).
    static JournalTexts load(const std::filesystem::path& path);
    // The lines of a file's text; `path` only names it in the not-found text.
    static JournalTexts parse(std::string_view text, std::string path);

    // The texts of a section, never empty.
    std::vector<std::string> section(const std::string& header) const;

private:
    std::string _path;
    std::map<std::string, std::vector<std::string>> _sections;
};
