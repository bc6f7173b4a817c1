/*
 * Serves logins, player data and player events from one SQLite connection on the device. The
 * constructor settles which database is used: the file, a fresh file after the old one was set
 * aside, or memory, each tried through Open. A request first passes its login and fault checks,
 * then runs its SQL through Statement inside the call, and hands the finished result to Answer for
 * later delivery. The player id is set only when a successful login is delivered, and the data and
 * event requests fail until then.
 */
#include "platform/backend/LocalBackend.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/DatabaseCheck.hpp"
#include "engine/storage/DurableVfs.hpp"
#include "engine/storage/NewDatabase.hpp"
#include "engine/storage/StorageDatabase.hpp"
#include "platform/DeviceServices.hpp"

namespace platform {

namespace {
// One transaction: a new file is made with one set of syncs rather than one per table.
constexpr const char* kSchema = "BEGIN;"
                                "CREATE TABLE IF NOT EXISTS accounts("
                                " custom_id TEXT NOT NULL PRIMARY KEY, player_id TEXT NOT NULL,"
                                " created_at INTEGER NOT NULL);"
                                "CREATE TABLE IF NOT EXISTS player_data("
                                " player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
                                " saved_at INTEGER NOT NULL, PRIMARY KEY(player_id, key));"
                                "CREATE TABLE IF NOT EXISTS player_events("
                                " id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL,"
                                " name TEXT NOT NULL, body TEXT NOT NULL, time INTEGER NOT NULL);"
                                "COMMIT;";

// The number beside a column is its place in the primary key declared in kSchema, 0 for a column
// outside it: player_data is keyed by player_id (1), then key (2). Open passes this list to
// CheckDatabase, and a NotOurs result sets the file aside, so a change to a column here or in
// kSchema has to be made in both.
const std::vector<engine::TableShape> kTables = {
    {"accounts", {{"custom_id", 1}, {"player_id", 0}, {"created_at", 0}}},
    {"player_data", {{"player_id", 1}, {"key", 2}, {"value", 0}, {"saved_at", 0}}},
    {"player_events", {{"id", 1}, {"player_id", 0}, {"name", 0}, {"body", 0}, {"time", 0}}},
};

constexpr const char* kWriteAhead = "PRAGMA journal_mode=WAL";
// Accounts and cloud copies reach the disk before their answer is sent.
constexpr const char* kDurable = "PRAGMA synchronous=FULL";
// A telemetry event is appended to the log without a sync of its own: it
// survives a kill of the game, and reaches the disk with the next durable
// write or checkpoint. The game sends one at every guide step, so a sync per
// event would hold its frame on the disk.
constexpr const char* kAppendOnly = "PRAGMA synchronous=NORMAL";

// One prepared statement, finalised when it goes out of scope. Values are
// always bound, never spliced into the SQL text.
class Statement {
public:
    // A failed prepare leaves the statement null. Bind then does nothing and Step returns
    // SQLITE_ERROR, so callers need only look at the result of Step.
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_s, nullptr) != SQLITE_OK) _s = nullptr;
    }
    ~Statement() { sqlite3_finalize(_s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return _s != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, which lets callers bind temporaries
        // such as body.dump() that are gone before Step runs. An empty string is bound as empty
        // text rather than NULL, so it satisfies the NOT NULL columns.
        if (_s) sqlite3_bind_text(_s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t value) {
        if (_s) sqlite3_bind_int64(_s, i, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return _s ? sqlite3_step(_s) : SQLITE_ERROR; }
    std::string Text(int col) const {
        // The text is fetched before its byte count, because fetching may convert the value and so
        // change its length. The pointer lasts only until the next step, hence the copy; an SQL
        // NULL becomes an empty string.
        const unsigned char* t = sqlite3_column_text(_s, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(_s, col)))
                 : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(_s, col); }
    std::string Error() const { return sqlite3_errmsg(_db); }

private:
    sqlite3* _db;
    sqlite3_stmt* _s = nullptr;
};
} // namespace

