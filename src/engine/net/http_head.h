#pragma once
// The head of one HTTP/1.1 request as a small service reads it: the request
// line, the header lines, and the query or form values of
// application/x-www-form-urlencoded text. Pure functions; nothing here
// trusts the text it is given.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpHead {
    std::string method;  // "GET", "POST", ...
    std::string target;  // the path with its query, "/" when missing
    std::string path;    // the target before any "?"
    std::string query;   // after the first "?" up to a further "?"
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent, values trimmed

    // The request line and header lines of `head` (up to the empty line).
    static HttpHead parse(std::string_view head);
    // The value of the first header of that name, letter case ignored.
    std::optional<std::string> header(std::string_view name) const;
    // Every value of every header of that name, in order.
    std::vector<std::string> headers_named(std::string_view name) const;
};

class HttpForm {
public:
    // %XX decoded, "+" read as a blank. A "%" not followed by two hex digits
    // stays as it is; the bytes that come out are not checked here.
    static std::string decode(std::string_view text);
    // %XX for every byte but letters, digits and "-._~".
    static std::string encode(std::string_view text);
    // The value of the first "name=" piece of an "&"-joined text, decoded;
    // empty when there is none.
    static std::string value(std::string_view pairs, std::string_view name);
};

// Equal texts in a time that does not depend on where they differ.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace engine
