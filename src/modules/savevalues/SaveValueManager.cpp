/*
 * Passes the framework's Setup and Save on to the listed values, skipping null entries; whether a
 * save really writes anything is decided by the value itself.
 */
#include "modules/savevalues/SaveValueManager.h"

#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::SaveValueSystem {

void SaveValueManager::Describe(Platform::TypeBuilder<SaveValueManager>& t) {
    t.Field("saveValues", &SaveValueManager::saveValues);
}

void SaveValueManager::Setup(Core::TesselManager*) {
    for (BaseSaveValue* v : saveValues) {
        if (v)
            v->Setup();
    }
}

void SaveValueManager::Save() {
    for (BaseSaveValue* v : saveValues) {
        if (v)
            v->Save();
    }
}

}  // namespace Tessel::Modules::SaveValueSystem