LocalBackend::LocalBackend(std::string path, engine::World& world) : _path(std::move(path)), _world(world) {
    if (_path == ":memory:") {
        std::string error;
        if (!Open(false, error))
            throw std::runtime_error("the backend's in-memory database cannot be made: " + error);
        return;
    }
    // A first start makes the file whole with few disk syncs. The service
    // keeps a write-ahead log: a write is one append and one sync, with no
    // journal file made and removed each time, and a kill at any moment
    // leaves the last whole write.
    struct stat info {};
    // Taken before CreateDatabaseFile, since afterwards a file just made could not be told from
    // one that was already there. lstat looks at the path itself, so a link counts as found even
    // when its target is missing.
    const bool foundInPlace = ::lstat(_path.c_str(), &info) == 0;
    engine::CreateDatabaseFile(_path, kWriteAhead, kSchema);
    std::string error;
    bool notOurs = false;
    if (Open(foundInPlace, error, &notOurs)) return;
    if (notOurs) {
        // The service's own file heals: kept aside, never deleted, and made
        // anew. Accounts come back with the same player ids (they are made
        // from the device id), so the saved game still matches its account.
        try {
            // Open has closed its connection on failure, so nothing here still holds the file
            // while it is moved.
            const std::string kept = engine::MoveDatabaseAside(_path);
            engine::Log::Error("[LocalBackend] the backend database '" + _path + "' cannot be used (" +
                               error + "); it is kept as '" + kept + "' and a new one is made");
            engine::CreateDatabaseFile(_path, kWriteAhead, kSchema);
            // A second failure is not healed again: without notOurs the reason stays in error and
            // control falls through to the in-memory fallback.
            if (Open(false, error)) return;
        } catch (const engine::StorageError& e) {
            error = e.what();
        }
    }
    // A file that cannot be opened (a full disk, no permission) leaves the
    // game playing: the service keeps this run's state in memory.
    engine::Log::Warning("[LocalBackend] the backend database '" + _path + "' cannot be opened (" + error +
                         "); this run keeps its accounts, cloud copies and events in memory");
    // The last argument overrides the path for this open only. _path keeps the file's name, so
    // Path() still reports it while InMemory() is true.
    if (!Open(false, error, nullptr, true))
        throw std::runtime_error("the backend's in-memory database cannot be made: " + error);
}

bool LocalBackend::Open(bool foundInPlace, std::string& error, bool* notOurs, bool inMemory) {
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    inMemory = inMemory || _path == ":memory:";
    // SQLite may return a handle even when opening fails. That handle carries the message and
    // still has to be closed, which the shared failure branch below does.
    const int rc = sqlite3_open_v2(inMemory ? ":memory:" : _path.c_str(), &_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   inMemory ? nullptr : engine::DurableVfs());
    bool ok = rc == SQLITE_OK;
    if (ok) {
        sqlite3_extended_result_codes(_db, 1);
        // The check runs before kSchema. CREATE TABLE IF NOT EXISTS would pass over a table of
        // another shape and would add this service's tables to another program's file.
        const engine::DatabaseCheck check = engine::CheckDatabase(_db, kTables, foundInPlace);
        if (check.result != engine::DatabaseCheck::Result::Ours) {
            error = check.error;
            if (notOurs) *notOurs = check.result == engine::DatabaseCheck::Result::NotOurs;
            ok = false;
        }
    } else {
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        if (notOurs) *notOurs = engine::IsCorruptionCode(rc);
    }
    // The synchronous setting belongs to the connection and is not stored in the file, so it is
    // set on each open. The schema changes nothing where the tables already exist.
    if (ok && (sqlite3_exec(_db, kDurable, nullptr, nullptr, nullptr) != SQLITE_OK ||
               sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)) {
        error = sqlite3_errmsg(_db);
        if (notOurs) *notOurs = engine::IsCorruptionCode(sqlite3_extended_errcode(_db));
        // sqlite3_exec stops at the first failing statement, which can leave the schema's BEGIN
        // open. The message and code are read before this call because it would replace them.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        ok = false;
    }
    if (!ok) {
        sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    // A statement that meets another connection's lock retries for up to 2000 ms before it reports
    // busy.
    sqlite3_busy_timeout(_db, 2000);
    // A file from an older start may still keep a rollback journal; it moves
    // to the log here. Should another connection hold it, it keeps its
    // journal, which works the same, only slower.
    if (!inMemory) sqlite3_exec(_db, kWriteAhead, nullptr, nullptr, nullptr);
    // Also true when the path was ":memory:" from the start, not only after a failed open.
    _inMemory = inMemory;
    return true;
}

LocalBackend::~LocalBackend() {
    sqlite3_close(_db);
}

std::string LocalBackend::PlayerIdFor(const std::string& customId) {
    // 64-bit FNV-1a of the custom id: stable across runs and machines.
    uint64_t h = 14695981039346656037ull;
    // The bytes are taken as unsigned, so one above 0x7F gives the same hash whether or not the
    // platform's char is signed.
    for (unsigned char c : customId) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    // Zero padding makes each id 16 digits, which with the terminator fills the 17 bytes. The
    // custom id "a" gives "AF63DC4C8601EC8C".
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(h));
    return text;
}

