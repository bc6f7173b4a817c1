/*
 * Loads, saves and replaces the player's container, choosing between the save on the device, the
 * backend copy and a new game. LoadUserData leads to LoadLocalData or OnServerDataLoaded, and the
 * chosen container goes through Apply, which alone marks the game as loaded. Save hands one text
 * to the store, and the result arrives later through CollectSaveOutcomes. A save naming ids the
 * game's data lacks puts a hold on saving, which lasts until the written document differs from the
 * one taken after the load.
 */
#include "game/userdata/UserDataManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/storage/SavedText.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/system/GameClock.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IWorldSaveSlots.hpp"
#include "game/userdata/RecoveredFile.hpp"
#include "game/userdata/SaveTime.hpp"
#include "game/userdata/UserDataDocument.hpp"
#include "platform/backend/BackendServices.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UserDataManager);

namespace {
// A part of the current container, or nothing before a load has applied one.
template <class Part> Part* PartOf(Part UserDataContainer::*part) {
    UserDataContainer* data = UserDataManager::Instance()->Container();
    return data ? &(data->*part) : nullptr;
}
} // namespace

ParameterContainer* UserDataManager::Parameter() {
    return PartOf(&UserDataContainer::ParamContainer);
}
UserCurrency* UserDataManager::Currency() {
    return PartOf(&UserDataContainer::Currency);
}
UserBuilding* UserDataManager::Building() {
    return PartOf(&UserDataContainer::Building);
}
UserUpgrade* UserDataManager::Upgrade() {
    return PartOf(&UserDataContainer::Upgrade);
}
UserGuide* UserDataManager::Guide() {
    return PartOf(&UserDataContainer::Guide);
}
UserShop* UserDataManager::Shop() {
    return PartOf(&UserDataContainer::Shop);
}
UserBuff* UserDataManager::Buff() {
    return PartOf(&UserDataContainer::Buff);
}
UserStage* UserDataManager::Stage() {
    return PartOf(&UserDataContainer::Stage);
}
UserLevel* UserDataManager::Level() {
    return PartOf(&UserDataContainer::Level);
}
UserTree* UserDataManager::Tree() {
    return PartOf(&UserDataContainer::Tree);
}

engine::SaveStore& UserDataManager::Store() const {
    return GetWorld().Service<engine::SaveStore>();
}

// Settles whether the stored save belongs to this player and can be read before choosing a source.
// The backend is asked only when the player is logged in and no local document is left, so the
// container may still be missing when this returns.
void UserDataManager::LoadUserData() {
    // A hold belongs to the save that one load found.
    _held = _holdPending = _holdTold = false;
    _heldSuffix.clear();
    platform::IBackend& backend = platform::BackendServices::Of(GetWorld()).Backend();
    engine::SaveStore& store = Store();
    const std::string uid = backend.PlayerId();
    const std::optional<std::string> storedUid = store.GetText(LAST_UID_KEY);
    // An optional without a value differs from any string, so a save with no account id is set
    // aside even if the current player id is empty.
    if (storedUid != uid) {
        // A key that is there but yields no text counts as damage and is logged as an error; an
        // absent or different id is only a warning.
        if (!storedUid && store.HasKey(LAST_UID_KEY))
            StartOver("its account id cannot be read", true);
        else if (storedUid)
            StartOver("it belongs to the account '" + engine::Excerpt(*storedUid) + "', not to '" + uid + "'",
                      false);
        else
            StartOver("it names no account", false);
    }

    bool hasLocal = store.HasKey(USER_DATA_KEY);
    std::string error;
    // This tests the optional, not the text: a stored empty string passes, and LoadLocalData then
    // makes a new container.
    if (hasLocal && !ReadableLocalText(error)) {
        StartOver("it cannot be read (" + error + ")", true);
        hasLocal = false;
    }
    // Taken after the StartOver calls above, which raise the counter too. If one request carries 3
    // and ClearUserData runs before its answer, the counter is 4 by then and the late answer is
    // dropped instead of replacing the newer game.
    const int generation = ++_loadGeneration;
    if (backend.IsLoggedIn() && !hasLocal) {
        // A failed request, or one that carried no data, counts as no backend copy.
        engine::Ref<UserDataManager> self(this);
        backend.GetUserData(backend.PlayerId(),
                            [self, generation](const platform::BackendDataAnswer& answer) {
                                if (!self || self->_loadGeneration != generation) return;
                                if (answer.ok) self->_cloudReadOk = true;
                                self->OnServerDataLoaded(answer.ok ? answer.data : std::nullopt);
                            });
    } else {
        LoadLocalData();
    }
    // Written last because StartOver, which LoadLocalData can also run, deletes the default save
    // file and the account id with it. Without the id the next start would set the save aside.
    store.SetText(LAST_UID_KEY, uid);
}

