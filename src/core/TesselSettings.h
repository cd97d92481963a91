#pragma once
// The framework's settings: a data asset named "Settings" that every game ships,
// holding its display name and the web addresses opened from its menus.

#include <string>

#include "platform/data/DataAsset.h"
#include "platform/data/TypeRegistry.h"

namespace Tessel::Core {

class TesselSettings : public Platform::DataAsset {
public:
    std::string gameName = "Game Name";
    std::string privacyPolicy = "https://corvane.example/privacy";
    // Nothing reads the social links yet; they default to the privacy page so a game
    // that forgets them never points at nothing.
    std::string instagramLink = "https://corvane.example/privacy";
    std::string facebookLink = "https://corvane.example/privacy";

    const std::string& GameName() const { return gameName; }
    const std::string& PrivacyPolicy() const { return privacyPolicy; }
    const std::string& InstagramLink() const { return instagramLink; }
    const std::string& FacebookLink() const { return facebookLink; }

    static void Describe(Platform::TypeBuilder<TesselSettings>& t);
};

}  // namespace Tessel::Core
