/*
 * Checks that callback and listener lists stay sound when they change in the middle of a
 * broadcast. A removal takes effect at once, while an added callback waits for the next broadcast.
 * Callbacks can also be removed by owner, and an exception from one leaves the event usable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event/Event.h"

using namespace Platform;

TEST(EventTest, CallbacksChangedDuringABroadcast) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference and reads it only at
    // Invoke, when the real token is in.
    EventToken second = 0;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);                               // removed before its turn: skipped
        e.Add([&](int) { calls.push_back("added"); });  // not called by this broadcast
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    e.Add([&](int) { calls.push_back("third"); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    calls.clear();
    // The callback added by the first broadcast now has its turn; the one added during this
    // broadcast does not.
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "third", "added"}));
}

TEST(EventTest, RemoveByOwner) {
    Event<> e;
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    e.Add([&] { ++a; }, &ownerA);
    e.Add([&] { ++b; }, &ownerB);
    e.Add([&] { ++a; }, &ownerA);
    e.RemoveOwner(&ownerA);
    e.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ListenerListIsDuplicateFreeAndSafeDuringBroadcast) {
    struct L {
        std::vector<std::string>* calls;
        std::string name;
    };
    std::vector<std::string> calls;
    L a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
    ListenerList<L> list;
    EXPECT_TRUE(list.Add(&a));
    EXPECT_FALSE(list.Add(&a));
    list.Add(&b);
    list.Add(&c);
    list.ForEach([&](L& l) {
        calls.push_back(l.name);
        if (l.name == "a") {
            list.Remove(&b);
            list.Add(&a);  // already there
        }
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));
}

TEST(EventTest, AThrowingCallbackLeavesTheEventUsable) {
    Event<> e;
    int after = 0;
    EventToken t = e.Add([] { throw std::runtime_error("boom"); });
    e.Add([&] { ++after; });
    // The exception leaves Invoke, so the callbacks after the throwing one miss this broadcast.
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    e.Remove(t);
    e.Invoke();
    EXPECT_EQ(after, 1);
}
