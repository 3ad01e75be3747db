#include "engine/render/shader.h"

#include <regex>

namespace engine {

namespace {
bool defines(const std::string& code, const char* fn) {
    const std::regex re(std::string("void\\s+") + fn + "\\s*\\(\\s*\\)");
    return std::regex_search(code, re);
}
}  // namespace

bool Shader::has_vertex() const { return defines(_code, "vertex"); }
bool Shader::has_fragment() const { return defines(_code, "fragment"); }
bool Shader::has_sky() const { return defines(_code, "sky"); }

}  // namespace engine
