// OpenGL shader programs: compiling, linking and setting uniforms.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <string>

namespace view {

// Compiles and links a program from vertex and fragment shader sources;
// throws std::runtime_error with the driver's log when that fails.
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* name);

// Uniform setters by name (a name the program does not use is ignored).
void setUniform(GLuint program, const char* name, const glm::mat4& m);
void setUniform(GLuint program, const char* name, const glm::vec3& v);
void setUniform(GLuint program, const char* name, const glm::vec4& v);
void setUniform(GLuint program, const char* name, float f);
void setUniform(GLuint program, const char* name, int i);

} // namespace view
