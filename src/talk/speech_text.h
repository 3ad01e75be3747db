#pragma once
// A bot's written line made ready to be read aloud: the abbreviations and
// marks of written answers become words or pauses, as a person reads them:
// "2 шт. «Картошка»" is read "2 штуки Картошка".
#include <string>
#include <string_view>

class SpeechText {
public:
    static std::string prepare(std::string_view line);
    // "штука", "штуки" or "штук" to follow the count n.
    static std::string_view pieces_word(long n);
};
