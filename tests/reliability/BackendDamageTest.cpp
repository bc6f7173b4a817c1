// The backend stand-in's own file, damaged in each way a disk or a careless
// user damages it: the game still reaches its stage on the saved game, as
// the same player (so the account check keeps the save), with the damaged
// file kept aside and the repair logged. A write of the file that fails is a
// failed request, and the game plays on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/storage/DurableVfs.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"
#include "support/HeadlessGame.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(BackendDamage, TheGamePlaysItsSaveAsTheSamePlayerWhateverHappenedToTheBackendsFile) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* line;
    } cases[] = {
        {"a damaged page", [](const fs::path& f) { Overwrite(f, 4096, std::string(4096, 'Z')); }, "kept as"},
        {"a cut tail", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "kept as"},
        {"a table of another shape",
         [](const fs::path& f) { Sql(f, "DROP TABLE accounts; CREATE TABLE accounts(x)"); }, "kept as"},
        {"cut to nothing", [](const fs::path& f) { fs::resize_file(f, 0); }, "kept as"},
        {"another program's file",
         [](const fs::path& f) {
             fs::remove(f);
             Sql(f, "CREATE TABLE notes(text)");
         },
         "kept as"},
        {"a folder in the way",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f / "x");
         },
         "in memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        int money = 0;
        {
            testsupport::HeadlessGame game(7, dir.Str());
            ASSERT_TRUE(game.BootToFirstStage());
            game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, 4321);
            game.LoseFocus();
            money = testsupport::PlayerMoney();
        }
        const fs::path file = dir.Path() / "backend.db";
        Sql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
        c.damage(file);
        engine::Log::ClearCaptured();
        testsupport::HeadlessGame again(8, dir.Str());
        ASSERT_TRUE(again.BootToFirstStage()) << "the boot does not wait on the backend's file";
        EXPECT_EQ(testsupport::PlayerMoney(), money) << "the saved game is played, not a new one";
        EXPECT_TRUE(engine::Log::Contains("[LocalBackend] the backend database '" + file.string()));
        EXPECT_TRUE(engine::Log::Contains(c.line));
        if (std::string(c.line) == "kept as") {
            EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1"));
        }
    }
}

// A write or a sync of the backend's own file that fails (a bad sector, a
// full disk) is a failed request: the game plays on and saves on the device,
// and the backend's next write, once the disk is back, lands.
TEST(BackendDamage, AFailedWriteOfTheBackendsFileIsAFailedRequestAndTheGamePlaysOn) {
    class FailTheBackendsFile : public engine::IStorageFaults {
    public:
        explicit FailTheBackendsFile(int error) : _error(error) {}
        int OnWrite(const char* path) override { return Of(path); }
        int OnSync(const char* path) override { return Of(path); }

    private:
        int Of(const char* path) const {
            return std::string(path).find("backend.db") != std::string::npos ? _error : 0;
        }
        int _error;
    };
    for (const int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(std::strerror(error));
        testsupport::TempDir dir;
        testsupport::HeadlessGame game(7, dir.Str());
        ASSERT_TRUE(game.BootToFirstStage());
        auto* backend =
            dynamic_cast<platform::LocalBackend*>(&platform::BackendServices::Of(game.World()).Backend());
        ASSERT_NE(backend, nullptr);
        const int cloudWrites = backend->CloudWrites();
        FailTheBackendsFile fault(error);
        engine::SetStorageFaults(&fault);
        game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, 4321);
        game::UserDataManager::Instance()->SaveCloud();
        game.Step(600);
        const bool saved = testsupport::SaveAndWait();
        engine::SetStorageFaults(nullptr);
        EXPECT_TRUE(saved) << "the save on the device does not wait on the backend's file";
        EXPECT_EQ(backend->CloudWrites(), cloudWrites) << "the failed write is no write";
        EXPECT_EQ(game.World().FaultCount(), 0u);
        EXPECT_EQ(game.World().ActiveSceneName().rfind("Farm_", 0), 0u) << "the game plays on";

        game::UserDataManager::Instance()->SaveCloud();
        EXPECT_TRUE(game.RunUntil(600, [&] { return backend->CloudWrites() == cloudWrites + 1; }))
            << "the next write lands";
    }
}
