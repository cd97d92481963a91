#pragma once
// A linked GLSL program. Sources are written once for both OpenGL 3.3 core and OpenGL
// ES 3.0, without a #version line: the right one (and ES's default precisions) is put in
// front when the program is built for the context at hand.

#include <string>
#include <string_view>

#include "platform/render/Gl.h"

namespace Platform {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; false with `error` giving the shader's name and the driver's log.
    bool Build(const Gl& gl, std::string_view name, std::string_view vertex,
               std::string_view fragment, std::string& error);

    GLuint Id() const { return _program; }
    void Use() const { _gl->UseProgram(_program); }
    // -1 for a name the program lacks (the driver may drop unused uniforms).
    GLint Uniform(const char* name) const { return _gl->GetUniformLocation(_program, name); }

private:
    const Gl* _gl = nullptr;
    GLuint _program = 0;
};

// The first line a shader of this context starts with.
std::string ShaderHeader(const Gl& gl, bool fragment);

}  // namespace Platform
