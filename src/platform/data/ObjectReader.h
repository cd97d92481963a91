#pragma once
// Builds dormant object trees from content JSON: objects, template placements and
// component entries, as scene files and template files both write them.
//
// The reader only builds. The caller owns the ReadContext: it resolves the file's
// references once the whole tree stands (ctx.resolveObject, then ctx.RunDeferred) and
// refuses the file when anything was reported. Nothing here wakes an object, so a
// refused tree is simply dropped.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/ReadContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeInfo.h"

namespace Platform {

class ObjectReader {
public:
    // The prototype of a template named by a placement, or null after reporting why
    // (unknown, broken, part of a cycle) into ctx at the current path.
    using TemplateLookup =
        std::function<const GameObject*(const std::string& name, ReadContext& ctx)>;

    ObjectReader(ReadContext& ctx, TemplateLookup templates)
        : _ctx(ctx), _templates(std::move(templates)) {}

    // An object or a template placement at the context's current path. Null when
    // nothing usable could be built (the reasons are in the context); a built object may
    // still carry errors, which the caller sees in the context.
    std::unique_ptr<GameObject> ReadNode(const Json& j);

private:
    std::unique_ptr<GameObject> ReadObject(const Json& j);
    std::unique_ptr<GameObject> ReadPlacement(const Json& j);
    void ReadComponent(const Json& j, GameObject& object);
    void ReadOverrides(const Json& j, GameObject& root, const std::string& templateName);
    void ReadPlacementFields(const Json& j, GameObject& object);

    ReadContext& _ctx;
    TemplateLookup _templates;
};

// Reads every member of `entry` except `ownKeys` as a registered field of `type` onto
// `target`; a member that is no field of the type is an error at its path.
void ReadRegisteredFields(EngineObject& target, const TypeInfo& type, const Json& entry,
                          ReadContext& ctx, std::initializer_list<std::string_view> ownKeys);

}  // namespace Platform
