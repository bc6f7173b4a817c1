/*
 * Ties save keys to objects: registering loads the object from its stored text, and SaveAll writes
 * them all back in one batch, returning what the commit reports.
 */
#include "game/world/save/SaveManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/world/save/ISave.hpp"

namespace game {

SaveManager::SaveManager(engine::SaveStore& store) : _store(store) {}

bool SaveManager::IsRegistered(const std::string& key) const {
    for (const auto& [k, save] : _saves)
        if (k == key) return true;
    return false;
}

void SaveManager::RegisterSave(const std::string& key, ISave* save) {
    // The duplicate check comes before the null check, so a taken key throws even when no object
    // is given.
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
    const std::string stored = _store.LoadText(key);
    // With nothing stored, Load is not called and the object keeps its starting state.
    if (!stored.empty()) save->Load(stored);
    _saves.emplace_back(key, save);
}

bool SaveManager::SaveAll() {
    auto batch = _store.BeginBatch();
    for (const auto& [key, save] : _saves)
        _store.SetText(key, save->Save());
    return batch.Commit();
}

} // namespace game
