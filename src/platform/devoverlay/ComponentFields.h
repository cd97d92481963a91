#pragma once
// A component's fields as its type describes them to the registry, for the developer
// overlay: read through the fields' writers (what a dump shows), and edited through their
// readers, so an edit sets the member exactly as content holding that value would, and a
// value content would refuse is refused with content's own message.

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Json.h"

namespace Platform {

class Component;
struct FieldInfo;
struct TypeInfo;

// How the overlay offers a field for editing.
enum class FieldKind {
    Bool,
    Integer,
    Number,
    Numbers,   // a vector: two to four numbers
    Colour,    // four numbers (or three) of a field named as a colour
    ReadOnly,  // text, names, references, lists: shown, not edited
};

// From the value a field writes and its name: four numbers are a colour when the name
// says so ("color", "colour", "tint"), a vector otherwise.
FieldKind KindOfField(std::string_view name, const Json& value);

struct FieldValue {
    const FieldInfo* field = nullptr;
    Json value;
    FieldKind kind = FieldKind::ReadOnly;
};

// Every registered field of `component` (of its type `type`), in the type's order.
std::vector<FieldValue> ReadComponentFields(const Component& component, const TypeInfo& type);

// Writes `value` into the field as content reading would. False, with content's message
// (naming the type and the field) in `error`, when the field refuses it; the member then
// keeps its value, as a refused value in content leaves the default.
bool EditComponentField(Component& component, const TypeInfo& type, const FieldInfo& field,
                        const Json& value, std::string& error);

}  // namespace Platform
