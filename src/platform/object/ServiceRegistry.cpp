/*
 * Out-of-line half of the registry: it numbers service types, grows the entry table to fit an id,
 * and ends a failed look-up.
 */
#include "platform/object/ServiceRegistry.h"

#include <atomic>

#include "platform/log/Check.h"
#include "platform/object/ClassName.h"

namespace Platform {

std::size_t ServiceRegistry::NextId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

ServiceRegistry::Entry& ServiceRegistry::Slot(std::size_t id) {
    if (id >= _entries.size())
        _entries.resize(id + 1);
    // Use the reference at once: a later resize may move the entries.
    return _entries[id];
}

void ServiceRegistry::Missing(const std::type_info& type) {
    const bool provided = false;
    PLATFORM_CHECK(provided, "no {} service: asked for outside an engine or before it set up",
                   ClassName(type));
    __builtin_unreachable();
}

}  // namespace Platform
