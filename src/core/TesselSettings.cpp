/*
 * Registers the four settings by name, so the type registry can match each one to its public
 * member.
 */
#include "core/TesselSettings.h"

namespace Tessel::Core {

void TesselSettings::Describe(Platform::TypeBuilder<TesselSettings>& t) {
    t.Field("gameName", &TesselSettings::gameName)
        .Field("privacyPolicy", &TesselSettings::privacyPolicy)
        .Field("instagramLink", &TesselSettings::instagramLink)
        .Field("facebookLink", &TesselSettings::facebookLink);
}

}  // namespace Tessel::Core
