#include "engine/render/shader.h"

#include <cctype>
#include <string_view>

namespace engine {

namespace {

size_t skip_space(std::string_view code, size_t at) {
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
    return at;
}

// Whether the code holds `<type> <name> (` — with `empty_args`, `<type> <name>()`.
// Scanned by hand: shaders are made on the main thread while chunks stream
// in, and building a regular expression for each one cost about a tenth of a
// millisecond.
bool declares(std::string_view code, std::string_view type, std::string_view name, bool empty_args) {
    for (size_t at = code.find(type); at != std::string_view::npos; at = code.find(type, at + 1)) {
        size_t p = at + type.size();
        const size_t after_type = skip_space(code, p);
        if (after_type == p || code.substr(after_type, name.size()) != name) continue;
        p = skip_space(code, after_type + name.size());
        if (p >= code.size() || code[p] != '(') continue;
        if (!empty_args) return true;
        p = skip_space(code, p + 1);
        if (p < code.size() && code[p] == ')') return true;
    }
    return false;
}

}  // namespace

Shader::Shader(ShaderMode mode, std::string code)
    : _mode(mode),
      _code(std::move(code)),
      _has_vertex(declares(_code, "void", "vertex", true)),
      _has_fragment(declares(_code, "void", "fragment", true)),
      _has_sky(declares(_code, "void", "sky", true)),
      _has_light(declares(_code, "float", "light", false)) {}

}  // namespace engine
