/*
 * Pairs a component's registered fields with their current values as JSON and a kind that decides
 * the editing widget, then takes changed values back. ReadComponentFields supplies the entries;
 * EditComponentField puts one value through the field's reader and, on refusal, reads the old
 * value in again.
 */
#include "platform/devoverlay/ComponentFields.h"

#include <algorithm>
#include <cctype>

#include "platform/data/ContentError.h"
#include "platform/data/ReadContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace Platform {

namespace {

bool NamesAColour(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view word : {"color", "colour", "tint"}) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    return false;
}

bool AllNumbers(const Json& value) {
    return std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_number(); });
}

// Reads `value` into the field, for the overlay's messages as if from a file of its own.
bool ReadInto(Component& component, const TypeInfo& type, const FieldInfo& field, const Json& value,
              std::vector<ContentError>& errors) {
    ReadContext ctx("developer overlay", errors, nullptr);
    ScopedPath typePath(ctx, type.name);
    ScopedPath fieldPath(ctx, field.name);
    // A reader may signal refusal by its result or by reporting an error; either one counts.
    return field.read(component, value, ctx) && !ctx.Failed();
}

}  // namespace

FieldKind KindOfField(std::string_view name, const Json& value) {
    if (value.is_boolean())
        return FieldKind::Bool;
    // is_number is true for integers too, so this test has to come first: 3 becomes Integer and
    // 3.5 becomes Number.
    if (value.is_number_integer())
        return FieldKind::Integer;
    if (value.is_number())
        return FieldKind::Number;
    if (value.is_array() && value.size() >= 2 && value.size() <= 4 && AllNumbers(value)) {
        // For example [1, 0.5, 0] is a Colour under the name "tintStart" and Numbers under
        // "offset". Two numbers are never a colour, whatever the name.
        if (value.size() >= 3 && NamesAColour(name))
            return FieldKind::Colour;
        return FieldKind::Numbers;
    }
    return FieldKind::ReadOnly;
}

std::vector<FieldValue> ReadComponentFields(const Component& component, const TypeInfo& type) {
    std::vector<FieldValue> out;
    out.reserve(type.fields.size());
    for (const FieldInfo& field : type.fields) {
        FieldValue entry;
        // Points into type.fields, so an entry must not outlive that list or a change to its size.
        entry.field = &field;
        entry.value = field.write(component);
        entry.kind = KindOfField(field.name, entry.value);
        out.push_back(std::move(entry));
    }
    return out;
}

bool EditComponentField(Component& component, const TypeInfo& type, const FieldInfo& field,
                        const Json& value, std::string& error) {
    // Taken before the read, because the reader writes straight into the live component.
    const Json before = field.write(component);
    std::vector<ContentError> errors;
    if (ReadInto(component, type, field, value, errors))
        return true;
    error = errors.empty()
                ? "developer overlay: " + type.name + "." + field.name + ": the value was refused"
                : errors.front().ToString();
    // A reader that failed part-way (the third number of a colour) may have written the
    // first ones: put back what the field held.
    std::vector<ContentError> ignored;
    ReadInto(component, type, field, before, ignored);
    return false;
}

}  // namespace Platform