// Leaves no container and IsLoaded false, so the part accessors return null and Save refuses until
// a new load has gone through Apply.
void UserDataManager::ClearUserData() {
    StartOver("the player data starts over", false);
    _held = _holdPending = _holdTold = false;
    _heldSuffix.clear();
    // Nothing reaches the old game through the manager while the next load
    // runs. The stage that played it may still hold its records until the new
    // boot replaces the scene, so the old container is kept, never saved.
    if (_container) {
        _container->Retire();
        _retired.push_back(std::move(_container));
    }
    // An empty text makes ChangedSinceSave answer true once a game is loaded again, so the old
    // game's text is never compared with the new one.
    _savedDocument.clear();
}

// Copies the stored keys into the recovered file and deletes the default file in one batch. If the
// commit fails, the message says that the save was left in place. Raising the generation also
// drops a backend answer still on its way.
void UserDataManager::StartOver(const std::string& reason, bool damaged) {
    ++_loadGeneration;
    IsLoaded = false;
    engine::SaveStore& store = Store();
    auto batch = store.BeginBatch();
    const std::optional<std::string> suffix = RecoveredFile(store).KeepAll();
    store.DeleteFile(engine::SaveStore::kDefaultFile);
    const bool cleared = batch.Commit();
    // Beyond this return a committed batch goes with a suffix, so the message reads *suffix only
    // when it has a value.
    if (!suffix && cleared) return; // there was nothing to keep
    const std::string message =
        "[UserDataManager] the saved game in '" + store.Path() + "' is not used: " + reason + "; " +
        (cleared ? KeptAs(*suffix, false)
                 : std::string("it could not be copied aside, so it is left where it is")) +
        ", and the game goes on with the backend copy or a new game";
    if (damaged)
        engine::Log::Error(message);
    else
        engine::Log::Warning(message);
}

// Returns a clause for the middle of a log sentence. Its opening words matter, because
// HoldForUnknownIds cuts characters off the front.
std::string UserDataManager::KeptAs(const std::string& suffix, bool documentOnly) const {
    // Named from what the save file holds, so the log never names a key
    // that is not there.
    engine::SaveStore& store = Store();
    const std::string file = "' in save file '" + std::string(RecoveredFile::FILE) + "'";
    const std::string document = std::string(USER_DATA_KEY) + suffix;
    const bool hasDocument = store.HasKey(document, RecoveredFile::FILE);
    if (documentOnly || !hasDocument)
        return hasDocument ? "it is kept as it was as '" + document + file
                           : "its keys are kept with the suffix '" + suffix + file;
    // The substr drops the quote that opens `file`, since the bracket before it has already closed
    // the quoted suffix.
    return "it is kept as '" + document + "' (and its other keys with '" + suffix + "')" + file.substr(1);
}

// Gives three answers: an empty string when there is no document, the text when it can be read,
// and nothing, with `error` filled, when the value has the wrong kind or does not parse. Callers
// must keep the first and the last apart, because only the last sets the save aside.
std::optional<std::string> UserDataManager::ReadableLocalText(std::string& error) const {
    engine::SaveStore& store = Store();
    const std::optional<engine::SaveValueKind> kind = store.KindOf(USER_DATA_KEY);
    if (!kind) return std::string();
    if (*kind != engine::SaveValueKind::Text) {
        error = "it is stored as a " + std::string(engine::EnumName(*kind)) + " value, not as a text";
        return std::nullopt;
    }
    std::string text = store.LoadText(USER_DATA_KEY);
    // A trial read whose container is thrown away; LoadLocalData reads the text again to get the
    // container and the report.
    if (!text.empty() && !TryRead(text, error)) return std::nullopt;
    return text;
}

