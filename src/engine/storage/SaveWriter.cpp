/*
 * Commits saves on a thread of its own, or in the caller's when synchronous. Hand collects rows in
 * _held, which the calling side uses without the lock, and Flush moves them under _lock to
 * _waiting, where Run takes all of them at once. Saves that gather while a commit runs are
 * therefore merged into the next one, but each keeps its number and gets its own outcome for
 * TakeOutcomes.
 */
#include "engine/storage/SaveWriter.hpp"

#include <system_error>

#include <sqlite3.h>

namespace engine {

SaveWriter::SaveWriter(sqlite3* db, bool synchronous) : _db(db), _synchronous(synchronous) {
    if (_synchronous) return;
    try {
        _thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the saves are written as they are handed over.
        _synchronous = true;
    }
}

// The order matters: the held saves are flushed before _stop is set, Run returns only when no save
// is waiting, and the statement is finalized after the join because the thread uses it.
SaveWriter::~SaveWriter() {
    Flush(true);
    {
        std::lock_guard guard(_lock);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    if (_insert) sqlite3_finalize(_insert);
}

uint64_t SaveWriter::Hand(std::vector<SaveRow> rows) {
    const uint64_t save = ++_handed;
    for (SaveRow& row : rows) {
        auto key = std::make_pair(row.file, row.key);
        _held.insert_or_assign(std::move(key), std::move(row));
    }
    _heldSaves.push_back(save);
    if (_synchronous) {
        Rows batch = std::exchange(_held, {});
        std::vector<uint64_t> saves = std::exchange(_heldSaves, {});
        std::string error;
        const bool ok = Commit(batch, error);
        std::lock_guard guard(_lock);
        for (uint64_t s : saves)
            _outcomes.push_back({s, ok, error});
        return save;
    }
    Flush(false);
    return save;
}

void SaveWriter::Flush(bool wait) {
    // Tests the saves, not the rows: a save without rows still has a number and needs an outcome.
    if (_heldSaves.empty()) return;
    std::unique_lock guard(_lock, std::defer_lock);
    if (wait)
        guard.lock();
    else if (!guard.try_lock())
        return; // the writer has the lock this moment: the rows go at the next look
    if (_waiting.empty()) {
        _waiting.swap(_held);
    } else {
        // Newer rows replace older ones: with A=1 waiting and A=2, B=3 held, the writer gets A=2,
        // B=3.
        for (auto& [where, row] : _held)
            _waiting.insert_or_assign(where, std::move(row));
        _held.clear();
    }
    _waitingSaves.insert(_waitingSaves.end(), _heldSaves.begin(), _heldSaves.end());
    _heldSaves.clear();
    guard.unlock();
    _wake.notify_one();
}

void SaveWriter::Wait() {
    Flush(true);
    std::unique_lock guard(_lock);
    // Both tests are needed: Run empties _waitingSaves before it commits, and _writing covers the
    // time until the outcomes are stored.
    _idle.wait(guard, [this] { return !_writing && _waitingSaves.empty(); });
}

std::vector<SaveOutcome> SaveWriter::TakeOutcomes(bool wait) {
    wait = wait || _synchronous; // no other thread to wait for
    Flush(wait);
    std::unique_lock guard(_lock, std::defer_lock);
    if (wait)
        guard.lock();
    else if (!guard.try_lock())
        return {}; // told at the next look
    return std::exchange(_outcomes, {});
}

void SaveWriter::Run() {
    std::unique_lock guard(_lock);
    for (;;) {
        _wake.wait(guard, [this] { return _stop || !_waitingSaves.empty(); });
        if (_waitingSaves.empty()) return; // stopped, with nothing left to write
        Rows batch = std::exchange(_waiting, {});
        std::vector<uint64_t> saves = std::exchange(_waitingSaves, {});
        _writing = true;
        // The lock is free during the commit, so the game thread can hand over more saves while
        // the disk works.
        guard.unlock();
        std::string error;
        const bool ok = Commit(batch, error);
        guard.lock();
        // Merged saves share one transaction: if 4 and 5 went together, both get the same result
        // and error text.
        for (uint64_t s : saves)
            _outcomes.push_back({s, ok, error});
        _writing = false;
        if (_waitingSaves.empty()) _idle.notify_all();
    }
}

bool SaveWriter::Commit(const Rows& rows, std::string& error) {
    auto fail = [&] {
        // Read before the rollback, which would replace the message.
        error = sqlite3_errmsg(_db);
        // Autocommit is on when BEGIN failed or SQLite has already rolled back by itself; there is
        // then nothing to undo.
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a database locked by another writer fails
    // here and not midway through the rows.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (!_insert && sqlite3_prepare_v2(_db, kWriteSaveValueSql, -1, &_insert, nullptr) != SQLITE_OK)
        return fail();
    for (const auto& [where, row] : rows) {
        sqlite3_bind_text(_insert, 1, row.file.data(), static_cast<int>(row.file.size()), SQLITE_STATIC);
        sqlite3_bind_text(_insert, 2, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_insert, 3, row.kind);
        if (const auto* text = std::get_if<std::string>(&row.value))
            sqlite3_bind_text(_insert, 4, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else if (const auto* integer = std::get_if<int64_t>(&row.value))
            sqlite3_bind_int64(_insert, 4, *integer);
        else
            sqlite3_bind_double(_insert, 4, std::get<double>(row.value));
        const int rc = sqlite3_step(_insert);
        sqlite3_reset(_insert);
        sqlite3_clear_bindings(_insert);
        if (rc != SQLITE_DONE) return fail();
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

} // namespace engine
