#pragma once
// Filling the writers' templates. A template holds "{he|she}" pairs for the
// forms that follow the bot's gender ("{понял|поняла}") and "$name" places
// for the request's values; a choice among several templates is drawn from
// a seed, so one bot's lines vary but a seed always gives the same line.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

class Phrases {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    // The template with every pair resolved and every "$name" replaced by its
    // value ("" for an unknown name); the first letter is made upper case.
    static std::string fill(std::string_view pattern, const Values& values, bool female);
    // One of the templates, chosen by the seed.
    static std::string_view pick(std::span<const std::string_view> patterns, uint64_t seed);
    // First letter to upper case (Cyrillic and Latin).
    static std::string capitalise(std::string_view text);
    // The text cut at a sentence or word end to at most max_bytes.
    static std::string clip(std::string_view text, size_t max_bytes);
};
