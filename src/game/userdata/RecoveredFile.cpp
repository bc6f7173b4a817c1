/*
 * Copies keys between the default save file and the recovery file, and tells whether an id is in
 * the loaded tables. Keep and KeepText take a free suffix from NextSuffix, then write their copies
 * and a time stamp in one batch; the suffix they return is the handle for NoteUnknown and PutBack.
 * KeptForUnknownIds rebuilds suffixes from the stored list keys, so the link between these steps
 * lives in the store and not in this object.
 */
#include "game/userdata/RecoveredFile.hpp"

#include "engine/storage/SaveStore.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Parse.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/specdata/SpecStage.hpp"
#include "game/specdata/SpecUpgrade.hpp"
#include "game/system/GameClock.hpp"
#include "game/userdata/SaveTime.hpp"

namespace game {

namespace {
constexpr const char* kDocumentKey = "UserData";

// The text must be longer than the ending, so cutting the suffix off a match leaves a non-empty
// key.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}
} // namespace

std::string RecoveredFile::NextSuffix() const {
    int n = 1;
    // A gap in the numbering is reused: with "_1" and "_3" taken, the result is "_2".
    while (_store.HasKey(std::string(TIME_KEY) + "_" + std::to_string(n), FILE) ||
           _store.HasKey(std::string(kDocumentKey) + "_" + std::to_string(n), FILE))
        ++n;
    return "_" + std::to_string(n);
}

std::optional<std::string> RecoveredFile::Keep(const std::vector<std::string>& keys) {
    std::vector<std::string> present;
    for (const std::string& key : keys)
        if (_store.HasKey(key)) present.push_back(key);
    if (present.empty()) return std::nullopt;
    const std::string suffix = NextSuffix();
    auto batch = _store.BeginBatch();
    for (const std::string& key : present)
        _store.CopyValue(key, engine::SaveStore::kDefaultFile, key + suffix, FILE);
    // The stamp marks n as taken even when the copied keys do not include the document, since
    // NextSuffix probes no other keys.
    _store.SetText(std::string(TIME_KEY) + suffix, SaveTime::Format(GameClock::DeviceLocalNow()), FILE);
    if (!batch.Commit()) return std::nullopt;
    return suffix;
}

std::optional<std::string> RecoveredFile::KeepAll() {
    return Keep(_store.Keys());
}

std::optional<std::string> RecoveredFile::KeepText(const std::string& key, const std::string& text) {
    const std::string suffix = NextSuffix();
    auto batch = _store.BeginBatch();
    _store.SetText(key + suffix, text, FILE);
    _store.SetText(std::string(TIME_KEY) + suffix, SaveTime::Format(GameClock::DeviceLocalNow()), FILE);
    if (!batch.Commit()) return std::nullopt;
    return suffix;
}

bool RecoveredFile::NoteUnknown(const std::string& suffix, const std::vector<std::string>& unknown) {
    const std::string key = std::string(UNKNOWN_KEY) + suffix;
    std::string lines = _store.LoadText(key, FILE);
    for (const std::string& entry : unknown) {
        // The newlines on both sides let only whole lines match: "stage 2000" is not found in
        // "stage 20000". Entries added earlier in this loop are seen too, so repeats in the input
        // are dropped.
        if (("\n" + lines).find("\n" + entry + "\n") != std::string::npos) continue;
        lines += entry + "\n";
    }
    return _store.SetText(key, lines, FILE);
}

std::vector<RecoveredFile::Kept> RecoveredFile::KeptForUnknownIds() const {
    std::vector<Kept> kept;
    const std::string prefix = std::string(UNKNOWN_KEY) + "_";
    for (const std::string& key : _store.Keys(FILE)) {
        if (key.rfind(prefix, 0) != 0) continue;
        Kept k;
        // The underscore stays in the suffix, so it can be passed to PutBack as it is.
        k.suffix = key.substr(std::string_view(UNKNOWN_KEY).size());
        const std::string lines = _store.LoadText(key, FILE);
        size_t at = 0;
        while (at < lines.size()) {
            // Without a final newline find gives npos, which min turns into the end of the text,
            // so the last line is still read.
            const size_t end = std::min(lines.find('\n', at), lines.size());
            if (end > at) k.unknown.push_back(lines.substr(at, end - at));
            at = end + 1;
        }
        kept.push_back(std::move(k));
    }
    // By n, so "_10" comes after "_9".
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return engine::ParseInt(a.suffix.substr(1)).value_or(0) <
               engine::ParseInt(b.suffix.substr(1)).value_or(0);
    });
    return kept;
}

bool RecoveredFile::PutBack(const std::string& suffix) {
    std::vector<std::string> keys;
    for (const std::string& key : _store.Keys(FILE))
        if (EndsWith(key, suffix) && key.rfind(TIME_KEY, 0) != 0 && key.rfind(UNKNOWN_KEY, 0) != 0)
            keys.push_back(key);
    if (keys.empty()) return false;
    auto batch = _store.BeginBatch();
    // With suffix "_1", "Player_10000_1" goes back to "Player_10000"; keys of the default file
    // that have no kept copy are left alone.
    for (const std::string& key : keys)
        _store.CopyValue(key, FILE, key.substr(0, key.size() - suffix.size()),
                         engine::SaveStore::kDefaultFile);
    // The kept copies stay in the recovery file; only the list goes, so KeptForUnknownIds no
    // longer returns this suffix.
    _store.DeleteKey(std::string(UNKNOWN_KEY) + suffix, FILE);
    return batch.Commit();
}

bool RecoveredFile::DataHasItem(ITEM_TYPE kind) {
    const auto& rows = SpecItem::GetList();
    // Without the tables (a tool reading a save) every kind of the game counts.
    if (rows.empty()) return true;
    for (const SpecItem* row : rows)
        if (row->itemType == kind) return true;
    return false;
}

// Splits at the first space, then parses an item's id as an enumeration and the other kinds' ids
// as integers. A missing space, an id that does not parse or another kind gives false.
bool RecoveredFile::DataHas(std::string_view entry) {
    const size_t space = entry.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view kind = entry.substr(0, space);
    const std::string_view id = entry.substr(space + 1);
    if (kind == "item") {
        const auto type = engine::EnumParse<ITEM_TYPE>(id);
        return type && DataHasItem(*type);
    }
    const auto number = engine::ParseInt(id);
    if (!number) return false;
    if (kind == "stage") return SpecStage::Find(static_cast<int>(*number)) != nullptr;
    if (kind == "building") return SpecBuilding::Find(static_cast<int>(*number)) != nullptr;
    if (kind == "upgrade") return SpecUpgrade::Find(static_cast<int>(*number)) != nullptr;
    return false;
}

} // namespace game
