#pragma once
// The save file "Recovered": whatever the game has to give up or repair is
// first copied there as it was. One recovery copies its keys under
// "<key>_<n>" ("UserData_1", "Player_10000_1"), n counting up from 1, with
// the local time of the recovery under "RecoveredTime_<n>". A save kept
// whole because it names ids that the game's data does not have also lists
// them under "RecoveredUnknown_<n>", one a line ("stage 20000"), so that a
// later start whose data has them again finds it and PutBack can restore it.
//
//   RecoveredFile recovered(store);
//   if (auto suffix = recovered.Keep({"UserData", "LastSaveTime"})) ...   // "_3"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/specdata/SpecEnums.hpp"

namespace engine {
class SaveStore;
}

namespace game {

class RecoveredFile {
public:
    static constexpr const char* FILE = "Recovered";
    static constexpr const char* TIME_KEY = "RecoveredTime";
    static constexpr const char* UNKNOWN_KEY = "RecoveredUnknown";

    explicit RecoveredFile(engine::SaveStore& store) : _store(store) {}

    // Copies these keys of the default save file, as they are, under one new
    // n; the suffix "_<n>", or nothing when none of them is there or the
    // copy failed.
    std::optional<std::string> Keep(const std::vector<std::string>& keys);
    // Every key of the default save file.
    std::optional<std::string> KeepAll();
    // Keeps a text that the default file does not hold (the backend's copy) as "<key>_<n>".
    std::optional<std::string> KeepText(const std::string& key, const std::string& text);
    // Adds to a kept save's list of ids that the data does not have.
    bool NoteUnknown(const std::string& suffix, const std::vector<std::string>& unknown);

    struct Kept {
        std::string suffix;
        std::vector<std::string> unknown;
    };
    // The saves kept for ids the data did not have, oldest first.
    std::vector<Kept> KeptForUnknownIds() const;
    // Copies the keys kept under `suffix` back into the default save file as
    // they were, and drops its list of unknown ids; false when nothing was
    // kept under it or the copy failed.
    bool PutBack(const std::string& suffix);

    // Whether the loaded data has an id as a save names it ("stage 20000",
    // "building 10001", "upgrade 3", "item TOMATO").
    static bool DataHas(std::string_view entry);
    static bool DataHasItem(ITEM_TYPE kind);

private:
    // The first n under which nothing is kept yet.
    std::string NextSuffix() const;

    engine::SaveStore& _store;
};

} // namespace game
