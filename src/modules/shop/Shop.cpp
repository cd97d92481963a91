/*
 * Keeps one item of a list selected and sells a locked item at the moment it is chosen.
 * TrySelectItem finds the item, opens a save pass, goes through Buy if the item is locked,
 * announces the selection and stores its index. Setup restores that index and loads the ownership
 * of the items, so it has to run before a selection is made. OnLoaded checks the list when the
 * content is read.
 */
#include "modules/shop/Shop.h"

#include "core/events/NotificationSink.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/app/Engine.h"
#include "platform/data/ReadContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::ShopSystem {

namespace {
constexpr const char* NoMoneyText = "No Money";
constexpr float NoMoneySeconds = 1.0f;
constexpr int IdleIcon = 0;
}  // namespace

void Shop::Describe(Platform::TypeBuilder<Shop>& t) {
    t.Field("shopID", &Shop::shopID).Field("allItems", &Shop::allItems);
}

void Shop::OnLoaded(Platform::ReadContext& ctx) {
    Platform::ScopedPath p(ctx, "allItems");
    if (allItems.empty()) {
        ctx.Error("a shop needs at least one item: one of them is always selected");
        return;
    }
    for (std::size_t i = 0; i < allItems.size(); ++i) {
        // The loop goes on after an error, so one read reports each null entry under its own
        // index.
        if (!allItems[i]) {
            Platform::ScopedPath at(ctx, i);
            ctx.Error("an item of a shop may not be null");
        }
    }
}

Item* Shop::SelectedItem() const {
    // This also covers the empty list: Setup leaves the index at 0, which is out of range for a
    // size of 0, so the result is null.
    if (_selectedItemIndex < 0 || _selectedItemIndex >= static_cast<int>(allItems.size()))
        return nullptr;
    return allItems[static_cast<std::size_t>(_selectedItemIndex)];
}

int Shop::IndexOf(const Item* item) const {
    if (!item)
        return -1;
    for (std::size_t i = 0; i < allItems.size(); ++i) {
        if (allItems[i] == item)
            return static_cast<int>(i);
    }
    return -1;
}

void Shop::Setup(ShopManager*) {
    auto& store = Platform::Engine::Store();
    const int stored = store.LoadInt(StoreKey(), 0);
    if (allItems.empty()) {
        Platform::Log::Warning("Shop \"{}\" has no items: nothing can be selected", shopID);
        _selectedItemIndex = 0;
    } else if (stored < 0 || stored >= static_cast<int>(allItems.size())) {
        // The list was shortened or the save edited. The first item stands in, and the
        // stored value stays as it is until the player really selects something.
        Platform::Log::Warning(
            "Shop \"{}\": stored selection {} is outside its {} items, the first is selected",
            shopID, stored, allItems.size());
        _selectedItemIndex = 0;
    } else {
        _selectedItemIndex = stored;
    }
    // Listeners hear of the selection on each Setup, even when the index is the same as before; an
    // empty list gives them null.
    OnSelectedItemChanged.Invoke(SelectedItem());
    for (Item* item : allItems) {
        if (item)
            item->Setup();
    }
}

bool Shop::TrySelectItem(Item* item) {
    const int index = IndexOf(item);
    if (index < 0) {
        Platform::Log::Warning("Shop \"{}\": item \"{}\" is not one of its items, not selected",
                               shopID, item ? item->Name() : std::string("null"));
        return false;
    }
    // Choosing the selected item again returns false before anything is written or announced, so a
    // false result does not always mean a failed purchase.
    if (index == _selectedItemIndex)
        return false;

    auto& store = Platform::Engine::Store();
    // The money, the ownership and the selection land in one save: a crash in between
    // neither gives the item away nor takes the money for nothing.
    auto pass = store.BeginSavePass();
    if (item->IsOpen()) {
        _selectedItemIndex = index;
    } else if (!Buy(item, index)) {
        // Buy gives up before its own save calls, so the pass is left without a commit and the old
        // selection stands.
        return false;
    }
    OnSelectedItemChanged.Invoke(SelectedItem());
    // The index is stored after Buy or the branch above has set it and before the commit, which
    // makes it part of the same pass.
    store.SaveInt(StoreKey(), _selectedItemIndex);
    pass.Commit();
    return true;
}

// Payment comes first, and the selection and the unlock follow only once the wallet has accepted
// it. Each failing path returns before the index or the item is touched.
bool Shop::Buy(Item* item, int index) {
    auto* wallets = WalletSystem::WalletsManager::Instance();
    WalletSystem::Wallet* wallet = nullptr;
    if (!wallets || !wallets->TryGetWallet(item->WalletName(), wallet))
        return false;
    if (!wallet->TryRemove(item->Cost(), false)) {
        Platform::Log::Info(NoMoneyText);
        Core::RequestNotification("Shop", NoMoneyText, NoMoneySeconds, IdleIcon, true);
        return false;
    }
    // The save is forced so that the new balance is written inside the pass opened by
    // TrySelectItem, together with the ownership that TryBuy writes below.
    wallet->Save(true);
    _selectedItemIndex = index;
    // The result can be ignored: TrySelectItem comes here only when IsOpen is false, so the item
    // is not yet bought and Item::TryBuy does not refuse.
    item->TryBuy();
    return true;
}

}  // namespace Tessel::Modules::ShopSystem