// Ends in Apply on every path, so a game is always there afterwards: the stored one, or a new one
// when nothing is stored or the text cannot be read.
void UserDataManager::LoadLocalData() {
    std::string error;
    std::optional<std::string> local = ReadableLocalText(error);
    ReadReport report;
    std::unique_ptr<UserDataContainer> data;
    if (local && !local->empty()) data = TryRead(*local, error, &report);
    if (!local || (!local->empty() && !data)) {
        StartOver("it cannot be read (" + error + ")", true);
        Apply(std::make_unique<UserDataContainer>());
        return;
    }
    if (!data) {
        Apply(std::make_unique<UserDataContainer>());
        TellKeptGames("");
        return;
    }
    std::string kept;
    // Unknown ids keep the whole save and ask for a hold; repairs alone keep just the document and
    // its save time. Either copy is made before Apply, while the store still has the text as it
    // was found.
    if (!report.unknown.empty()) {
        kept = HoldForUnknownIds(report.unknown, "the saved game");
    } else if (!report.Clean()) {
        const std::optional<std::string> suffix =
            RecoveredFile(Store()).Keep({USER_DATA_KEY, LAST_SAVE_TIME_KEY});
        kept = suffix ? KeptAs(*suffix, true) : std::string("it could not be copied aside");
    }
    SaveRecord::LogReport(report, "[UserDataManager]", "saved game", kept);
    Apply(std::move(data));
    // Must follow Apply, which clears this text. Whatever the repairs or Initialize changed then
    // differs from it, so ChangedSinceSave reports that a save is due.
    _savedDocument = *local;
    StartHold();
    TellKeptGames(_heldSuffix);
}

// Uses the backend copy only if it has both the document and its time, is not older than the local
// save time, and can be read. Anything else falls through to LoadLocalData, which also covers a
// failed request.
void UserDataManager::OnServerDataLoaded(const std::optional<platform::BackendData>& data) {
    if (data && !data->empty() && data->count(USER_DATA_KEY) && data->count(LAST_SAVE_TIME_KEY)) {
        const int64_t localTime = SaveTime::ParseOrEarliest(Store().LoadText(LAST_SAVE_TIME_KEY));
        const int64_t remoteTime = SaveTime::ParseOrEarliest(data->at(LAST_SAVE_TIME_KEY).Value);
        // Equal times go to the backend copy: with a local time of 500, a remote 500 is taken and
        // a remote 499 is not.
        if (remoteTime >= localTime) {
            std::string error;
            ReadReport report;
            const std::string& text = data->at(USER_DATA_KEY).Value;
            if (auto remote = TryRead(text, error, &report)) {
                std::string kept;
                if (!report.Clean() || !report.unknown.empty()) {
                    // The backend's text is no key of the device: it is kept as a text of its own.
                    const std::optional<std::string> suffix =
                        RecoveredFile(Store()).KeepText(USER_DATA_KEY, text);
                    kept = suffix ? "the backend copy is kept as it was as '" + std::string(USER_DATA_KEY) +
                                        *suffix + "' in save file '" + RecoveredFile::FILE + "'"
                                  : std::string("the backend copy could not be copied aside");
                    if (suffix && !report.unknown.empty()) {
                        RecoveredFile(Store()).NoteUnknown(*suffix, report.unknown);
                        // The hold is set up here and not by HoldForUnknownIds, because that
                        // method copies what the store holds, and this text came from the backend.
                        _heldSuffix = *suffix;
                        _holdPending = true;
                        kept +=
                            "; it names " + Joined(report.unknown) +
                            ", which this game's data does not have, and nothing is saved over it until you "
                            "play on";
                    }
                }
                SaveRecord::LogReport(report, "[UserDataManager]", "saved game", kept);
                if (report.Clean() && !report.unknown.empty())
                    engine::Log::Warning("[UserDataManager] the backend copy of the saved game " + kept);
                // Nothing sets _savedDocument after this Apply, so ChangedSinceSave answers true
                // until the backend copy has been handed to the device's store.
                Apply(std::move(remote));
                StartHold();
                TellKeptGames(_heldSuffix);
                return;
            }
            engine::Log::Error("[UserDataManager] the backend copy of the saved game cannot be read (" +
                               error + "); it is not used");
        }
    }
    LoadLocalData();
}

// Joins entries for a log line: a, b, c becomes "a, b and c", two entries become "a and b", and a
// single one stands alone.
std::string UserDataManager::Joined(const std::vector<std::string>& entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i == 0 ? "" : i + 1 == entries.size() ? " and " : ", ") + entries[i];
    return out;
}

