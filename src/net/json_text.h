#pragma once
// Compact JSON text written straight into one growing buffer. The world
// file's bulk (tens of thousands of prop rows next to a million edits) costs a
// copied node tree, its text and a second copy of that text when it goes
// through a document and dump(); written here, it is formatted once, in place.
// The text reads back to the same values: integers stay integers, reals keep
// a fraction or an exponent, and a non-finite real is null, as dump() has it.
#include <cstdint>
#include <string>

#include "engine/files/json_file.h"

class JsonText {
public:
    static void integer(std::string& out, int64_t v);
    // The shortest text that reads back as the same double.
    static void real(std::string& out, double v);
    // A quoted string; invalid UTF-8 becomes U+FFFD instead of failing the
    // whole document over one stray byte.
    static void string(std::string& out, const std::string& s);
    // An object key that is a number in memory: "42".
    static void id_key(std::string& out, int64_t id);
    static void value(std::string& out, const engine::Json& v);
};
