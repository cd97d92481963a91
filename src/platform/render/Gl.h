#pragma once
// The OpenGL functions the renderer uses, fetched from the current context (SDL picks
// GLX or EGL, desktop GL or GL ES), never linked: one table per context. The names drop
// the "gl" prefix: gl.DrawArrays(...). Calling ::glDrawArrays directly does not link, on
// purpose, so every call goes through the context's own table.
//
// Everything listed is in both OpenGL 3.3 core and OpenGL ES 3.0.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <string>

namespace Platform {

// clang-format off
#define PLATFORM_GL_FUNCTIONS(X) \
    X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) \
    X(BindFramebuffer) X(BindRenderbuffer) X(BindTexture) X(BindVertexArray) \
    X(BlendEquation) X(BlendFunc) X(BlendFuncSeparate) X(BlitFramebuffer) X(BufferData) \
    X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(ClearStencil) \
    X(ColorMask) X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace) \
    X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteProgram) X(DeleteRenderbuffers) \
    X(DeleteShader) X(DeleteTextures) X(DeleteVertexArrays) X(DepthFunc) X(DepthMask) \
    X(Disable) X(DisableVertexAttribArray) X(DrawArrays) X(DrawArraysInstanced) \
    X(DrawBuffers) X(DrawElements) X(DrawElementsInstanced) X(Enable) \
    X(EnableVertexAttribArray) X(Finish) X(Flush) X(FramebufferRenderbuffer) \
    X(FramebufferTexture2D) X(FrontFace) X(GenBuffers) X(GenFramebuffers) \
    X(GenRenderbuffers) X(GenTextures) X(GenVertexArrays) X(GenerateMipmap) \
    X(GetAttribLocation) X(GetError) X(GetIntegerv) X(GetProgramInfoLog) X(GetProgramiv) \
    X(GetShaderInfoLog) X(GetShaderiv) X(GetString) X(GetUniformLocation) X(LinkProgram) \
    X(PixelStorei) X(PolygonOffset) X(ReadBuffer) X(ReadPixels) X(RenderbufferStorage) \
    X(Scissor) X(ShaderSource) X(StencilFunc) X(StencilMask) X(StencilOp) X(TexImage2D) \
    X(TexParameteri) X(TexSubImage2D) X(Uniform1f) X(Uniform1fv) X(Uniform1i) X(Uniform2f) \
    X(Uniform2fv) X(Uniform3f) X(Uniform3fv) X(Uniform4f) X(Uniform4fv) \
    X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram) X(VertexAttrib4f) \
    X(VertexAttribDivisor) X(VertexAttribPointer) X(Viewport)
// clang-format on

struct Gl {
#define PLATFORM_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_MEMBER)
#undef PLATFORM_GL_MEMBER

    bool gles = false;  // an OpenGL ES context (shaders get "#version 300 es")
    int major = 0;
    int minor = 0;

    // Fetches every function from the current context and checks its version (3.3 core,
    // or ES 3.0). False with `error` naming what is missing.
    bool Load(std::string& error);
};

}  // namespace Platform
