// A disk sync that fails is a failed save: the game says so once, plays on,
// and the next start loads the save before it, whether the failure hit the
// game's first save or a later one. The fault is injected at the storage
// layer, on the save database's write-ahead log, once.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/DurableVfs.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/TempDir.hpp"

namespace {

class FailNextSaveSync : public engine::IStorageFaults {
public:
    int OnSync(const char* path) override {
        const std::string p = path;
        const std::string log = "save.db-wal";
        if (p.size() < log.size() || p.compare(p.size() - log.size(), log.size(), log) != 0) return 0;
        return std::exchange(_error, 0);
    }

private:
    int _error = EIO;
};

void AddMoney(int64_t amount) {
    game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, amount);
}

} // namespace

TEST(FailedSync, AFailedSyncFailsTheSaveAndTheNextStartLoadsTheSaveBefore) {
    for (const bool firstSave : {true, false}) {
        SCOPED_TRACE(firstSave ? "the first save" : "a later save");
        engine::Log::ClearCaptured();
        testsupport::TempDir dir;
        int64_t good = 0;
        {
            testsupport::HeadlessGame game(12345, dir.Str());
            ASSERT_TRUE(game.BootUntilLoaded());
            if (!firstSave) {
                AddMoney(1234);
                ASSERT_TRUE(testsupport::SaveAndWait());
            }
            good = testsupport::PlayerMoney();
            FailNextSaveSync fault;
            engine::SetStorageFaults(&fault);
            AddMoney(99);
            const bool saved = testsupport::SaveAndWait();
            engine::SetStorageFaults(nullptr);
            EXPECT_FALSE(saved);
            EXPECT_TRUE(engine::Log::Contains("could not be saved", engine::LogLevel::Error));
            game.Step(60); // plays on
        }
        engine::Log::ClearCaptured();
        testsupport::HeadlessGame next(12345, dir.Str());
        ASSERT_TRUE(next.BootUntilLoaded());
        EXPECT_EQ(testsupport::PlayerMoney(), good);
        EXPECT_FALSE(engine::Log::Contains("unreadable", engine::LogLevel::Error));
        EXPECT_FALSE(engine::Log::Contains("is not used", engine::LogLevel::Error));
    }
}
