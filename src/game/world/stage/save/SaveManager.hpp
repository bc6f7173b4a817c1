#pragma once
// The world save slots of the current stage: savable world objects register
// under a key that names the stage ("Player_10000", "Stack_10000_TOMATO")
// and get their stored text back at once; SaveAll writes every registered
// slot, as one store transaction (or inside the player data's save). A
// slot whose component has been destroyed is dropped, not written.
//
// A stored payload that had to be repaired is first copied, as it was, into
// the save file "Recovered" ("Player_10000_2"), and each repair is logged; one
// that names goods the game's data does not have keeps the whole save aside
// and holds the saves until the game is played on (UserDataManager), as does
// SaveAll meanwhile.
//
// The slots live in the save store's default file beside the player data, so
// deleting the player's save (UserDataManager::ClearUserData) deletes them too.
//
// A key can be registered once per stage. A second registration of the same
// key is a scene fault (two objects would overwrite each other's slot): it
// writes an engine error naming the key and throws SaveKeyConflict, so the
// second object's set-up stops visibly and the first object keeps the slot.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/userdata/SaveFields.hpp"

namespace engine {
class SaveStore;
}

namespace game {

class ISave;

class SaveKeyConflict : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class SaveManager {
public:
    explicit SaveManager(engine::SaveStore& store);

    // Loads the key's stored text into `save` (when there is a non-empty
    // one), then registers it. Throws SaveKeyConflict for a key already registered.
    void RegisterSave(const std::string& key, ISave* save);
    // Writes every registered slot in registration order; false when the store refused.
    bool SaveAll();
    // True when a registered slot's text differs from the one last written
    // (or loaded) under its key.
    bool ChangedSinceSave();
    // Forgets every registration without writing (stage entry).
    void Clear() { _saves.clear(); }

    bool IsRegistered(const std::string& key) const;
    size_t Count() const { return _saves.size(); }

private:
    engine::SaveStore& _store;
    struct Slot {
        std::string key;
        ISave* save;
        // Set when the slot's object is a component: a component destroyed
        // while the stage runs is skipped instead of asked for its text.
        engine::Ref<engine::Component> owner;
        // The text the store holds for the key, as far as this manager knows.
        std::string written;
    };
    void DropDestroyed();
    // Keeps a repaired slot's stored text aside and logs the repairs.
    void Recover(const std::string& key, const ReadReport& report);
    // In registration order.
    std::vector<Slot> _saves;
};

} // namespace game
