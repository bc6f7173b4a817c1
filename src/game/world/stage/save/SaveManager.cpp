/*
 * Ties the stage's world objects to their stored texts. Registering an object loads its slot at
 * once and remembers the text; SaveAll later asks the objects for fresh texts and writes them in
 * one batch. ChangedSinceSave compares against the remembered texts.
 */
#include "game/world/stage/save/SaveManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/userdata/RecoveredFile.hpp"
#include "game/userdata/SaveRecord.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace game {

// Keeps a reference, so the store must outlive this manager.
SaveManager::SaveManager(engine::SaveStore& store) : _store(store) {}

bool SaveManager::IsRegistered(const std::string& key) const {
    for (const auto& slot : _saves)
        if (slot.key == key) return true;
    return false;
}

void SaveManager::RegisterSave(const std::string& key, ISave* save) {
    if (IsRegistered(key)) {
        const std::string message =
            "[SaveManager] the save key '" + key + "' is already registered by another object of this stage";
        engine::Log::Error(message);
        throw SaveKeyConflict(message);
    }
    if (!save) {
        engine::Log::Error("[SaveManager] no object given for the save key '" + key + "'");
        return;
    }
    // An empty text means nothing is stored: Load is not called and the object keeps its starting
    // state.
    const std::string stored = _store.LoadText(key);
    if (!stored.empty()) {
        ReadReport report;
        save->Load(stored, report);
        // Must run before any later save overwrites the slot, because it copies the original text
        // from the store.
        if (!report.Clean() || !report.unknown.empty()) Recover(key, report);
    }
    _saves.push_back(
        {key, save, engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(save)), stored});
}

void SaveManager::Recover(const std::string& key, const ReadReport& report) {
    std::string kept;
    UserDataManager* data = UserDataManager::InstanceIfAny();
    if (!report.unknown.empty() && data) {
        // Goods the data does not have: the whole save waits for data that has them.
        kept = data->HoldForUnknownIds(report.unknown, "the save slot " + key);
    } else {
        const std::optional<std::string> suffix = RecoveredFile(_store).Keep({key});
        kept = suffix ? "it is kept as it was as '" + key + *suffix + "' in save file '" +
                            RecoveredFile::FILE + "'"
                      : std::string("it could not be copied aside");
    }
    SaveRecord::LogReport(report, "[SaveManager]", "save slot", kept);
}

void SaveManager::DropDestroyed() {
    // WasSet separates a destroyed component from an object that was no component to begin with;
    // the latter stays registered.
    std::erase_if(_saves, [](const Slot& slot) { return slot.owner.WasSet() && !slot.owner; });
}

bool SaveManager::SaveAll() {
    // Nothing is written over a save that names ids the data does not have
    // until the game is played on.
    if (UserDataManager* data = UserDataManager::InstanceIfAny(); data && data->SavesHeld()) return false;
    // Must come first, since slot.save of a destroyed component no longer points to a live object.
    DropDestroyed();
    auto batch = _store.BeginBatch();
    for (auto& slot : _saves) {
        slot.written = slot.save->Save();
        _store.SetText(slot.key, slot.written);
    }
    return batch.Commit();
}

bool SaveManager::ChangedSinceSave() {
    DropDestroyed();
    // Calls Save on the objects to compare, so Save should have no side effects.
    for (const auto& slot : _saves)
        if (slot.save->Save() != slot.written) return true;
    return false;
}

} // namespace game
