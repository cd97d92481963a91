/*
 * Exercises the choice of a colour palette and the components that paint with it. MakeManager
 * builds a manager with a given number of palettes, optionally from a stored index, and records
 * announced palettes in `changed`, so the tests can tell announced changes from silent ones. The
 * second fixture adds a hero with a mesh renderer and a camera, which lets a change be followed
 * from the manager through its event to the colour on screen. A stored index has to be in the
 * store before the manager is set up.
 */
#include "modules/colors/ColorManager.h"
#include "modules/colors/PaletteColor.h"

#include <limits>
#include <optional>
#include <set>

#include "modules/ModulesTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshRenderer.h"

using namespace Tessel::Modules::ColorSystem;

namespace {

class ColorManagerTest : public ModulesTest::EngineTest {
protected:
    // Without storedIndex the key is left alone, which gives the state of a first start.
    ColorManager& MakeManager(int paletteCount, std::optional<int> storedIndex = {}) {
        if (storedIndex)
            Platform::Engine::Store().SaveInt("CurrentPaletteIndexKey", *storedIndex);
        auto& m = ModulesTest::AddLive<ColorManager>();
        for (int i = 0; i < paletteCount; ++i) {
            // The counter keeps asset names distinct when one test calls this repeatedly: with
            // three palettes a call, the first makes Palette1 to Palette3 and the second Palette4
            // to Palette6.
            auto& p = ModulesTest::AddAsset<ColorPalette>("Palette" + std::to_string(++_assets));
            // The red channel carries the palette's position, so that no two palettes of one
            // manager share a player colour.
            p.playerColor = glm::vec4(static_cast<float>(i), 0, 0, 1);
            m.palettes.push_back(&p);
        }
        // Added before Setup, so an announcement made during set-up would be recorded too; an
        // empty `changed` afterwards shows that there was none.
        m.OnPaletteChanged.Add([this](ColorPalette* p) { changed.push_back(p); });
        m.Setup(nullptr);
        return m;
    }
    std::vector<ColorPalette*> changed;
    int _assets = 0;
};

TEST_F(ColorManagerTest, FirstStartIsPaletteZeroWithDefaultsAndNothingToSave) {
    ColorPalette defaults;
    EXPECT_EQ(defaults.PlayerColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(defaults.BackgroundColor(), glm::vec4(1, 1, 1, 1));
    ColorManager& m = MakeManager(3);
    EXPECT_EQ(ColorManager::Instance(), &m);
    EXPECT_EQ(m.CurrentPaletteIndex(), 0);
    EXPECT_EQ(m.GetCurrentPalette(), m.palettes[0]);
    // No palette was chosen, so saving leaves the key absent instead of writing the default 0.
    m.Save();
    EXPECT_FALSE(Platform::Engine::Store().HasKey("CurrentPaletteIndexKey"));
    EXPECT_TRUE(changed.empty());
}

TEST_F(ColorManagerTest, NextPaletteWrapsAfterTheLastAndAnnouncesOnce) {
    // Index 2 is the last of three palettes, so one step on leads back to 0.
    ColorManager& m = MakeManager(3, 2);
    ColorPalette* p = m.NextPalette();
    EXPECT_EQ(m.CurrentPaletteIndex(), 0);
    EXPECT_EQ(p, m.palettes[0]);
    EXPECT_EQ(changed, std::vector<ColorPalette*>{m.palettes[0]});
    m.Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("CurrentPaletteIndexKey", -1), 0);
}

TEST_F(ColorManagerTest, RandomPaletteWithTwoPalettesIsNextPalette) {
    ColorManager& m = MakeManager(2);
    EXPECT_EQ(m.GenerateRandomPalette(), m.palettes[1]);
    // With two palettes the one that differs from the current is the next one, 0 to 1 and then 1
    // to 0, and the move is announced as NextPalette does. With five palettes the random choice
    // raises no event.
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(m.GenerateRandomPalette(), m.palettes[0]);
}

TEST_F(ColorManagerTest, RandomPaletteWithFiveNeverRepeatsAndRaisesNoEvent) {
    ColorManager& m = MakeManager(5);
    std::set<int> seen;
    // If the other palettes are drawn evenly, 200 draws make it very unlikely that one of the five
    // fails to turn up.
    for (int i = 0; i < 200; ++i) {
        const int before = m.CurrentPaletteIndex();
        ColorPalette* p = m.GenerateRandomPalette();
        EXPECT_NE(m.CurrentPaletteIndex(), before);
        EXPECT_EQ(p, m.palettes[static_cast<std::size_t>(m.CurrentPaletteIndex())]);
        seen.insert(m.CurrentPaletteIndex());
    }
    EXPECT_EQ(seen.size(), 5u) << "every other palette is reachable";
    EXPECT_TRUE(changed.empty());
}

// Pairs an index found in the store with the position in a three-palette list that it must be read
// as.
struct StaleIndexCase {
    int stored;
    std::size_t readAs;
};

TEST_F(ColorManagerTest, AStoredIndexOutsideAShortenedListIsReadWrappedAndKept) {
    // The wrap counts upwards for negative numbers too: 7 leaves 1 and 3 leaves 0, while -1 and -4
    // both give 2, where the plain % operator would give -1 for each. The largest int leaves 1.
    for (auto c : {StaleIndexCase{7, 1}, StaleIndexCase{3, 0}, StaleIndexCase{-1, 2},
                   StaleIndexCase{-4, 2}, StaleIndexCase{std::numeric_limits<int>::max(), 1}}) {
        changed.clear();
        ColorManager& m = MakeManager(3, c.stored);
        // The index is reported as stored; the wrapping happens when the palette is looked up.
        EXPECT_EQ(m.CurrentPaletteIndex(), c.stored);
        EXPECT_EQ(m.GetCurrentPalette(), m.palettes[c.readAs]) << "stored " << c.stored;
        m.Save();
        EXPECT_EQ(Platform::Engine::Store().LoadInt("CurrentPaletteIndexKey", 99), c.stored)
            << "reading does not rewrite the stored index";
        // The move does not start from the wrapped position: a stored 7 reads as palette 1, yet
        // the next index is 0 and not 2. The largest int must get there without overflowing.
        m.NextPalette();
        EXPECT_EQ(m.CurrentPaletteIndex(), 0) << "moving on lands inside the list";
    }
}

TEST_F(ColorManagerTest, NoPalettesGivesNoPaletteInsteadOfACrash) {
    // With an empty list the three calls return null and the index stays 0, so callers have to be
    // ready for a null palette.
    ColorManager& m = MakeManager(0);
    EXPECT_EQ(m.GetCurrentPalette(), nullptr);
    EXPECT_EQ(m.NextPalette(), nullptr);
    EXPECT_EQ(m.GenerateRandomPalette(), nullptr);
    EXPECT_EQ(m.CurrentPaletteIndex(), 0);
}

}  // namespace

