#pragma once
#include <string>

namespace engine {

// A linked GLSL ES 3.00 program.
class GLShader {
 public:
  ~GLShader();
  bool Build(const std::string& name, const char* vertexSrc, const char* fragmentSrc);
  unsigned id() const { return program_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned program_ = 0;
};

}  // namespace engine
