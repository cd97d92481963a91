/*
 * Checks a registry that holds at most one current service per type and hands out references to
 * objects its callers own. Services are given either as an object or as a function asked at
 * look-up; Find answers null for a missing type, while Get ends the process. The tests compare
 * addresses, since it is the identity of the service that counts.
 */
#include "platform/object/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Platform::ServiceRegistry;

struct Clock {
    int ticks = 0;
};
struct Mixer {
    int voices = 0;
};
struct Store {
    int saves = 0;
};

TEST(ServiceRegistryTest, EachTypeFindsItsOwnServiceUntilReplacedOrWithdrawn) {
    ServiceRegistry services;
    Clock clock;
    Mixer mixer;
    services.Provide(clock);
    services.Provide(mixer);
    EXPECT_EQ(&services.Get<Clock>(), &clock);
    EXPECT_EQ(&services.Get<Mixer>(), &mixer);
    EXPECT_EQ(services.Find<Store>(), nullptr) << "never provided";

    Clock other;
    services.Provide(other);
    EXPECT_EQ(&services.Get<Clock>(), &other);
    EXPECT_EQ(&services.Get<Mixer>(), &mixer) << "replacing one service leaves the others";

    services.Withdraw<Mixer>();
    EXPECT_EQ(services.Find<Mixer>(), nullptr);
    EXPECT_EQ(&services.Get<Clock>(), &other);
}

TEST(ServiceRegistryTest, RegistriesAreIndependent) {
    ServiceRegistry a;
    ServiceRegistry b;
    Clock clockA;
    Clock clockB;
    a.Provide(clockA);
    b.Provide(clockB);
    EXPECT_EQ(&a.Get<Clock>(), &clockA);
    EXPECT_EQ(&b.Get<Clock>(), &clockB);
}

// The owner of an on-demand service may make it late or swap it (the app opens the save
// after the engine starts): every look-up must see the current one, not the first.
TEST(ServiceRegistryTest, OnDemandServicesAreAskedForOnEveryLookUp) {
    ServiceRegistry services;
    std::unique_ptr<Store> store;
    int made = 0;
    // The function captures `store` and `made` by reference, so both must be alive at every
    // look-up.
    services.ProvideOnDemand<Store>([&]() -> Store& {
        if (!store) {
            store = std::make_unique<Store>();
            ++made;
        }
        return *store;
    });
    EXPECT_EQ(made, 0) << "nothing is made before it is needed";
    Store& first = services.Get<Store>();
    EXPECT_EQ(&services.Get<Store>(), &first);
    EXPECT_EQ(made, 1);

    // The new Store is made before the old one is destroyed, so the two addresses differ. `first`
    // dangles from here on and must not be used.
    store = std::make_unique<Store>();
    EXPECT_EQ(&services.Get<Store>(), store.get());
    EXPECT_EQ(services.Find<Store>(), store.get());
}

TEST(ServiceRegistryDeathTest, AServiceNobodyProvidedFailsTheCheckNamingIt) {
    ServiceRegistry services;
    Clock clock;
    services.Provide(clock);
    // The death runs in a child process, so the registry here is untouched and the test goes on.
    EXPECT_DEATH(services.Get<Mixer>(), "check failed: .*no Mixer service");
    services.Withdraw<Clock>();
    EXPECT_DEATH(services.Get<Clock>(), "check failed: .*no Clock service");
}

}  // namespace
