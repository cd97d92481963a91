/*
 * Switches one screen on and off, either at once or through the animation beside it. Setup comes
 * first: it finds the parts on the menu's object and sets the starting state, and later opens and
 * closes go through SetActive. The open flag changes as soon as a change is accepted, while the
 * object stays on until a closing animation ends.
 */
#include "ui/menus/Menu.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/RectTransform.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuManager.h"

namespace Tessel::UI::MenuSystem {

void Menu::Setup(MenuManager* menuManager) {
    _menuManager = menuManager;
    if (!canvasGroup)
        canvasGroup = GetComponent<Platform::CanvasGroup>();
    _menuAnimation = GetComponent<MenuAnimation>();
    // Forced, so a menu with a closing animation starts hidden instead of playing it.
    if (deactivateAtStart)
        SetActive(false, true);
    if (resetPosAtStart) {
        if (auto* rect = GetComponent<Platform::RectTransform>())
            rect->anchoredPosition = glm::vec2(0.0f);
    }
}

// Brings the alpha back to full, whatever value an earlier animation left.
void Menu::ShowOpened() {
    if (canvasGroup)
        canvasGroup->alpha = 1.0f;
}

void Menu::SetActive(bool active, bool force) {
    if (!force) {
        if (_isOpen == active)
            return;
        _isOpen = active;
        if (_menuAnimation && _menuAnimation->HasAnimation(active)) {
            Platform::Ref<Menu> self(this);
            if (active) {
                // Switched on before the animation starts, or the opening would not be seen.
                GetGameObject().SetActive(true);
                _menuAnimation->Open()->OnComplete([self] {
                    if (self)
                        self->ShowOpened();
                });
                if (setAsLastChild)
                    GetGameObject().SetAsLastSibling();
            } else {
                _menuAnimation->Close()->OnComplete([self] {
                    // A menu reopened meanwhile stays on.
                    if (self && !self->_isOpen)
                        self->GetGameObject().SetActive(false);
                });
            }
            return;
        }
    } else {
        // The flag follows forced changes too, because the next unforced call compares against it.
        _isOpen = active;
    }
    GetGameObject().SetActive(active);
    if (active) {
        ShowOpened();
        if (setAsLastChild)
            GetGameObject().SetAsLastSibling();
    }
}

void Menu::Describe(Platform::TypeBuilder<Menu>& t) {
    t.Field("menuName", &Menu::menuName)
        .Field("canvasGroup", &Menu::canvasGroup)
        .Field("setAsLastChild", &Menu::setAsLastChild)
        .Field("deactivateAtStart", &Menu::deactivateAtStart)
        .Field("resetPosAtStart", &Menu::resetPosAtStart);
}

}  // namespace Tessel::UI::MenuSystem
