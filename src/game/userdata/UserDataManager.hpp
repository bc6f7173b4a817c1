#pragma once
// Owns the player data of the process: the boot load (local copy, backend
// copy or a new game, after checking that the local copy belongs to the
// logged-in account), the saves, and the static accessors through which the
// game reaches the saved parts and the parameter table.
//
//   UserDataManager::Instance()->LoadUserData();   // the boot, after the login
//   ... wait until UserDataManager::Instance()->IsLoaded ...
//   UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 50);
//   UserDataManager::Instance()->Save();            // on focus loss
//
// Save-store keys, all in the store's default file: "UserData" (the
// document), "LastSaveTime" (MM/dd/yyyy HH:mm:ss, local time) and "LastUid"
// (the backend player id the copy belongs to). The default file holds the
// game's progress only, the player data and the world save slots, so
// ClearUserData (account change, restart) empties it whole: one game's world
// goods never appear in another. One save, player data and world slots
// together, is one store transaction.
//
// Nothing is cleared unseen. Whenever the player data starts over (a local
// document that does not read or is stored as another kind of value, a save
// of another account or with an unreadable account id, a restart), every
// key of the default file is first copied, as it was, into the save file
// "Recovered" as "<key>_<n>" ("UserData_1", "Player_10000_1", ...), with the
// local time of the recovery under "RecoveredTime_<n>", and logged; then the
// load goes on with the backend copy when logged in, else a new game. A
// document that reads with repaired values or parts reset to their default
// (UserDataDocument) is played on; it is copied aside the same way (the
// document and its save time only) and each repair is logged.
//
// Besides the save points, ChangedSinceSave tells the world's periodic save
// whether the player data differs from what was last written. A save that
// the store refuses keeps the last good one; it is logged once until a save
// succeeds again.
//
// A save that names a stage, building, upgrade or item that the game's data
// does not have (data that failed, or is older than the save) is kept whole
// in "Recovered" with the ids it names, and nothing is saved over it until
// the player has played on; a later start whose data has the ids again says
// so, and RestoreKeptGame (the developer command RestoreRecovered) puts it
// back.
//
// The accessors return nothing before a load has applied a document.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/system/SingletonBehaviour.hpp"
#include "game/userdata/RecoveredFile.hpp"
#include "game/userdata/UserDataContainer.hpp"
#include "game/userdata/UserDataDocument.hpp"
#include "platform/backend/IBackend.hpp"

namespace engine {
class SaveStore;
}

namespace game {

class UserDataManager : public SingletonBehaviour<UserDataManager> {
public:
    static constexpr const char* USER_DATA_KEY = "UserData";
    static constexpr const char* LAST_SAVE_TIME_KEY = "LastSaveTime";
    static constexpr const char* LAST_UID_KEY = "LastUid";
    static constexpr const char* RECOVERED_FILE = RecoveredFile::FILE;
    static constexpr const char* RECOVERED_TIME_KEY = RecoveredFile::TIME_KEY;

    // False until a document (or a new game) has been applied and
    // initialised; false again from ClearUserData until the next load applies.
    bool IsLoaded = false;

    UserDataContainer* Container() const { return _container.get(); }

    static ParameterContainer* Parameter();
    static UserCurrency* Currency();
    static UserBuilding* Building();
    static UserUpgrade* Upgrade();
    static UserGuide* Guide();
    static UserShop* Shop();
    static UserBuff* Buff();
    static UserStage* Stage();
    static UserLevel* Level();
    static UserTree* Tree();

    // The boot load. May finish inside the call (local copy, new game) or
    // when the backend answers.
    void LoadUserData();
    // Deletes the local save: the three keys and the world save slots.
    void ClearUserData();
    // Applies the local copy ("UserData"; a new game when absent or empty).
    void LoadLocalData();
    // The backend's answer: its copy is taken when it carries both
    // "UserData" and "LastSaveTime" and is not older than the local save.
    void OnServerDataLoaded(const std::optional<platform::BackendData>& data);
    // Applies one document (the empty text: a new game), initialises it and
    // sets IsLoaded. A document that does not read gives a new game (logged).
    void SetUserDataContainer(const std::string& json);