void LocalBackend::SetFault(BackendFault fault, uint32_t seed) {
    _fault = fault;
    // Reseeding restarts the Flaky sequence, so the same seed and the same order of requests fail
    // at the same places.
    _random.seed(seed);
}

bool LocalBackend::Reachable() {
    switch (_fault) {
    case BackendFault::Offline:
        return false;
    case BackendFault::Flaky:
        // A draw is used up only by a request that gets this far. One refused earlier, for a
        // missing login or by FailNextLogins, does not shift the sequence.
        return std::uniform_int_distribution<int>(0, 1)(_random) == 1;
    default:
        return true;
    }
}

std::string LocalBackend::Unreachable() const {
    return "the backend could not be reached";
}

int64_t LocalBackend::Now() const {
    // Times are kept as whole seconds, rounded down: 1699.9 is stored as 1699.
    return static_cast<int64_t>(std::floor(_world.Clock().UtcNow()));
}

void LocalBackend::Answer(std::function<void()> deliver) {
    // The queue holds only a weak reference to _alive, which dies with the backend. The test comes
    // before deliver because the login answer writes to this object; when it fails, the caller's
    // callback is never run.
    DeviceServices::Of(_world).Post([alive = std::weak_ptr<int>(_alive), deliver = std::move(deliver)] {
        if (!alive.expired()) deliver();
    });
}

void LocalBackend::LoginWithCustomId(const BackendLoginRequest& request,
                                     std::function<void(const BackendLoginResult&)> done) {
    ++_loginRequests;
    BackendLoginResult result;
    // Forced failures are spent before the fault switch is asked. After FailNextLogins(2) two
    // logins fail, and the third is handled as usual.
    if (_failLogins > 0) {
        --_failLogins;
        result.error = Unreachable();
    } else if (!Reachable()) {
        result.error = Unreachable();
    } else if (request.customId.empty()) {
        result.error = "a login needs a custom id";
    } else {
        Statement find(_db, "SELECT player_id FROM accounts WHERE custom_id = ?1");
        find.Bind(1, request.customId);
        const int found = find.Step();
        if (found == SQLITE_ROW) {
            result.ok = true;
            result.playerId = find.Text(0);
        } else if (found != SQLITE_DONE) {
            // A read error is kept apart from "no row". Taken as an unknown id, it would lead on
            // to making an account.
            result.error = "the accounts cannot be read: " + find.Error();
        } else if (!request.createAccount) {
            result.error = "no account has the custom id '" + request.customId + "'";
        } else {
            Statement add(_db, "INSERT INTO accounts(custom_id, player_id, created_at) VALUES(?1, ?2, ?3)");
            add.Bind(1, request.customId).Bind(2, PlayerIdFor(request.customId)).Bind(3, Now());
            if (add.Step() != SQLITE_DONE) {
                result.error = "the account could not be stored: " + add.Error();
            } else {
                result.ok = true;
                result.newlyCreated = true;
                result.playerId = PlayerIdFor(request.customId);
            }
        }
    }
    Answer([this, result, done = std::move(done)] {
        // Set on delivery, so a data request made in the same frame as the login is still refused.
        // It is set before done runs, so the callback itself may already read or write player
        // data. A failed login leaves an earlier player logged in.
        if (result.ok) _playerId = result.playerId;
        if (done) done(result);
    });
}

void LocalBackend::GetUserData(const std::string& playerId,
                               std::function<void(const BackendDataAnswer&)> done) {
    BackendDataAnswer answer;
    if (!IsLoggedIn()) {
        answer.error = "not logged in";
    } else if (playerId.empty()) {
        answer.error = "no player id";
    } else if (!Reachable()) {
        answer.error = Unreachable();
    } else {
        // The id asked for need not be the logged-in player's; the check above only wants some
        // login to have succeeded.
        Statement read(_db, "SELECT key, value FROM player_data WHERE player_id = ?1 ORDER BY key");
        read.Bind(1, playerId);
        BackendData data;
        int step;
        while ((step = read.Step()) == SQLITE_ROW)
            data[read.Text(0)] = BackendDataRecord{read.Text(1)};
        // A player with nothing stored gets ok with an empty map. If reading breaks off midway,
        // the rows gathered so far are dropped and data stays absent.
        if (step == SQLITE_DONE) {
            answer.ok = true;
            answer.data = std::move(data);
        } else {
            answer.error = "the player data cannot be read: " + read.Error();
        }
    }
    Answer([answer, done = std::move(done)] {
        if (done) done(answer);
    });
}

