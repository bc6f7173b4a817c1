#pragma once
// The save store: typed values by key inside named save files, in the world's
// save database (<save dir>/save.db). Reach it with world.Service<SaveStore>();
// a world without a save directory gets a private in-memory database, so tests
// and tools that never set one write nothing to disk.
//
// Every single write is its own transaction. A save of several values is one
// transaction through a batch:
//
//   auto batch = store.BeginBatch();
//   store.SetText("UserData", json);
//   store.SetText("LastSaveTime", when);
//   if (!batch.Commit()) ...;   // all or nothing; a batch left uncommitted rolls back
//
// Batches nest: an inner batch joins the outer one, and only the outermost
// commit writes.
//
// A save of the game is written off the game thread, so that no frame waits
// for the disk:
//
//   auto save = store.BeginSave();
//   store.SetText("UserData", json);   // held, not written yet
//   save.Commit();                     // handed to the writer: returns at once
//   ... later: store.TakeSaveOutcomes() tells whether it reached the disk
//
// Only value writes (Set...) belong in a save. Every other use of the store
// (reads too) first waits until the writer has finished what it was handed,
// so it always sees the saves made before it; WaitForSaves waits explicitly
// (quit, focus loss, stage travel). Failed writes and reads are logged as errors naming the key,
// the save file and the database file; writes report false, reads nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "engine/storage/StorageDatabase.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

enum class SaveValueKind : int { Text = 0, Int = 1, Float = 2, Bool = 3, Json = 4 };
ENGINE_ENUM_NAMES(SaveValueKind, Text, Int, Float, Bool, Json)

class SaveStore;

// One transaction over several writes; see SaveStore.
class SaveBatch {
public:
    SaveBatch(SaveBatch&& other) noexcept;
    SaveBatch& operator=(SaveBatch&&) = delete;
    SaveBatch(const SaveBatch&) = delete;
    ~SaveBatch();
    // True when every write of the batch reached the database.
    bool Commit();

private:
    friend class SaveStore;
    SaveBatch(StorageDatabase* db, bool save);
    StorageDatabase* _db;
};

class SaveStore : public WorldService {
public:
    static constexpr std::string_view kDefaultFile = "SaveFile";
    static constexpr std::string_view kDatabaseName = "save.db";

    explicit SaveStore(World& world);
    // A store on its own database file (":memory:" for a private one).
    explicit SaveStore(const std::string& databasePath);
    explicit SaveStore(std::shared_ptr<StorageDatabase> database);

    const std::string& Path() const { return _db->Path(); }
    std::shared_ptr<StorageDatabase> Database() const { return _db; }

    SaveBatch BeginBatch();
    // A batch whose writes the save writer commits (see above); its Commit
    // is true when the save was handed over, false when it failed at once.
    SaveBatch BeginSave();
    // The number of the last save handed over (0: none yet).
    uint64_t LastSave() const { return _db->LastSave(); }
    // The outcomes of the saves finished since the last look, oldest first.
    std::vector<SaveOutcome> TakeSaveOutcomes() { return _db->TakeSaveOutcomes(true); }
    // The same for a look each frame, which never waits for the writer: when
    // its thread is busy with the lock they share, the outcomes come at a
    // later look (and saves still held are handed over then).
    std::vector<SaveOutcome> PollSaveOutcomes() { return _db->TakeSaveOutcomes(false); }
    void WaitForSaves() { _db->WaitForSaves(); }

    bool SetText(std::string_view key, std::string_view value, std::string_view file = kDefaultFile);
    bool SetInt(std::string_view key, int64_t value, std::string_view file = kDefaultFile);
    bool SetFloat(std::string_view key, double value, std::string_view file = kDefaultFile);
    bool SetBool(std::string_view key, bool value, std::string_view file = kDefaultFile);
    bool SetJson(std::string_view key, const nlohmann::json& value, std::string_view file = kDefaultFile);
    bool SetJson(std::string_view key, const nlohmann::ordered_json& value,
                 std::string_view file = kDefaultFile);

    // Nothing when the key is absent or holds another kind of value (logged).
    std::optional<std::string> GetText(std::string_view key, std::string_view file = kDefaultFile) const;
    std::optional<int64_t> GetInt(std::string_view key, std::string_view file = kDefaultFile) const;
    std::optional<double> GetFloat(std::string_view key, std::string_view file = kDefaultFile) const;
    std::optional<bool> GetBool(std::string_view key, std::string_view file = kDefaultFile) const;
    // Nothing as well when the stored text does not parse (logged).
    std::optional<nlohmann::ordered_json> GetJson(std::string_view key,
                                                  std::string_view file = kDefaultFile) const;
    // The stored text, or the empty text when the key is absent.
    std::string LoadText(std::string_view key, std::string_view file = kDefaultFile) const;

    std::optional<SaveValueKind> KindOf(std::string_view key, std::string_view file = kDefaultFile) const;
    bool HasKey(std::string_view key, std::string_view file = kDefaultFile) const;
    bool HasFile(std::string_view file) const;
    // Keys of a save file in key order.
    std::vector<std::string> Keys(std::string_view file = kDefaultFile) const;
    // True when the key is gone afterwards (also when it never existed).
    bool DeleteKey(std::string_view key, std::string_view file = kDefaultFile);
    bool DeleteFile(std::string_view file);
    // Copies a stored value as it is, of whatever kind, to another key or
    // file; true when there was one and it was copied.
    bool CopyValue(std::string_view key, std::string_view file, std::string_view toKey,
                   std::string_view toFile);

private:
    struct Stored;
    bool Write(std::string_view key, std::string_view file, SaveValueKind kind, const void* value);
    std::optional<Stored> Read(std::string_view key, std::string_view file) const;
    std::optional<Stored> ReadAs(std::string_view key, std::string_view file, SaveValueKind kind) const;
    bool Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key, std::string_view file);

    std::shared_ptr<StorageDatabase> _db;
    // The write statement, owned by the database (which outlives the store).
    sqlite3_stmt* _write = nullptr;
};

} // namespace engine
