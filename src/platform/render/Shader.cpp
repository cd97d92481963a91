/*
 * Builds GLSL programs from sources that carry no version line. Build compiles the vertex stage,
 * then the fragment stage, links them, and replaces the held program only once everything has
 * succeeded, so a failed rebuild leaves the previous one usable. A failure deletes the GL objects
 * made on the way and passes on the driver's log. The Gl given to Build is kept by pointer and
 * must outlive the Shader.
 */
#include "platform/render/Shader.h"

#include <fmt/format.h>

#include <vector>

namespace Platform {

std::string ShaderHeader(const Gl& gl, bool fragment) {
    if (!gl.gles)
        return "#version 330 core\n";
    return fragment ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      "precision highp sampler2D;\n"
                    : "#version 300 es\nprecision highp float;\n";
}

namespace {

GLuint Compile(const Gl& gl, GLenum type, std::string_view source, std::string& log) {
    // GLSL wants #version ahead of any code, so the header goes first. It shifts the line numbers
    // in the driver's log: by 1 on desktop, by 4 for an ES fragment shader and 2 for an ES vertex
    // shader.
    const std::string text = ShaderHeader(gl, type == GL_FRAGMENT_SHADER) + std::string(source);
    GLuint shader = gl.CreateShader(type);
    const char* p = text.c_str();
    gl.ShaderSource(shader, 1, &p, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 when there is no log; at least
        // one zeroed byte keeps the buffer a valid empty string.
        std::vector<char> buffer(static_cast<std::size_t>(length > 1 ? length : 1));
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        log = buffer.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Turns "a\nb\n" into "a b", so that a log fits in a one-line error.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

Shader::~Shader() {
    if (_program && _gl)
        _gl->DeleteProgram(_program);
}

bool Shader::Build(const Gl& gl, std::string_view name, std::string_view vertex,
                   std::string_view fragment, std::string& error) {
    _gl = &gl;
    std::string log;
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = fmt::format("shader \"{}\" (vertex) does not compile: {}", name, OneLine(log));
        return false;
    }
    GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        gl.DeleteShader(vs);
        error = fmt::format("shader \"{}\" (fragment) does not compile: {}", name, OneLine(log));
        return false;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // A shader still attached is only marked for deletion; GL frees it together with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<std::size_t>(length > 1 ? length : 1));
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        gl.DeleteProgram(program);
        error = fmt::format("shader \"{}\" does not link: {}", name, OneLine(buffer.data()));
        return false;
    }
    if (_program)
        gl.DeleteProgram(_program);
    _program = program;
    return true;
}

}  // namespace Platform
