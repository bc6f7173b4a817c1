// Saving onto a full file system fails cleanly: the save reports failure,
// the log says so once, and the last good save stays whole for the next
// start. A read-only save directory is refused at start with an error naming
// it, and the save in it stays whole. The file system is a small tmpfs mounted for the test,
// which needs root; elsewhere the tests are skipped with a message.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "engine/core/Log.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        _mountPoint = _dir.Path() / "disk";
        fs::create_directories(_mountPoint);
        if (mount("tmpfs", _mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0)
            GTEST_SKIP() << "mounting a small file system needs root (" << std::strerror(errno) << ")";
        _mounted = true;
        _saveDir = (_mountPoint / "save").string();
    }
    void TearDown() override {
        if (_mounted) umount2(_mountPoint.c_str(), MNT_DETACH);
    }

    bool Remount(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return mount("tmpfs", _mountPoint.c_str(), "tmpfs", flags, "size=4m") == 0;
    }

    // Fills the file system to the last byte.
    void Fill() {
        std::ofstream filler(_mountPoint / "filler", std::ios::binary);
        const std::vector<char> block(64 * 1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
        for (int i = 0; i < 64 * 1024 && filler.write("x", 1); ++i)
            ;
    }
    void Unfill() { fs::remove(_mountPoint / "filler"); }

    static int64_t Money() {
        return game::UserDataManager::Currency()->GetAmount(game::CURRENCY_TYPE::MONEY);
    }
    static void AddMoney(int64_t amount) {
        game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, amount);
    }
    static int SaveFailureLines() {
        int n = 0;
        for (const auto& e : engine::Log::Captured())
            if (e.level == engine::LogLevel::Error && e.text.find("[SaveStore]") != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir _dir;
    fs::path _mountPoint;
    std::string _saveDir;
    bool _mounted = false;
};

} // namespace

TEST_F(SmallDisk, AFullDiskFailsTheSaveAndKeepsTheLastGoodOne) {
    int64_t good = 0;
    {
        testsupport::HeadlessGame game(12345, _saveDir);
        ASSERT_TRUE(game.BootUntilLoaded());
        AddMoney(1234);
        ASSERT_TRUE(testsupport::SaveAndWait());
        good = Money();

        Fill();
        AddMoney(99);
        engine::Log::ClearCaptured();
        EXPECT_FALSE(testsupport::SaveAndWait());
        EXPECT_EQ(SaveFailureLines(), 1) << "one failed save is told once";
        game.Step(60); // the game plays on
        Unfill();
        EXPECT_TRUE(testsupport::SaveAndWait()) << "saving works again once there is room";
        good = Money();
        Fill();
        AddMoney(7);
        EXPECT_FALSE(testsupport::SaveAndWait());
    }
    Unfill();
    testsupport::HeadlessGame next(12345, _saveDir);
    ASSERT_TRUE(next.BootUntilLoaded());
    EXPECT_EQ(Money(), good);
}

TEST_F(SmallDisk, AReadOnlyDirectoryIsRefusedAtStartAndTheLastGoodSaveStays) {
    int64_t good = 0;
    {
        testsupport::HeadlessGame game(12345, _saveDir);
        ASSERT_TRUE(game.BootUntilLoaded());
        AddMoney(4321);
        ASSERT_TRUE(testsupport::SaveAndWait());
        good = Money();
    }
    ASSERT_TRUE(Remount(true)) << std::strerror(errno);
    try {
        testsupport::HeadlessGame game(12345, _saveDir);
        game.Boot();
        ADD_FAILURE() << "a save directory that cannot be written is refused at start";
    } catch (const app::StartupError& e) {
        EXPECT_NE(std::string(e.what()).find(_saveDir), std::string::npos) << e.what();
    }
    ASSERT_TRUE(Remount(false));
    testsupport::HeadlessGame next(12345, _saveDir);
    ASSERT_TRUE(next.BootUntilLoaded());
    EXPECT_EQ(Money(), good);
}

// With the disk full and the backend's file gone or unopenable, the game
// still starts on the readable save, as the same player, and plays.
TEST_F(SmallDisk, AFullDiskStartsTheReadableSaveWhateverTheBackendsFile) {
    for (const bool removeBackendFile : {true, false}) {
        SCOPED_TRACE(removeBackendFile ? "no backend file" : "the backend file in place");
        const std::string saveDir = _saveDir + (removeBackendFile ? "-gone" : "-kept");
        int64_t good = 0;
        {
            testsupport::HeadlessGame game(12345, saveDir);
            ASSERT_TRUE(game.BootUntilLoaded());
            AddMoney(777);
            ASSERT_TRUE(testsupport::SaveAndWait());
            good = Money();
        }
        if (removeBackendFile)
            for (const char* name : {"backend.db", "backend.db-wal", "backend.db-shm"})
                fs::remove(fs::path(saveDir) / name);
        Fill();
        {
            testsupport::HeadlessGame game(12345, saveDir);
            ASSERT_TRUE(game.BootUntilLoaded()) << "the boot reaches the player data";
            EXPECT_EQ(Money(), good) << "the readable save is played, not a new game";
            game.Step(600);
            EXPECT_EQ(game.World().FaultCount(), 0u);
        }
        Unfill();
    }
}
