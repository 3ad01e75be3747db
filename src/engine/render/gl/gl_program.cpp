/*
 * Turns GLSL source into a linked program and answers uniform lookups for it by name, and cuts
 * single functions out of shader code before it is compiled. A failure at any stage is logged with
 * the GL message, frees what was made so far and leaves the program invalid.
 */
#include "engine/render/gl/gl_program.h"

#include <regex>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

// Returns a shader the caller must delete, or 0 after logging the compiler's message and deleting
// it here.
GLuint compile(GLenum kind, const std::string& src, const std::string& label) {
    const GLuint sh = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, so an empty log still prints as a terminated string.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(sh, len, nullptr, log.data());
        log_error(strf("[render] %s shader '%s' failed to compile:\n%s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                       label.c_str(), log.data()));
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::build(const std::string& vs, const std::string& fs, const std::string& label) {
    const GLuint v = compile(GL_VERTEX_SHADER, vs, label);
    // Skipped when the vertex stage failed, so only that error is logged.
    const GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, label) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return false;
    }
    const GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    // Only marks the stages for deletion: GL keeps them while they are attached to prog.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        log_error(strf("[render] shader '%s' failed to link:\n%s", label.c_str(), log.data()));
        glDeleteProgram(prog);
        return false;
    }
    // Set only after a good link, as valid() tests it.
    _id = prog;
    return true;
}

// Caches -1 for absent uniforms too, so GL is asked once per name; glUniform calls ignore -1.
GLint GlProgram::location(const std::string& name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    const GLint loc = _id ? glGetUniformLocation(_id, name.c_str()) : -1;
    _locations.emplace(name, loc);
    return loc;
}

// Only a definition with an empty parameter list matches, since the pattern ends at the opening
// brace; a prototype stays.
std::string strip_function(const std::string& code, const std::string& name) {
    const std::regex re("void\\s+" + name + "\\s*\\(\\s*\\)\\s*\\{");
    std::smatch m;
    if (!std::regex_search(code, m, re)) return code;
    const size_t start = size_t(m.position(0));
    // Starts just past the opening brace, hence depth 1; a nested block takes it to 2 and back,
    // and the scan ends at 0.
    size_t i = start + size_t(m.length(0));
    int depth = 1;
    while (i < code.size() && depth > 0) {
        if (code[i] == '{') ++depth;
        else if (code[i] == '}') --depth;
        ++i;
    }
    // Keep the line count so compiler messages still point at the right line.
    std::string removed = code.substr(start, i - start);
    std::string blank;
    for (char c : removed)
        if (c == '\n') blank += '\n';
    return code.substr(0, start) + blank + code.substr(i);
}

}  // namespace engine