// Makes sure one copy of the save exists, adds the ids to that copy's list and asks for the hold.
// `_heldSuffix` remembers the copy, so a second call in the same load only extends the list. The
// returned clause is for the caller's own log line.
std::string UserDataManager::HoldForUnknownIds(const std::vector<std::string>& unknown,
                                               const std::string& where) {
    RecoveredFile recovered(Store());
    // The whole save is kept once per load; ids found later (a world slot)
    // join its list.
    if (_heldSuffix.empty()) {
        // A start that finds the same save again (the data still lacks the
        // ids) keeps no second copy of it.
        const std::string document = Store().LoadText(USER_DATA_KEY);
        // Compares whole document texts; if several copies match, the last one is used.
        for (const RecoveredFile::Kept& kept : recovered.KeptForUnknownIds())
            if (!document.empty() &&
                Store().LoadText(std::string(USER_DATA_KEY) + kept.suffix, RecoveredFile::FILE) == document)
                _heldSuffix = kept.suffix;
    }
    if (_heldSuffix.empty()) {
        const std::optional<std::string> suffix = recovered.KeepAll();
        if (!suffix) {
            engine::Log::Error("[UserDataManager] " + where + " names " + Joined(unknown) +
                               ", which this game's data does not have, and it could not be copied aside");
            // Without a copy the stored save is the only one that names these ids, so the hold is
            // still asked for.
            _holdPending = true;
            return "it could not be copied aside";
        }
        _heldSuffix = *suffix;
    }
    recovered.NoteUnknown(_heldSuffix, unknown);
    _holdPending = true;
    // During a load the request waits, and LoadLocalData starts the hold after Apply. Ids found
    // once the game is loaded have no such later call, so the hold starts here.
    if (IsLoaded) StartHold();
    const std::string kept = KeptAs(_heldSuffix, false);
    engine::Log::Warning(
        "[UserDataManager] " + where + " names " + Joined(unknown) +
        ", which this game's data does not have; the whole save " + kept.substr(3) +
        "; the game plays on with what its data has, and nothing is saved over it until you "
        "play on. Once the data has them again, the developer command RestoreRecovered puts it "
        "back.");
    return kept;
}

// Turns a waiting request into a hold. It needs the initialised container, because the text
// written here is what SavesHeld compares with; taken before Initialize, the records that
// Initialize adds would look like play and end the hold at once.
void UserDataManager::StartHold() {
    if (!_holdPending || !_container) return;
    _holdPending = false;
    _held = true;
    UserDataDocument::Write(*_container, _loadedDocument);
}

// More than a query: the first call that finds the document changed ends the hold for good. While
// the hold lasts, each call writes the whole document. A change that is undone before the next
// call goes unseen, since only the texts are compared.
bool UserDataManager::SavesHeld() {
    if (!_held) return false;
    // With no container there is nothing to compare, so the hold stays.
    if (!_container) return true;
    // Played on: the player data has changed since the load.
    UserDataDocument::Write(*_container, _checkBuffer);
    if (_checkBuffer == _loadedDocument) return true;
    _held = false;
    engine::Log::Info(
        "[UserDataManager] the game has been played on: saves are written again (the save as it "
        "was stays kept with the suffix '" +
        _heldSuffix + "' in save file '" + RecoveredFile::FILE + "')");
    return false;
}

void UserDataManager::TellKeptGames(const std::string& skipSuffix) const {
    for (const RecoveredFile::Kept& kept : RecoveredFile(Store()).KeptForUnknownIds()) {
        // Skips the copy that the current load has just reported. The check for an empty list is
        // needed because all_of is true for an empty range.
        if (kept.suffix == skipSuffix || kept.unknown.empty()) continue;
        if (!std::all_of(kept.unknown.begin(), kept.unknown.end(),
                         [](const std::string& entry) { return RecoveredFile::DataHas(entry); }))
            continue;
        engine::Log::Warning(
            "[UserDataManager] a saved game kept with the suffix '" + kept.suffix + "' in save file '" +
            RecoveredFile::FILE + "' names " + Joined(kept.unknown) +
            ", which this game's data has again: the developer command RestoreRecovered "
            "(farmstand --command RestoreRecovered) puts it back, keeping the game in play aside "
            "first");
    }
}

