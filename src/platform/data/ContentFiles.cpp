/*
 * Both public checks pass their folders to CheckPicture, which tests the form of the name, then
 * looks for the PNG folder by folder and reports a miss through the context.
 */
#include "platform/data/ContentFiles.h"

#include <filesystem>
#include <initializer_list>

#include "platform/data/ContentName.h"
#include "platform/data/ReadContext.h"

namespace Platform {

namespace {

bool CheckPicture(const std::string& name, ReadContext& ctx, const char* what,
                  std::initializer_list<const char*> folders) {
    if (name.empty())
        return true;
    if (!ValidContentName(name)) {
        ctx.Error("\"" + name + "\" is not a " + what +
                  " name (a relative name such as \"Panel\" or \"Icons/Money\", without \".\" "
                  "or \"..\" parts)");
        return false;
    }
    if (ctx.contentDir.empty())
        return true;
    // With an error code the lookup does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    std::string tried;
    for (const char* folder : folders) {
        if (std::filesystem::is_regular_file(ctx.contentDir / folder / (name + ".png"), ec))
            return true;
        // For a texture "Wall" this grows to "sprites/Wall.png nor textures/Wall.png", and the
        // message puts "neither" before it.
        tried += (tried.empty() ? "" : " nor ") + std::string(folder) + "/" + name + ".png";
    }
    ctx.Error("no " + std::string(what) + " \"" + name + "\": " +
              (folders.size() > 1 ? "neither " : "") + tried + " is in " + ctx.contentDir.string());
    return false;
}

}  // namespace

bool CheckSpriteFile(const std::string& name, ReadContext& ctx) {
    return CheckPicture(name, ctx, "sprite", {"sprites"});
}

bool CheckTextureFile(const std::string& name, ReadContext& ctx) {
    return CheckPicture(name, ctx, "texture", {"sprites", "textures"});
}

}  // namespace Platform
