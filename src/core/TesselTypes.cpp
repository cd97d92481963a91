/*
 * Fills a type registry with the framework's types, pairing a C++ class, given as a template
 * argument, with the string that stands for it in content. RegisterTesselTypes is one straight run
 * of Register calls without branches, and it keeps nothing itself. In each pair the string is the
 * class name without its namespaces, so the names share one flat space, also with the types that
 * other layers put into the same registry. The compiler does not compare string and class: a new
 * type needs its include and its own pair, and a changed string no longer matches content written
 * with the old one.
 */
#include "core/TesselTypes.h"

#include "core/CustomOpenInTessel.h"
#include "core/GameManager.h"
#include "core/SplashScreen.h"
#include "core/TesselManager.h"
#include "core/TesselSettings.h"
#include "core/TesselTimeManager.h"
#include "core/UIManager.h"
#include "gameplay/Character.h"
#include "gameplay/GameObjectLevel.h"
#include "gameplay/Health.h"
#include "modules/achievements/Achievement.h"
#include "modules/achievements/AchievementManager.h"
#include "modules/analytics/AnalyticsManager.h"
#include "modules/colors/ColorManager.h"
#include "modules/colors/ColorPalette.h"
#include "modules/colors/PaletteColor.h"
#include "modules/levels/CurrentLevelDisplay.h"
#include "modules/levels/LevelsManager.h"
#include "modules/savevalues/BaseSaveValue.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/savevalues/SaveValues.h"
#include "modules/sceneloader/FadeAnimations.h"
#include "modules/sceneloader/SceneLoader.h"
#include "modules/scores/ScoreData.h"
#include "modules/scores/ScoreDisplay.h"
#include "modules/scores/ScoreManager.h"
#include "modules/shop/Item.h"
#include "modules/shop/Shop.h"
#include "modules/shop/ShopManager.h"
#include "modules/sound/SoundData.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletDisplay.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"
#include "tracker/LevelTracker.h"
#include "tracker/TrackingPoint.h"
#include "ui/achievements/AchievementsNotification.h"
#include "ui/animation/AnimationItemGroup.h"
#include "ui/animation/AnimationItems.h"
#include "ui/animation/AnimationLoops.h"
#include "ui/ask/AskManager.h"
#include "ui/ask/AskPopup.h"
#include "ui/controls/ButtonAnimation.h"
#include "ui/controls/DebugPanel.h"
#include "ui/controls/Pages.h"
#include "ui/controls/SimpleButton.h"
#include "ui/controls/Switcher.h"
#include "ui/controls/TsSlider.h"
#include "ui/creative/CreativePointer.h"
#include "ui/levels/LevelSlot.h"
#include "ui/levels/LevelsMenu.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuButton.h"
#include "ui/menus/MenuManager.h"
#include "ui/notifications/NotificationManager.h"
#include "ui/notifications/NotificationPopup.h"
#include "ui/pageslayout/Page.h"
#include "ui/pageslayout/PageLayoutTester.h"
#include "ui/pageslayout/PagesLayoutGroup.h"
#include "ui/pool/SimplePool.h"
#include "ui/savevalues/SaveValueSlider.h"
#include "ui/savevalues/SaveValueSwitcher.h"
#include "ui/shop/ShopItemSlot.h"
#include "ui/shop/ShopItemSlotSolo.h"
#include "ui/shop/ShopUI.h"

