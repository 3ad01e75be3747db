#include "engine/render/shader.h"

#include <regex>

namespace engine {

namespace {
bool defines(const std::string& code, const char* fn) {
    const std::regex re(std::string("void\\s+") + fn + "\\s*\\(\\s*\\)");
    return std::regex_search(code, re);
}
bool defines_light(const std::string& code) {
    static const std::regex re("float\\s+light\\s*\\(");
    return std::regex_search(code, re);
}
}  // namespace

Shader::Shader(ShaderMode mode, std::string code)
    : _mode(mode),
      _code(std::move(code)),
      _has_vertex(defines(_code, "vertex")),
      _has_fragment(defines(_code, "fragment")),
      _has_sky(defines(_code, "sky")),
      _has_light(defines_light(_code)) {}

}  // namespace engine