// Picks the last kept save whose ids the data has again and puts it back into the store. It loads
// nothing itself: after a return of true the caller has to start a load. When no save qualifies,
// the game in play is left alone.
bool UserDataManager::RestoreKeptGame() {
    RecoveredFile recovered(Store());
    std::optional<RecoveredFile::Kept> latest;
    for (const RecoveredFile::Kept& kept : recovered.KeptForUnknownIds())
        if (std::all_of(kept.unknown.begin(), kept.unknown.end(),
                        [](const std::string& entry) { return RecoveredFile::DataHas(entry); }))
            latest = kept;
    if (!latest) {
        engine::Log::Warning("[UserDataManager] no kept saved game names only ids this game's data has; "
                             "nothing is restored");
        return false;
    }
    // Has to come before PutBack, because it sets the game in play aside and deletes the default
    // save file; the other way round it would remove the restored save. If PutBack then fails, the
    // container is already gone.
    ClearUserData();
    if (!recovered.PutBack(latest->suffix)) {
        engine::Log::Error("[UserDataManager] the saved game kept with the suffix '" + latest->suffix +
                           "' could not be put back");
        return false;
    }
    engine::Log::Warning("[UserDataManager] the saved game kept with the suffix '" + latest->suffix +
                         "' in save file '" + RecoveredFile::FILE + "' is put back; the game starts on it");
    return true;
}

// Replaces the game with the one in the text, without writing to the store. An empty or unreadable
// text gives a new game.
void UserDataManager::SetUserDataContainer(const std::string& json) {
    if (json.empty()) {
        Apply(std::make_unique<UserDataContainer>());
        return;
    }
    std::string error;
    ReadReport report;
    auto data = TryRead(json, error, &report);
    if (!data)
        engine::Log::Error("[UserDataManager] the saved game cannot be read (" + error +
                           "); a new game starts");
    else
        SaveRecord::LogReport(report, "[UserDataManager]", "saved game", "the document given");
    Apply(data ? std::move(data) : std::make_unique<UserDataContainer>());
}

// Turns UserDataFormatError into a null result with its message in `error`. Other exceptions pass
// through, and `error` is left untouched on success.
std::unique_ptr<UserDataContainer> UserDataManager::TryRead(const std::string& json, std::string& error,
                                                            ReadReport* report) const {
    try {
        return UserDataDocument::Read(json, report);
    } catch (const UserDataFormatError& e) {
        error = e.what();
        return nullptr;
    }
}

void UserDataManager::Apply(std::unique_ptr<UserDataContainer> data) {
    // Saves asked for while the parts initialise (the first stage's
    // selection) write nothing: the container is not complete yet.
    IsLoaded = false;
    // Destroys a container that is still held here, so pointers from Currency(), Stage() and the
    // other accessors must not be kept across this call. ClearUserData avoids that by moving the
    // old one to _retired first.
    _container = std::move(data);
    _container->Initialize();
    _savedDocument.clear();
    IsLoaded = true;
}

// True means that the save was handed to the store, not that it is on disk; a later failure shows
// up through CollectSaveOutcomes. False means nothing is loaded, saves are held, or the hand-over
// failed.
bool UserDataManager::Save() {
    if (!IsLoaded || !_container) return false;
    if (SavesHeld()) {
        // Periodic saves would repeat this warning, so it is given once until the next load or
        // clear resets the flag.
        if (!_holdTold)
            engine::Log::Warning("[UserDataManager] not saved: the game has not been played on since a save "
                                 "naming ids this game's data does not have was loaded");
        _holdTold = true;
        return false;
    }
    engine::SaveStore& store = Store();
    std::string& document = _writeBuffer;
    UserDataDocument::Write(*_container, document);
    bool handed = false;
    {
        // Handed to the store's writer, which commits it off this thread.
        auto save = store.BeginSave();
        store.SetText(USER_DATA_KEY, document);
        store.SetText(LAST_SAVE_TIME_KEY, SaveTime::Format(GameClock::DeviceLocalNow()));
        store.SetText(LAST_UID_KEY, platform::BackendServices::Of(GetWorld()).Backend().PlayerId());
        try {
            // The world slots are written inside the same save, so that they and the player
            // document are kept or rolled back together. An exception skips Commit, `handed` stays
            // false, and OnSaveFailed runs below.
            Upward<IWorldSaveSlots>(GetWorld()).SaveAll();
            handed = save.Commit();
        } catch (const std::exception& e) {
            // The save rolls back: the last whole save stays.
            engine::Log::Error(std::string("[UserDataManager] writing the world save slots failed (") +
                               e.what() + ")");
        }
    }
    if (handed) {
        // Taken as written until the writer says otherwise; the old text's
        // buffer is kept for the next write.
        std::swap(_savedDocument, document);
        // Must come after the swap: a failed outcome clears _savedDocument, and a swap done later
        // would mark the failed text as saved.
        CollectSaveOutcomes(false); // a memory store has committed already
        return true;
    }
    OnSaveFailed();
    return false;
}

