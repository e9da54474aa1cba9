/*
 * Compiles a vertex and a fragment source and links them into one GL program, logging the driver's
 * message and returning false when a stage or the link fails.
 */
#include "engine/render/gl/GLShader.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Returns 0 on failure, a name GL never gives to a real shader, so Build can test the result
// directly.
GLuint Compile(GLenum type, const char* src, const std::string& name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zero byte is kept, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Debug::LogError("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLShader::~GLShader() {
  if (program_) glDeleteProgram(program_);
}

bool GLShader::Build(const std::string& name, const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // An attached shader is only marked for deletion here and goes away together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Debug::LogError("shader " + name + " (link): " + log);
    return false;
  }
  return true;
}

// Gives -1 for a name the linked program does not use.
int GLShader::Uniform(const char* n) const { return glGetUniformLocation(program_, n); }
void GLShader::Use() const { glUseProgram(program_); }

}  // namespace engine
