#include "game/world/stage/save/SaveManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace game {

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
    const std::string stored = _store.LoadText(key);
    if (!stored.empty()) save->Load(stored);
    _saves.push_back(
        {key, save, engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(save)), stored});
}

void SaveManager::DropDestroyed() {
    std::erase_if(_saves, [](const Slot& slot) { return slot.owner.WasSet() && !slot.owner; });
}

bool SaveManager::SaveAll() {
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
    for (const auto& slot : _saves)
        if (slot.save->Save() != slot.written) return true;
    return false;
}

} // namespace game