// Collects finished saves without waiting, so a write that failed on the store's writer is noticed
// during play.
void UserDataManager::OnFrame() {
    CollectSaveOutcomes(false);
}

// Waits for saves already handed over; it does not start a new one.
void UserDataManager::OnApplicationQuit() {
    WaitForSaves();
}

// Blocks until the store has finished its saves, then returns the latest known result. Without a
// store that is the result from before.
bool UserDataManager::WaitForSaves() {
    if (!GetWorld().FindService<engine::SaveStore>()) return _lastSaveOk;
    Store().WaitForSaves();
    CollectSaveOutcomes(true);
    return _lastSaveOk;
}

void UserDataManager::CollectSaveOutcomes(bool wait) {
    engine::SaveStore* store = GetWorld().FindService<engine::SaveStore>();
    if (!store) return;
    // Outcomes are taken in turn, so the last one decides _lastSaveOk. A failure followed by a
    // success ends as true, but _savedDocument stays cleared, and the next periodic check writes
    // once more.
    for (const engine::SaveOutcome& outcome : wait ? store->TakeSaveOutcomes() : store->PollSaveOutcomes()) {
        _lastSaveOk = outcome.ok;
        if (!outcome.ok) {
            OnSaveFailed();
            continue;
        }
        _lastSaveDone = outcome.save;
        if (_saveFailing) engine::Log::Info("[UserDataManager] the game is saved again");
        _saveFailing = false;
    }
}

void UserDataManager::OnSaveFailed() {
    _lastSaveOk = false;
    // The next periodic save tries again whatever has changed.
    _savedDocument.clear();
    // Only the first failure in a row is logged; a successful outcome resets the flag, so a later
    // failure is reported again.
    if (!_saveFailing)
        engine::Log::Error("[UserDataManager] the game could not be saved in '" + Store().Path() +
                           "'; the last save is kept, and every later save tries again");
    _saveFailing = true;
}

uint64_t UserDataManager::LastSaveHanded() const {
    engine::SaveStore* store = GetWorld().FindService<engine::SaveStore>();
    return store ? store->LastSave() : 0;
}

// Costs a full write of the document unless the saved text is empty, which means that no stored
// text is known to match and counts as changed. The buffer is shared with SavesHeld, so its
// content does not outlast the next call of either.
bool UserDataManager::ChangedSinceSave() const {
    if (!IsLoaded || !_container) return false;
    if (_savedDocument.empty()) return true;
    UserDataDocument::Write(*_container, _checkBuffer);
    return _checkBuffer != _savedDocument;
}

// Sends the document to the backend when the player is logged in, and saves on the device as well.
// During a hold it does neither.
void UserDataManager::SaveCloud() {
    if (!IsLoaded || !_container || SavesHeld()) return;
    platform::IBackend& backend = platform::BackendServices::Of(GetWorld()).Backend();
    if (backend.IsLoggedIn()) {
        // The cloud copy goes under the same keys as the local save, the
        // document and its save time in one update; a failed write saves locally again.
        engine::Ref<UserDataManager> self(this);
        // The document and its time are captured by value now, so a write that has to wait for the
        // read below still sends a matching pair from this moment.
        auto write = [self, document = UserDataDocument::Write(*_container),
                      when = SaveTime::Format(GameClock::DeviceLocalNow())] {
            if (!self) return;
            platform::BackendServices::Of(self->GetWorld())
                .Backend()
                .UpdateUserData({{USER_DATA_KEY, document}, {LAST_SAVE_TIME_KEY, when}},
                                [self](const platform::BackendResult& result) {
                                    if (!result.ok && self) self->Save();
                                });
        };
        // LoadUserData does not ask the backend when a local save exists, so in that case the
        // first cloud save has to make this read. Once a read has succeeded, later calls write
        // directly.
        if (_cloudReadOk) {
            write();
        } else {
            // Until the cloud copy has been read once, it may hold progress made
            // on another device: a read that fails leaves it as it is.
            backend.GetUserData(backend.PlayerId(), [self, write](const platform::BackendDataAnswer& answer) {
                if (!self) return;
                if (answer.ok) {
                    self->_cloudReadOk = true;
                    write();
                    return;
                }
                engine::Log::Warning("[UserDataManager] the cloud copy cannot be read (" + answer.error +
                                     "); it is not overwritten, and the game is saved on the device");
                self->Save();
            });
        }
    }
    // Runs whatever the backend does, so the copy on the device never depends on its answer.
    Save();
}

} // namespace game
