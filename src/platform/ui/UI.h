#pragma once
// The interface toolkit's data model: rectangles with anchors (RectTransform), canvas
// groups (shared alpha, interactable and input-blocking switches for a subtree),
// graphics (Image, Text), Slider and Button, canvases (screen and world space) with
// their layout pass, horizontal layouts, pointer dispatch and font metrics. It is plain scene data
// that works headless; a renderer only reads it, and the tween engine animates it (Tweens::Fade,
// Color, AnchorPos).

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