namespace {

class PaletteColorTest : public ColorManagerTest {
protected:
    // A live object holding a mesh renderer (shared white material) and a camera,
    // painted by one PaletteColor of each kind.
    struct Painted {
        // These pointers own nothing. The scene owns the objects, so they hold while those objects
        // are in it.
        Platform::MeshRenderer* renderer;
        Platform::Camera* camera;
        PaletteColor* player;
        PaletteColor* background;
    };
    Painted MakePainted(Platform::Material& shared) {
        auto hero = Platform::GameObject::Create("Hero");
        auto& renderer = hero->AddComponent<Platform::MeshRenderer>();
        renderer.SetSharedMaterial(&shared);
        // Keeps its default colorOf, which the tests rely on to mean the player colour.
        auto& player = hero->AddComponent<PaletteColor>();
        auto view = Platform::GameObject::Create("Camera");
        auto& camera = view->AddComponent<Platform::Camera>();
        auto& background = view->AddComponent<PaletteColor>();
        background.colorOf = PaletteColorOf::Background;
        // Joins the scene after the kinds are set, since the painters take their colour on going
        // live and the tests read it without a step in between. Moving the owning pointer leaves
        // the components where they are, so the references stay good.
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(hero));
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(view));
        return {&renderer, &camera, &player, &background};
    }
};

TEST_F(PaletteColorTest, TheHeroAndTheBackgroundTakeTheCurrentPaletteAndFollowItsChanges) {
    ColorManager& m = MakeManager(3, 1);
    // Spreads the background colours, blue 0, 0.25 and 0.5, before the painters exist; with equal
    // backgrounds a camera that missed a change would go unnoticed.
    for (std::size_t i = 0; i < m.palettes.size(); ++i)
        m.palettes[i]->backgroundColor = glm::vec4(0, 0, static_cast<float>(i) / 4.0f, 1);
    auto& shared = ModulesTest::AddAsset<Platform::Material>("Suit");
    Painted p = MakePainted(shared);
    // The renderer shows the palette's colour while the shared material stays white, so the paint
    // goes to a material of the renderer's own and not to other users of the shared one.
    EXPECT_EQ(p.renderer->RenderMaterial()->color, m.palettes[1]->PlayerColor());
    EXPECT_EQ(p.camera->backgroundColor, m.palettes[1]->BackgroundColor());
    EXPECT_EQ(shared.color, glm::vec4(1.0f)) << "the shared material keeps its colour";

    m.NextPalette();
    EXPECT_EQ(p.renderer->RenderMaterial()->color, m.palettes[2]->PlayerColor());
    EXPECT_EQ(p.camera->backgroundColor, m.palettes[2]->BackgroundColor());

    // Disabled painters let go of the event: the next change leaves them alone.
    p.player->SetEnabled(false);
    p.background->SetEnabled(false);
    // Moves from palette 2 to palette 0, so a painter that still listened would lose the colours
    // of palette 2 expected below.
    m.NextPalette();
    EXPECT_EQ(p.renderer->RenderMaterial()->color, m.palettes[2]->PlayerColor());
    EXPECT_EQ(p.camera->backgroundColor, m.palettes[2]->BackgroundColor());
    EXPECT_EQ(m.OnPaletteChanged.Count(), 1u) << "only the fixture's own listener is left";
}

TEST_F(PaletteColorTest, WithoutAManagerOrPalettesTheContentColoursStay) {
    auto& shared = ModulesTest::AddAsset<Platform::Material>("Suit");
    shared.color = glm::vec4(0.5f, 0.1f, 0.1f, 1);
    // No manager exists yet, so the painters have nothing to ask and must leave the material and
    // the camera's default as they are.
    Painted p = MakePainted(shared);
    EXPECT_EQ(p.renderer->RenderMaterial()->color, shared.color);
    EXPECT_EQ(p.camera->backgroundColor, Platform::Camera().backgroundColor);

    ColorManager& m = MakeManager(0);
    // A second pair goes live with a manager present whose current palette is null, which is a
    // different path to the same result.
    Painted q = MakePainted(shared);
    EXPECT_EQ(q.renderer->RenderMaterial()->color, shared.color);
    m.NextPalette();  // no palette to announce
    EXPECT_EQ(q.renderer->RenderMaterial()->color, shared.color);
}

}  // namespace
