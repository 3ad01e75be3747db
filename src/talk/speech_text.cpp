/*
 * Rewrites a line in one pass over its UTF-8 bytes, copying what it does not recognise. prepare()
 * remembers the number it has just copied so that a following "шт." can be spelled out by
 * pieces_word() in the form that agrees with it.
 */
#include "talk/speech_text.h"

#include <cctype>
#include <cstdlib>

std::string_view SpeechText::pieces_word(long n) {
    n = std::labs(n);
    // The last digit picks the form, except that 11 to 14 take "штук": 21 gives "штука", 11
    // "штук", 22 "штуки", 12 "штук".
    if (n % 10 == 1 && n % 100 != 11) return "штука";
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return "штуки";
    return "штук";
}

std::string SpeechText::prepare(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    long last_number = -1;  // the count just read, for the word that follows it
    size_t i = 0;
    while (i < line.size()) {
        if (std::isdigit(static_cast<unsigned char>(line[i]))) {
            size_t j = i;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
            // At most nine digits are converted, so the value fits even a 32-bit long; the digits
            // themselves are copied whole.
            last_number = std::strtol(std::string(line.substr(i, std::min<size_t>(j - i, 9))).c_str(), nullptr, 10);
            out += line.substr(i, j - i);
            i = j;
            continue;
        }
        if (line.substr(i).starts_with("шт.")) {
            // With no count before it the word is "штук". The abbreviation's full stop is consumed
            // too, so it is not read as the end of a sentence.
            out += last_number >= 0 ? std::string(pieces_word(last_number)) : std::string("штук");
            i += std::string_view("шт.").size();
            continue;
        }
        // Quotes are not read; a dash is a pause.
        if (line.substr(i).starts_with("«") || line.substr(i).starts_with("»")) {
            // Both quotes take two bytes in UTF-8, and both dashes below three, so the size of one
            // serves for either.
            i += std::string_view("«").size();
            continue;
        }
        if (line.substr(i).starts_with("—") || line.substr(i).starts_with("–")) {
            out += ',';
            i += std::string_view("—").size();
            continue;
        }
        if (line[i] != ' ') last_number = -1;  // a count belongs only to the word right after it
        out += line[i++];
    }
    return out;
}