    // Writes the local copy (and the world slots) as one save, which the
    // store's writer commits off the game thread: true when it was handed
    // over, false when nothing is written (not loaded yet, or the store
    // refused it at once). The save is done once the writer has committed it
    // (LastSaveDone); one that fails there is logged, and the next periodic
    // save tries again.
    bool Save();
    // Waits until every save handed over is on the disk or has failed; true
    // when the last one reached the disk. Quit, focus loss and stage travel
    // wait, so that nothing saved is left in flight when the game may stop.
    bool WaitForSaves();
    // Saves are numbered as they are handed over (1, 2, ...): the last one
    // handed, and the last one known to be on the disk (0: none).
    uint64_t LastSaveHanded() const;
    uint64_t LastSaveDone() const { return _lastSaveDone; }
    // True when the player data differs from the last document written (or
    // loaded), or the last save failed.
    bool ChangedSinceSave() const;
    // Sends the cloud copy when logged in (a failed send saves locally
    // again), then writes the local copy.
    void SaveCloud();

    // A save that names ids the game's data does not have (found by `where`:
    // "the saved game", "the save slot Player_10000"): the whole save is
    // kept aside once per load (the ids noted with it), and no save is
    // written until the game has been played on. Says how it was kept.
    std::string HoldForUnknownIds(const std::vector<std::string>& unknown, const std::string& where);
    // True while saves are held for such a save and the player data has not
    // changed since it was loaded; the first call that finds it changed
    // releases the hold.
    bool SavesHeld();
    // Puts back the latest saved game kept for ids that this game's data has
    // again, after keeping the game in play aside; false (logged) when there
    // is none. The boot must then run again.
    bool RestoreKeptGame();
    // Takes the writer's outcomes each frame.
    void OnFrame() override;
    void OnApplicationQuit() override;

private:
    engine::SaveStore& Store() const;
    // Takes the writer's outcomes; without `wait` it never waits for the
    // writer's thread (a frame's look), and outcomes not told come later.
    void CollectSaveOutcomes(bool wait);
    void OnSaveFailed();
    // A container read from the text, or nothing (with the reason) when it does not read.
    std::unique_ptr<UserDataContainer> TryRead(const std::string& json, std::string& error,
                                               ReadReport* report = nullptr) const;
    void Apply(std::unique_ptr<UserDataContainer> data);
    // The local document, or nothing (with the reason) when it cannot be used.
    std::optional<std::string> ReadableLocalText(std::string& error) const;
    // How a copy kept with `suffix` in "Recovered" is named in the log, from
    // the keys it holds there.
    std::string KeptAs(const std::string& suffix, bool documentOnly) const;
    static std::string Joined(const std::vector<std::string>& entries);
    // Starts the hold asked for while loading, once the container is applied.
    void StartHold();
    // Says which kept saved games this game's data can play again.
    void TellKeptGames(const std::string& skipSuffix) const;
    // Keeps the whole local save aside, logs why (an error when it was
    // damaged), and clears it.
    void StartOver(const std::string& reason, bool damaged);

    std::unique_ptr<UserDataContainer> _container;
    // Raised by every load and clear, so a late backend answer for an earlier
    // load is dropped.
    // A read of the cloud copy has succeeded in this process: only then may a cloud save replace it.
    bool _cloudReadOk = false;
    // Containers of games a restart has left (see ClearUserData).
    std::vector<std::unique_ptr<UserDataContainer>> _retired;
    int _loadGeneration = 0;
    // The document last written or loaded; empty after a failed save.
    std::string _savedDocument;
    // Where each save, and each change check, writes the document: reused,
    // so neither allocates its text anew.
    std::string _writeBuffer;
    mutable std::string _checkBuffer;
    bool _saveFailing = false;
    // Saves held for a save naming ids the data does not have (see
    // HoldForUnknownIds), the suffix it is kept with, and the document as
    // loaded, against which playing on is told.
    bool _held = false;
    bool _holdPending = false;
    bool _holdTold = false;
    std::string _heldSuffix;
    std::string _loadedDocument;
    bool _lastSaveOk = false;
    uint64_t _lastSaveDone = 0;
};

} // namespace game
