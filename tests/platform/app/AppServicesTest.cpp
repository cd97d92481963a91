/*
 * Checks which addresses AppServices passes on to its replaceable opener, and that focus listeners
 * hear of changes only. The opener here just records what reaches it, so no browser starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/AppServices.h"
#include "platform/log/Log.h"

using namespace Platform;

TEST(AppServicesTest, OnlyWebAddressesReachTheOpener) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases{
        {"https://corvane.example/privacy", true},
        {"HTTP://corvane.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
        {"https://corvane.example/a b", false},
        {"https://corvane.example/\n--new-window", false},
        {"mailto:team@corvane.example", false},
    };
    AppServices app;
    std::vector<std::string> opened;
    app.urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    for (const auto& c : cases) {
        // A new capture and an emptied list for each row keep an earlier row's warning or address
        // from counting for this one.
        LogCapture log;
        opened.clear();
        EXPECT_EQ(app.OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Contains("Refusing to open", LogLevel::Warning), !c.opened) << c.url;
    }
}

TEST(AppServicesTest, FocusChangesAreAnnouncedOnce) {
    AppServices app;
    std::vector<bool> seen;
    app.OnFocusChanged.Add([&](bool f) { seen.push_back(f); });
    // This first call is announced, so a new AppServices starts out focused; the repeat after it
    // is silent.
    app.SetFocus(false);
    app.SetFocus(false);
    app.SetFocus(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
