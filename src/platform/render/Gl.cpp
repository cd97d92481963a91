/*
 * Fills the function table from the current context, then reads the context's version and refuses
 * one that is too old. A context must be current before Load, and the table is usable only after
 * it returns true.
 */
#include "platform/render/Gl.h"

#include <SDL_video.h>

#include <fmt/format.h>

#include <cstdio>
#include <cstring>

namespace Platform {

bool Gl::Load(std::string& error) {
    std::string missing;
// Missing names are collected rather than stopping at the first, so the error lists them all.
#define PLATFORM_GL_LOAD(name)                                                  \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name)                                                                  \
        missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
    if (!missing.empty()) {
        error = fmt::format("the OpenGL library lacks {}", missing);
        return false;
    }
    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    if (!version) {
        error = "the OpenGL context gives no version";
        return false;
    }
    const char* es = std::strstr(version, "OpenGL ES");
    gles = es != nullptr;
    const char* digits = gles ? es + std::strlen("OpenGL ES") : version;
    // Skips to the first digit: "OpenGL ES 3.2 Mesa" gives 3 and 2, and desktop's "4.6.0" gives 4
    // and 6.
    while (*digits && (*digits < '0' || *digits > '9'))
        ++digits;
    if (std::sscanf(digits, "%d.%d", &major, &minor) != 2) {
        error = fmt::format("cannot read the OpenGL version \"{}\"", version);
        return false;
    }
    const bool enough = gles ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
    if (!enough) {
        error = fmt::format("OpenGL {} is too old: the game needs OpenGL 3.3 or OpenGL ES 3.0",
                            version);
        return false;
    }
    return true;
}

}  // namespace Platform
