// The backend stand-in and the device identity it logs in with.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"
#include "support/TempDir.hpp"

using namespace platform;

namespace {

BackendLoginResult Login(IBackend& backend, const std::string& customId, bool create = true) {
    BackendLoginResult out;
    backend.LoginWithCustomId({customId, "farmstand", create}, [&](const BackendLoginResult& r) { out = r; });
    return out;
}

} // namespace

TEST(BackendTest, TheDeviceIdIsMadeOnceAndOutlivesTheSave) {
    engine::SaveStore store(":memory:");
    uint64_t next = 0xABCDEF;
    DeviceIdentity first(store, [&] { return next++; });
    const std::string id = first.UniqueIdentifier();
    EXPECT_EQ(id, "0000000000ABCDEF0000000000ABCDF0");

    store.DeleteFile(engine::SaveStore::kDefaultFile); // the player's save is cleared
    DeviceIdentity later(store, [] { return uint64_t{42}; });
    EXPECT_EQ(later.UniqueIdentifier(), id);
}

TEST(BackendTest, LoginGivesAStablePlayerIdAndRemembersTheAccount) {
    engine::SaveStore store(":memory:");
    LocalBackend backend(store);
    EXPECT_FALSE(backend.IsLoggedIn());
    EXPECT_EQ(backend.PlayerId(), "");

    auto unknown = Login(backend, "DEVICE-1", /*create=*/false);
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.error.find("DEVICE-1"), std::string::npos);

    auto created = Login(backend, "DEVICE-1");
    ASSERT_TRUE(created.ok);
    EXPECT_TRUE(created.newlyCreated);
    EXPECT_EQ(created.playerId, LocalBackend::PlayerIdFor("DEVICE-1"));
    EXPECT_EQ(created.playerId.size(), 16u);
    EXPECT_TRUE(backend.IsLoggedIn());
    EXPECT_EQ(backend.PlayerId(), created.playerId);
    EXPECT_NE(LocalBackend::PlayerIdFor("DEVICE-2"), created.playerId);

    LocalBackend nextRun(store); // the next start of the game on this device
    auto again = Login(nextRun, "DEVICE-1", /*create=*/false);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.newlyCreated);
    EXPECT_EQ(again.playerId, created.playerId);
}

TEST(BackendTest, ScriptedFailuresThenSuccessCountEveryRequest) {
    engine::SaveStore store(":memory:");
    LocalBackend backend(store);
    backend.FailNextLogins(3);
    int attempts = 0;
    BackendLoginResult last;
    while (!(last = Login(backend, "D")).ok) {
        EXPECT_FALSE(last.error.empty());
        EXPECT_FALSE(backend.IsLoggedIn());
        ASSERT_LT(++attempts, 10);
    }
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(backend.LoginRequests(), 4);
}

TEST(BackendTest, ThereIsNoCloudCopyAndEventsAreKept) {
    engine::SaveStore store(":memory:");
    LocalBackend backend(store);
    BackendDataAnswer answer;
    backend.GetUserData("X", [&](const BackendDataAnswer& a) { answer = a; });
    EXPECT_FALSE(answer.ok); // not logged in yet
    BackendResult update;
    backend.UpdateUserData({{"UserData", "{}"}}, [&](const BackendResult& r) { update = r; });
    EXPECT_FALSE(update.ok);

    const auto me = Login(backend, "D");
    backend.UpdateUserData({{"UserData", "{}"}, {"LastSaveTime", "12/20/2026 06:30:05"}},
                           [&](const BackendResult& r) { update = r; });
    EXPECT_TRUE(update.ok);
    backend.GetUserData(me.playerId, [&](const BackendDataAnswer& a) { answer = a; });
    ASSERT_TRUE(answer.ok);
    ASSERT_TRUE(answer.data.has_value());
    EXPECT_TRUE(answer.data->empty());

    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i)
        backend.WritePlayerEvent("guide_clear", {{"index", i}},
                                 [&](const BackendEventResult& r) { ids.push_back(r.eventId); });
    ASSERT_EQ(backend.Events().size(), 2u);
    EXPECT_EQ(backend.Events()[1].name, "guide_clear");
    EXPECT_EQ(backend.Events()[1].body.at("index"), 1);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
}

TEST(BackendTest, AWorldsServicesKeepTheDeviceAcrossRuns) {
    testsupport::TempDir dir;
    std::string firstId;
    for (int run = 0; run < 2; ++run) {
        engine::WorldOptions options;
        options.saveDir = dir.Str();
        engine::World world(std::move(options));
        auto& services = BackendServices::Of(world);
        const std::string device = services.Device().UniqueIdentifier();
        if (run == 0) firstId = device;
        EXPECT_EQ(device, firstId);
        const auto r = Login(services.Backend(), device);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.newlyCreated, run == 0);
    }
}
