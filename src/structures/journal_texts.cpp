/*
 * Turns one text file into named lists of lines that log notes draw on. load reads the file and
 * hands its bytes to parse, which walks them line by line and files each kept line under the
 * latest bracketed header. Lookups go through section, which answers a missing or empty list with
 * a readable placeholder. shared keeps one parsed copy for the whole run.
 */
#include "structures/journal_texts.h"

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"

namespace {

// Lists ASCII blanks only, so trimming can't cut into a multi-byte UTF-8 letter, whose bytes are
// all 0x80 or above.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Whole UTF-8 sequences only (no overlongs, surrogates or stray bytes): a
// line of a file in another encoding is left out, not shown as garbage.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) len = 1, cp = c;
        else if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else return false;
        if (i + size_t(len) > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Smallest code point allowed for each length. The bytes C0 80 decode to 0, below the 0x80
        // a two-byte form needs, and are refused; D0 9A gives 0x10 << 6 | 0x1A = 0x41A and passes.
        static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(len);
    }
    return true;
}

}  // namespace

const JournalTexts& JournalTexts::shared() {
    static const JournalTexts texts = load(engine::resource_path(TEXTS_PATH));
    return texts;
}

JournalTexts JournalTexts::load(const std::filesystem::path& path) {
    const std::optional<std::string> text = engine::read_file(path);
    if (!text) {
        engine::log_warn("log_note: нет файла " + path.string());
        JournalTexts empty;
        empty._path = path.string();
        return empty;
    }
    return parse(*text, path.string());
}

JournalTexts JournalTexts::parse(std::string_view text, std::string path) {
    JournalTexts out;
    out._path = std::move(path);
    // A byte order mark would otherwise stick to the first line and hide a '[' or '#' there.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string current;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // The last line may lack a newline; text then becomes empty, which ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == '#' || !valid_utf8(line)) continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            current = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // Lines ahead of the first header land under the empty name, and a header that comes twice
        // adds to the same list.
        out._sections[current].emplace_back(line);
    }
    return out;
}

std::vector<std::string> JournalTexts::section(const std::string& header) const {
    if (auto it = _sections.find(header); it != _sections.end() && !it->second.empty()) return it->second;
    return {"(текст журнала не найден: раздел [" + header + "] в " + _path + ")"};
}
