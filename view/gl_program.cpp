/*
 * Builds shader programs from source text and sets their uniforms by name. linkProgram compiles
 * both stages through compile and links them, turning any failure into a std::runtime_error that
 * carries the driver's log. The setters look up a uniform's location on every call and write it
 * with the matching glUniform function.
 */
#include "view/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace view {

namespace {

// Returns the compiled shader object, or deletes it and throws; `name` only labels the message.
GLuint compile(GLenum kind, const std::string& source, const char* name) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // One byte more than the reported length, zero-filled, so log.data() ends in a terminating
        // zero even when the driver reports a length of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name + ": " + log.data());
    }
    return s;
}

} // namespace

GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* name) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Once linked, the shader objects are not needed; deleting them while attached only flags
    // them, and the driver frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetProgramInfoLog(p, length, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error(std::string("program ") + name + ": " + log.data());
    }
    return p;
}

// Every setter writes to the program currently in use, since `program` serves only to find the
// location, so the caller must have called glUseProgram on it first.
void setUniform(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void setUniform(GLuint program, const char* name, const glm::vec3& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

void setUniform(GLuint program, const char* name, const glm::vec4& v) {
    glUniform4fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

void setUniform(GLuint program, const char* name, float f) {
    glUniform1f(glGetUniformLocation(program, name), f);
}

void setUniform(GLuint program, const char* name, int i) {
    glUniform1i(glGetUniformLocation(program, name), i);
}

} // namespace view
