#pragma once
// A linked GL program with its uniform locations cached by name.
#include <string>
#include <unordered_map>

#include "engine/render/gl/gl.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (and the GL log as an error) when a stage fails to compile or
    // the program fails to link; label names it in the log.
    bool build(const std::string& vertex_src, const std::string& fragment_src, const std::string& label);
    bool valid() const { return _id != 0; }
    GLuint id() const { return _id; }
    GLint location(const std::string& name);

    uint64_t pass_serial = 0;  // last pass whose shared uniforms were set

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _locations;
};

// Removes the named stage function (and its body) from code, so a stage's
// compiler never sees the other stage's function.
std::string strip_function(const std::string& code, const std::string& name);

}  // namespace engine