void LocalBackend::UpdateUserData(const std::map<std::string, std::string>& values,
                                  std::function<void(const BackendResult&)> done) {
    BackendResult result;
    if (!IsLoggedIn()) {
        result.error = "not logged in";
    } else if (!Reachable()) {
        result.error = Unreachable();
    } else {
        // The values of one update land together or not at all.
        sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
        bool ok = true;
        // Read once, so all values of one update carry the same save time.
        const int64_t now = Now();
        // Keys not named in the update keep their stored values. An empty map still commits and
        // succeeds.
        for (const auto& [key, value] : values) {
            Statement put(_db,
                          "INSERT INTO player_data(player_id, key, value, saved_at) VALUES(?1, ?2, ?3, ?4)"
                          " ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value,"
                          " saved_at = excluded.saved_at");
            put.Bind(1, _playerId).Bind(2, key).Bind(3, value).Bind(4, now);
            if (put.Step() != SQLITE_DONE) {
                result.error = "the player data could not be written: " + put.Error();
                ok = false;
                break;
            }
        }
        if (ok && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            result.ok = true;
            // Counts updates, not values: three values written in one call add 1.
            ++_cloudWrites;
        } else {
            if (ok)
                result.error = std::string("the player data could not be written: ") + sqlite3_errmsg(_db);
            // Needed after a failed COMMIT as well as a failed insert, since the transaction can
            // stay open and the next BEGIN would then be refused.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Answer([result, done = std::move(done)] {
        if (done) done(result);
    });
}

void LocalBackend::WritePlayerEvent(const std::string& name, const nlohmann::ordered_json& body,
                                    std::function<void(const BackendEventResult&)> done) {
    BackendEventResult result;
    if (!IsLoggedIn()) {
        result.error = "not logged in";
    } else if (!Reachable()) {
        result.error = Unreachable();
    } else {
        sqlite3_exec(_db, kAppendOnly, nullptr, nullptr, nullptr);
        Statement add(_db, "INSERT INTO player_events(player_id, name, body, time) VALUES(?1, ?2, ?3, ?4)");
        add.Bind(1, _playerId).Bind(2, name).Bind(3, body.dump()).Bind(4, Now());
        // With no BEGIN around it, the insert commits within this step, while kAppendOnly is in
        // force. The durable setting has to come back right after, or later account and cloud
        // writes would lose their sync.
        const int stepped = add.Step();
        sqlite3_exec(_db, kDurable, nullptr, nullptr, nullptr);
        if (stepped == SQLITE_DONE) {
            result.ok = true;
            char id[24];
            // Eight digits is the least width, not a limit: row 26 becomes "0000001A", and even a
            // full 16-digit value fits the buffer.
            std::snprintf(id, sizeof id, "%08llX",
                          static_cast<unsigned long long>(sqlite3_last_insert_rowid(_db)));
            result.eventId = id;
        } else {
            result.error = "the event could not be stored: " + add.Error();
        }
    }
    Answer([result, done = std::move(done)] {
        if (done) done(result);
    });
}

// Reads the table directly, with no login needed and no regard to the fault switch, so a test can
// look while the backend is set to Offline. The order by id is the order in which events were
// stored.
std::vector<LocalBackend::Event> LocalBackend::Events() const {
    std::vector<Event> events;
    Statement read(_db, "SELECT id, player_id, name, body, time FROM player_events ORDER BY id");
    while (read.Step() == SQLITE_ROW) {
        Event e;
        e.id = read.Int(0);
        e.playerId = read.Text(1);
        e.name = read.Text(2);
        // With exceptions turned off, a body that is not valid JSON comes back as a discarded
        // value instead of throwing.
        e.body = nlohmann::ordered_json::parse(read.Text(3), nullptr, false);
        e.time = read.Int(4);
        events.push_back(std::move(e));
    }
    return events;
}

std::map<std::string, LocalBackend::CloudValue> LocalBackend::CloudCopy(const std::string& playerId) const {
    std::map<std::string, CloudValue> copy;
    // Like Events, this bypasses the login and the fault switch. A player with no stored values
    // gives an empty map.
    Statement read(_db, "SELECT key, value, saved_at FROM player_data WHERE player_id = ?1");
    read.Bind(1, playerId);
    while (read.Step() == SQLITE_ROW)
        copy[read.Text(0)] = CloudValue{read.Text(1), read.Int(2)};
    return copy;
}

} // namespace platform
