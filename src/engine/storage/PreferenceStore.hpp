#pragma once
// The preference store: integers by key (backend state, language, notice
// flags), in the same database as the save store. Reach it with
// world.Service<PreferenceStore>(); it shares the world's SaveStore database.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/World.hpp"
#include "engine/storage/StorageDatabase.hpp"

namespace engine {

class PreferenceStore : public WorldService {
public:
    explicit PreferenceStore(World& world);
    explicit PreferenceStore(std::shared_ptr<StorageDatabase> database);

    // The stored integer, or `defaultValue` when the key is absent.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::optional<int> FindInt(std::string_view key) const;
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);

private:
    std::shared_ptr<StorageDatabase> _db;
};

} // namespace engine
