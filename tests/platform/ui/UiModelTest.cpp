/*
 * Checks the values the UI components work out from their own fields and from the objects above
 * them: group alpha and switches, faded colours, allowed clicks, clamped slider values and
 * stretched sizes. The fixture tests build a small tree under one root object, write component
 * fields directly and read the result back without running a frame. The last two tests leave the
 * tree aside and go through the type registry, checking which fields a type exposes and how they
 * are read from and written to JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/data/ReadContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

class UiModelTest : public ::testing::Test {
protected:
    // The order of these members matters: the scene comes from the static Engine::Scenes(), which
    // needs a constructed engine, and the root object comes from the scene. Members are
    // initialised in declaration order.
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    GameObject& root = scene.CreateObject("root");

    GameObject& Child(GameObject& parent, const char* name) {
        return parent.AddChild(GameObject::Create(name));
    }
};

TEST_F(UiModelTest, GroupsMultiplyAlphaAndCombineSwitchesDownTheTree) {
    auto& outer = root.AddComponent<CanvasGroup>();
    GameObject& mid = Child(root, "mid");
    auto& inner = mid.AddComponent<CanvasGroup>();
    GameObject& leaf = Child(mid, "leaf");
    outer.alpha = 0.5f;
    inner.alpha = 0.4f;
    outer.interactable = false;
    inner.blocksRaycasts = false;

    // The alphas multiply down the tree, 0.5 * 0.4 = 0.2. The leaf has no group of its own, so it
    // takes the result of the groups above it. A switch turned off at either level is off for what
    // lies below.
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.2f);
    EXPECT_FALSE(inner.EffectiveInteractable());
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsOf(leaf));
    EXPECT_TRUE(outer.EffectiveBlocksRaycasts()) << "a group does not look down";

    // Ignoring the parents cuts the outer group off completely: alpha is the inner 0.4 alone, and
    // the leaf is interactable again because only the outer group had that switched off.
    inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.4f);
    EXPECT_TRUE(CanvasGroup::InteractableOf(leaf));

    inner.ignoreParentGroups = false;
    inner.SetEnabled(false);  // a disabled group counts for nothing
    // Only the outer group is left, so alpha is its 0.5 and raycasts are blocked again, since the
    // inner group was the one that had turned that off.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(leaf));
    // With no group on the object or above it, alpha is the neutral 1.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(scene.CreateObject("alone")), 1.0f);
}

TEST_F(UiModelTest, GraphicColourFadesWithItsGroups) {
    root.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& text = Child(root, "label").AddComponent<Text>();
    text.color = glm::vec4(1, 0, 0, 0.8f);
    // Only the alpha channel is scaled, 0.8 * 0.5 = 0.4. Halving a float is exact here, so a plain
    // equality check holds.
    EXPECT_EQ(text.EffectiveColor(), glm::vec4(1, 0, 0, 0.4f));
}

TEST_F(UiModelTest, ButtonClicksOnlyWhenItAndItsGroupsAllowIt) {
    auto& group = root.AddComponent<CanvasGroup>();
    GameObject& o = Child(root, "button");
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });

    button.Click();
    EXPECT_EQ(clicks, 1);
    // Each of the next three clicks is stopped by a different condition: the button's own switch,
    // its group's switch, then the inactive object. The earlier condition is restored before the
    // next is set, so each is tested alone and the count stays at 1.
    button.interactable = false;
    button.Click();
    button.interactable = true;
    group.interactable = false;
    button.Click();
    group.interactable = true;
    o.SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    o.SetActive(true);
    button.Click();
    EXPECT_EQ(clicks, 2);
}

// One SetValue call on a fresh slider with the given range, and the value it must end on.
struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(UiModelTest, SliderClampsRoundsAndAnnouncesRealChangesOnly) {
    const SliderCase cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 3.0f, 1.0f}, {0, 1, false, -2.0f, 0.0f},
        {0, 10, true, 4.4f, 4.0f},   {0, 10, true, 4.6f, 5.0f}, {-5, 5, true, -7.0f, -5.0f},
    };
    for (const auto& c : cases) {
        auto& slider = scene.CreateObject("slider").AddComponent<Slider>();
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        // The listener holds a reference to this vector, which dies with the iteration while the
        // slider stays in the scene; no slider is set again after its own iteration.
        std::vector<float> heard;
        slider.OnValueChanged.Add([&](float v) { heard.push_back(v); });
        slider.SetValue(c.set);
        slider.SetValue(c.set);  // the same again: no second announcement
        EXPECT_EQ(slider.Value(), c.expected) << "set " << c.set;
        // A slider starts at 0, so a case that ends on 0 is no change and stays silent: -2 in the
        // range 0 to 1 clamps to 0 and nothing is heard.
        EXPECT_EQ(heard.size(), c.expected == 0.0f ? 0u : 1u) << "set " << c.set;
    }
}

TEST_F(UiModelTest, NarrowingTheSliderRangeReclampsTheValue) {
    auto& slider = root.AddComponent<Slider>();
    slider.SetMaxValue(10.0f);
    slider.SetValue(8.0f);
    std::vector<float> heard;
    slider.OnValueChanged.Add([&](float v) { heard.push_back(v); });
    // The value 8 is pulled down to the new maximum 5, then up to the new minimum 6, and each move
    // is announced. The minimum now reaches past the maximum that was set, and the normalized
    // value is 0 instead of a division by an empty range.
    slider.SetMaxValue(5.0f);
    slider.SetMinValue(6.0f);
    EXPECT_EQ(heard, (std::vector<float>{5.0f, 6.0f}));
    EXPECT_EQ(slider.NormalizedValue(), 0.0f) << "empty range";
    slider.SetMaxValue(12.0f);
    slider.SetMinValue(0.0f);
    // Widening the range leaves the value at 6, which is halfway from 0 to 12.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
}

TEST_F(UiModelTest, RectSizeFollowsStretchedAnchors) {
    auto& parent = root.AddComponent<RectTransform>();
    parent.sizeDelta = glm::vec2(720, 1280);
    auto& child = Child(root, "bar").AddComponent<RectTransform>();
    child.anchorMin = glm::vec2(0.0f, 0.5f);
    child.anchorMax = glm::vec2(1.0f, 0.5f);
    child.sizeDelta = glm::vec2(-40, 60);
    // Across x the anchors span the whole parent, so sizeDelta is added to its width: 720 * (1 -
    // 0) - 40 = 680. On y both anchors are 0.5, the span is zero and the height is sizeDelta's 60.
    EXPECT_EQ(child.Size(), glm::vec2(680, 60));
    EXPECT_EQ(parent.Size(), glm::vec2(720, 1280));
}

// A registered type name, its field names in registration order, and whether the registry can
// create it.
struct TypeCase {
    const char* name;
    std::vector<std::string> fields;
    bool creatable;
};

TEST(UiTypesTest, EveryElementIsRegisteredWithItsFields) {
    const TypeCase cases[] = {
        {"RectTransform",
         {"anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot"},
         true},
        {"Canvas",
         {"renderMode", "sortingOrder", "referenceResolution", "matchWidthOrHeight"},
         true},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}, true},
        {"Graphic", {"color", "raycastTarget"}, false},
        {"Image",
         {"color", "raycastTarget", "sprite", "type", "fillMethod", "fillOrigin", "fillClockwise",
          "fillAmount", "preserveAspect", "border"},
         true},
        {"Text",
         {"color", "raycastTarget", "text", "font", "fontSize", "alignment", "horizontalOverflow",
          "verticalOverflow", "lineSpacing"},
         true},
        {"Selectable",
         {"interactable", "targetGraphic", "normalColor", "highlightedColor", "pressedColor",
          "disabledColor"},
         true},
        {"Slider",
         {"interactable", "targetGraphic", "normalColor", "highlightedColor", "pressedColor",
          "disabledColor", "fillRect", "handleRect", "direction", "minValue", "maxValue", "value",
          "wholeNumbers"},
         true},
        {"Button",
         {"interactable", "targetGraphic", "normalColor", "highlightedColor", "pressedColor",
          "disabledColor"},
         true},
        {"HorizontalLayoutGroup",
         {"padding", "spacing", "childAlignment", "childControlWidth", "childControlHeight",
          "childForceExpandWidth", "childForceExpandHeight"},
         true},
    };
    for (const auto& c : cases) {
        const TypeInfo* type = TypeRegistry::Global().Find(c.name);
        ASSERT_NE(type, nullptr) << c.name;
        std::vector<std::string> names;
        for (const auto& f : type->fields)
            names.push_back(f.name);
        // Comparing whole vectors makes order and count matter too. Inherited fields come first:
        // Slider lists the six of Selectable before its own.
        EXPECT_EQ(names, c.fields) << c.name;
        // Graphic has no create function and serves as a base: Image and Text begin with its two
        // fields.
        EXPECT_EQ(static_cast<bool>(type->create), c.creatable) << c.name;
    }
}

TEST(UiTypesTest, FieldsReadFromSceneDataWithTheirDefaultsElsewhere) {
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    const TypeInfo* type = TypeRegistry::Global().Find("Text");
    ASSERT_NE(type, nullptr);
    auto component = type->CreateComponent();
    std::vector<ContentError> errors;
    ReadContext ctx("test.json", errors, nullptr);
    ASSERT_TRUE(type->FindField("alignment")->read(*component, Json("LowerRight"), ctx));
    ASSERT_TRUE(type->FindField("color")->read(*component, Json::array({0, 1, 0, 1}), ctx));
    // Writing the component back shows both sides at once: the two fields read above come out as
    // given, while fontSize and text, which nothing set, come out with their defaults.
    const Json written = WriteFields(*component, *type);
    EXPECT_EQ(written["alignment"], "LowerRight");
    EXPECT_EQ(written["color"], Json::array({0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(written["fontSize"], 36);
    EXPECT_EQ(written["text"], "");
    EXPECT_TRUE(errors.empty());
}

}  // namespace