namespace Tessel {

// Grouped as the folders are, lowest layer first; the names are the ones content uses.
void RegisterTesselTypes(Platform::TypeRegistry& registry) {
    using namespace Modules;

    // The value kinds are separate entries, so a further kind is added as a new pair here and not
    // as an option of an existing one.
    registry.Register<SaveValueSystem::BaseSaveValue>("BaseSaveValue");
    registry.Register<SaveValueSystem::SaveValueBool>("SaveValueBool");
    registry.Register<SaveValueSystem::SaveValueFloat>("SaveValueFloat");
    registry.Register<SaveValueSystem::SaveValueInt>("SaveValueInt");
    registry.Register<SaveValueSystem::SaveValueManager>("SaveValueManager");

    // Fading in and fading out are two types, so content picks the direction by the type name.
    registry.Register<SceneLoaderSystem::SceneLoader>("SceneLoader");
    registry.Register<SceneLoaderSystem::FadeInAnimation>("FadeInAnimation");
    registry.Register<SceneLoaderSystem::FadeOutAnimation>("FadeOutAnimation");

    registry.Register<AchievementSystem::Achievement>("Achievement");
    registry.Register<AchievementSystem::JumpAchievement>("JumpAchievement");
    registry.Register<AchievementSystem::AchievementManager>("AchievementManager");

    registry.Register<ColorSystem::ColorPalette>("ColorPalette");
    registry.Register<ColorSystem::ColorManager>("ColorManager");
    registry.Register<ColorSystem::PaletteColor>("PaletteColor");

    // LevelSlot and LevelsMenu belong to LevelsSystem too, but sit in its nested UI namespace and
    // follow further down with the interface types.
    registry.Register<LevelsSystem::LevelsManager>("LevelsManager");
    registry.Register<LevelsSystem::CurrentLevelDisplay>("CurrentLevelDisplay");

    registry.Register<ScoreSystem::ScoreData>("ScoreData");
    registry.Register<ScoreSystem::ScoreManager>("ScoreManager");
    registry.Register<ScoreSystem::ScoreDisplay>("ScoreDisplay");

    registry.Register<SoundSystem::SoundData>("SoundData");
    registry.Register<SoundSystem::SoundManager>("SoundManager");

    // The using-directive at the top makes the short form work: the full name is
    // Tessel::Modules::WalletSystem::Wallet. Core and Gameplay lie directly in Tessel and do not
    // need it.
    registry.Register<WalletSystem::Wallet>("Wallet");
    registry.Register<WalletSystem::WalletsManager>("WalletsManager");
    registry.Register<WalletSystem::WalletDisplay>("WalletDisplay");

    // These come from the gameplay folder, yet two groups from the modules folder, analytics and
    // shop, still follow.
    registry.Register<Gameplay::GameObjectLevel>("GameObjectLevel");
    registry.Register<Gameplay::Health>("Health");
    registry.Register<Gameplay::Character>("Character");

    registry.Register<AnalyticsSystem::AnalyticsManager>("AnalyticsManager");

    // Short words such as Item are taken for every layer that uses this registry, because the
    // namespace is not part of the name. The shop's slots and ShopUI share ShopSystem but are
    // registered with the interface types.
    registry.Register<ShopSystem::Item>("Item");
    registry.Register<ShopSystem::Shop>("Shop");
    registry.Register<ShopSystem::ShopManager>("ShopManager");

    // Items and loops are separate types. Move, rotate and scale have both; fade has an item here
    // and no loop.
    registry.Register<AnimationSystem::BaseAnimationItem>("BaseAnimationItem");
    registry.Register<AnimationSystem::FadeAnimationItem>("FadeAnimationItem");
    registry.Register<AnimationSystem::MoveAnimationItem>("MoveAnimationItem");
    registry.Register<AnimationSystem::RotateAnimationItem>("RotateAnimationItem");
    registry.Register<AnimationSystem::ScaleAnimationItem>("ScaleAnimationItem");
    registry.Register<AnimationSystem::AnimationItemGroup>("AnimationItemGroup");
    registry.Register<AnimationSystem::MoveAnimationLoop>("MoveAnimationLoop");
    registry.Register<AnimationSystem::RotateAnimationLoop>("RotateAnimationLoop");
    registry.Register<AnimationSystem::ScaleAnimationLoop>("ScaleAnimationLoop");

    registry.Register<PoolSystem::SimplePool>("SimplePool");

    registry.Register<Tracker::LevelTracker>("LevelTracker");
    registry.Register<Tracker::TrackingPoint>("TrackingPoint");

    registry.Register<UI::SimpleButton>("SimpleButton");
    registry.Register<UI::ButtonAnimation>("ButtonAnimation");
    registry.Register<UI::Pages>("Pages");
    registry.Register<UI::Switcher>("Switcher");
    registry.Register<UI::TsSlider>("TsSlider");
    registry.Register<UI::DebugPanel>("DebugPanel");

    // Placed by folder, not by namespace: both headers lie under ui/savevalues, although the
    // classes belong to SaveValueSystem.
    registry.Register<SaveValueSystem::SaveValueSwitcher>("SaveValueSwitcher");
    registry.Register<SaveValueSystem::SaveValueSlider>("SaveValueSlider");

    // Page differs from Pages above by one letter and one namespace. Swapping the two strings
    // would still compile and would give content the wrong class.
    registry.Register<UI::PagesLayout::Page>("Page");
    registry.Register<UI::PagesLayout::PagesLayoutGroup>("PagesLayoutGroup");
    registry.Register<UI::PagesLayout::PageLayoutTester>("PageLayoutTester");

    registry.Register<UI::MenuSystem::Menu>("Menu");
    registry.Register<UI::MenuSystem::MenuAnimation>("MenuAnimation");
    registry.Register<UI::MenuSystem::MenuManager>("MenuManager");
    registry.Register<UI::MenuSystem::MenuButton>("MenuButton");

    registry.Register<ShopSystem::ShopItemSlot>("ShopItemSlot");
    registry.Register<ShopSystem::ShopItemSlotSolo>("ShopItemSlotSolo");
    registry.Register<ShopSystem::ShopUI>("ShopUI");

    // This UI is nested in LevelsSystem and is not the UI namespace of SimpleButton and the menus,
    // so the prefix cannot be dropped.
    registry.Register<LevelsSystem::UI::LevelSlot>("LevelSlot");
    registry.Register<LevelsSystem::UI::LevelsMenu>("LevelsMenu");

    registry.Register<CreativeSystem::CreativePointer>("CreativePointer");

    // RequestNotification writes the same word, NotificationManager, in its missing-module
    // warning. That is a plain string of its own, so renaming this entry does not change it.
    registry.Register<NotificationSystem::NotificationManager>("NotificationManager");
    registry.Register<NotificationSystem::NotificationPopup>("NotificationPopup");
    registry.Register<AskSystem::AskManager>("AskManager");
    registry.Register<AskSystem::AskPopup>("AskPopup");

    registry.Register<AchievementSystem::AchievementsNotification>("AchievementsNotification");

    // The core folder closes the list because the framework root stands above the modules and the
    // interface.
    registry.Register<Core::TesselManager>("TesselManager");
    registry.Register<Core::TesselSettings>("TesselSettings");
    registry.Register<Core::TesselTimeManager>("TesselTimeManager");
    registry.Register<Core::GameManager>("GameManager");
    registry.Register<Core::SplashScreen>("SplashScreen");
    registry.Register<Core::UIManager>("UIManager");
    registry.Register<Core::CustomOpenInTessel>("CustomOpenInTessel");
}

}  // namespace Tessel
