/*
 * Checks a pool that hands out objects from a fixed list in turn, looks up the requested component
 * on the object whose turn it is, and hides objects on request. The fixture builds the pool with
 * numbered, inactive items, so the tests can follow the order by name. Asking moves the turn on
 * even when the answer is null.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UiTestSupport.h"
#include "ui/pool/SimplePool.h"

namespace {

using Tessel::Modules::PoolSystem::SimplePool;

class SimplePoolTest : public UiTest::UiTest {
protected:
    // A pool over `count` inactive objects, each with an image; the second also a label.
    SimplePool& Pool(int count) {
        auto root = Platform::GameObject::Create("Pool");
        auto& pool = root->AddComponent<SimplePool>();
        for (int i = 0; i < count; ++i) {
            auto o = Platform::GameObject::Create("Item" + std::to_string(i + 1));
            o->AddComponent<Platform::Image>();
            if (i == 1)
                o->AddComponent<Platform::Text>();
            // Starting inactive lets a test see that handing an object out does not activate it.
            o->SetActive(false);
            // The root owns the item through AddChild, while the pool's list merely refers to it.
            pool.gameObjects.emplace_back(&root->AddChild(std::move(o)));
        }
        return *Wake(std::move(root)).GetComponent<SimplePool>();
    }
    // A null component becomes "none", so a run of answers can be compared as one list of strings.
    static std::string NameOf(Platform::Component* c) {
        return c ? c->GetGameObject().Name() : "none";
    }
};

TEST_F(SimplePoolTest, HandsOutInTurnAndWrapsAround) {
    auto& pool = Pool(3);
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(NameOf(pool.GetNextObject<Platform::Image>()));
    EXPECT_EQ(got, (std::vector<std::string>{"Item1", "Item2", "Item3", "Item1"}));
    EXPECT_FALSE(pool.gameObjects[0]->ActiveSelf()) << "showing it is the caller's";
}

TEST_F(SimplePoolTest, AnObjectWithoutTheComponentAnswersNoneButStillTakesItsTurn) {
    auto& pool = Pool(3);
    std::vector<std::string> got;
    // Item1 and Item3 have no label, so the turns give none, Item2, none, and then Item1 again
    // with none. A pool that searched ahead for a match would answer Item2 every time.
    for (int i = 0; i < 4; ++i)
        got.push_back(NameOf(pool.GetNextObject<Platform::Text>()));
    EXPECT_EQ(got, (std::vector<std::string>{"none", "Item2", "none", "none"}));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SimplePoolTest, AnEmptyPoolAnswersNoneWithAWarning) {
    auto& pool = Pool(0);
    EXPECT_EQ(pool.GetNextObject<Platform::Image>(), nullptr);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(
        log.Contains("SimplePool on Pool has no objects to hand out", Platform::LogLevel::Warning));
}

TEST_F(SimplePoolTest, DespawnHidesAnyObjectAndDespawnAllHidesTheList) {
    auto& pool = Pool(3);
    // Item2 stays inactive, so DespawnAll() meets both active and already hidden objects.
    pool.gameObjects[0]->SetActive(true);
    pool.gameObjects[2]->SetActive(true);
    auto stranger = Platform::GameObject::Create("Stranger");
    auto& image = stranger->AddComponent<Platform::Image>();
    Wake(std::move(stranger));
    pool.Despawn(&image);
    EXPECT_FALSE(image.GetGameObject().ActiveSelf())
        << "not one of the pool's, hidden all the same";

    pool.DespawnAll();
    for (auto& o : pool.gameObjects)
        EXPECT_FALSE(o->ActiveSelf()) << o->Name();
}

}  // namespace
