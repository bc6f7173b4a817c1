/*
 * Finds the text of each resource, parses it into a collection of sheets and hands that to the
 * tables. A text comes from a lent reader if one is set, else from the world's text resources or
 * from a file in the set directory. PreloadResources may parse files ahead on a helper thread;
 * LoadAllTables collects that work, reads the texts itself and uses a ready parse when name and
 * text both match. The reader, the directory, the spreadsheet service and the pending preload are
 * function-local statics shared by the whole process, with no lock around them, so the thread that
 * changes them has to be the one that loads.
 */
#include "game/specdata/SheetLoader.hpp"

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <vector>

#include "engine/assets/TextResources.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/LocalSheetService.hpp"
#include "game/specdata/SpecTables.hpp"

namespace game {

namespace {

// Created on first use, which avoids any dependence on the order in which globals are initialised.
// The reference lets SetSheetService swap the content.
std::unique_ptr<ISheetService>& CurrentSheetService() {
    static std::unique_ptr<ISheetService> service = std::make_unique<LocalSheetService>();
    return service;
}

// Null means that no reader is lent and the resources come from the world or from files.
ISheetResources*& CustomReader() {
    static ISheetResources* resources = nullptr;
    return resources;
}

std::string& DataDirectorySetting() {
    static std::string dir;
    return dir;
}

std::optional<std::string> ReadResourceFile(std::string_view resourceName) {
    // Without a directory of its own the loader reads the world's text resources.
    if (DataDirectorySetting().empty()) {
        if (auto* world = engine::World::CurrentOrNull()) {
            // A resource the world does not have ends the search quietly; there is no second try
            // on files.
            const std::string* text = world->Service<engine::TextResources>().Get(resourceName);
            if (!text) return std::nullopt;
            return *text;
        }
    }
    const std::string dir = SheetLoader::DataDirectory();
    // Empty here means neither a set directory nor a world, because a world without a set
    // directory has already answered above. The static flag limits the message to one per process,
    // so it names just the first resource asked for.
    if (dir.empty()) {
        static bool reported = false;
        if (!reported)
            SheetLoader::OnError("[SpecData] Resource " + std::string(resourceName) +
                                 " cannot be read: there is no data directory and no world");
        reported = true;
        return std::nullopt;
    }
    const std::string path = (std::filesystem::path(dir) / (std::string(resourceName) + ".json")).string();
    std::string error;
    auto text = engine::TextResources::ReadFile(path, &error);
    if (!text) {
        // Said once per file: later on-demand loads retry quietly.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            SheetLoader::OnError("[SpecData] Resource " + std::string(resourceName) + " not read from " +
                                 path + ": " + error);
    }
    return text;
}

// A parser callback that refuses a member name used twice in one object. The
// JSON reader would otherwise keep one of the two silently: a doubled column
// header would drop a column and shift every later field by one.
class DuplicateMemberCheck {
public:
    // `label` names the document in messages ("resource SpecData (<path>)").
    explicit DuplicateMemberCheck(std::string label) : _label(std::move(label)) {}

    // The parser calls this for each event, and `_open` mirrors its nesting with one level per
    // open object or array. Arrays need a level too, or the closing bracket would pop the
    // enclosing object. Returning true keeps the parsed element; a duplicate leaves through the
    // exception in Refuse.
    bool operator()(int /*depth*/, SheetJson::parse_event_t event, SheetJson& parsed) {
        using Event = SheetJson::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            _open.emplace_back();
            break;
        case Event::object_end:
        case Event::array_end:
            if (!_open.empty()) _open.pop_back();
            break;
        case Event::key: {
            if (_open.empty()) break;
            const std::string& key = parsed.get_ref<const std::string&>();
            Level& level = _open.back();
            // Column headers are read with their spaces removed, so two that
            // differ only in spaces head the same column.
            if (!level.keys.insert(IsColumnLevel() ? WithoutSpaces(key) : key).second) Refuse(key);
            // The value that follows may open a deeper level, which finds its own place in the
            // document through this key.
            level.lastKey = key;
            break;
        }
        case Event::value:
            break;
        }
        return true;
    }

private:
    // What is known of one object or array that is still open; for an array both fields stay
    // empty.
    struct Level {
        std::set<std::string, std::less<>> keys;
        std::string lastKey; // the member being read
    };

    // Levels: the document, "jsonObject" (sheets by name), one sheet (columns by header).
    bool IsColumnLevel() const { return _open.size() == 3 && _open[0].lastKey == "jsonObject"; }
    // Matches what ParseSheetHeader does to a header: "id: int" and "id:int" both become "id:int"
    // and so collide.
    static std::string WithoutSpaces(std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    }

    // The innermost level is left out of the path because the message names its key already. A key
    // doubled inside {"a": {"b": {...}}} is reported as "in /a/b", and one at the top of the
    // document gets no path.
    [[noreturn]] void Refuse(const std::string& key) const {
        const std::string& resource = _label;
        if (IsColumnLevel())
            throw SpecDataError(resource + " sheet " + _open[1].lastKey + ": the header '" + key +
                                "' is used by two columns");
        if (_open.size() == 2 && _open[0].lastKey == "jsonObject")
            throw SpecDataError(resource + ": the sheet " + key + " appears twice");
        std::string path;
        for (size_t i = 0; i + 1 < _open.size(); ++i)
            path += "/" + _open[i].lastKey;
        throw SpecDataError(resource + ": the member '" + key + "' appears twice" +
                            (path.empty() ? std::string() : " in " + path));
    }

    std::string _label;
    std::vector<Level> _open;
};

// A resource file read and parsed on a helper thread.
struct PreloadedSheets {
    std::string name;
    // Kept so that LoadAllTables can check that the parse belongs to the text it has read itself.
    std::string text;
    // Stays empty when the file could not be read or parsed.
    std::optional<SheetJson> sheets;
};

// Holds one preload at most. The future comes from std::async, so destroying or overwriting it
// while the work still runs would block until the thread is done.
std::future<std::vector<PreloadedSheets>>& PendingPreload() {
    static std::future<std::vector<PreloadedSheets>> pending;
    return pending;
}

// Waits for the helper thread if it is still at work. get() leaves the future invalid, so a second
// call returns an empty list at once.
std::vector<PreloadedSheets> TakePreload() {
    std::future<std::vector<PreloadedSheets>>& pending = PendingPreload();
    if (!pending.valid()) return {};
    return pending.get();
}

} // namespace

void SheetLoader::PreloadResources(const std::string& directory) {
    // With a lent reader the texts do not come from files, so parsing files ahead would be wasted.
    if (CustomReader() || directory.empty()) return;
    // A set, because several tables can share one resource and each file should be parsed once.
    std::set<std::string, std::less<>> names;
    ForEachSpecTable([&]<class T>() {
        if (!T::isLoaded) names.emplace(T::ResourceName);
    });
    if (names.empty()) return;
    // Waits for an earlier preload and throws its result away, so the slot is free for the new
    // one.
    TakePreload(); // one at a time
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back((std::filesystem::path(directory) / (name + ".json")).string());
    try {
        // Names and finished paths are captured by copy, so the thread reads neither the caller's
        // locals nor the loader's settings, which may change meanwhile. The async policy forces a
        // real thread; the default could put the work off until get().
        PendingPreload() = std::async(std::launch::async, [names, paths] {
            std::vector<PreloadedSheets> out;
            // `paths` was filled by walking the same sorted set, so the index keeps step with the
            // names.
            size_t i = 0;
            for (const std::string& name : names) {
                PreloadedSheets p{name, {}, std::nullopt};
                if (auto text = engine::TextResources::ReadFile(paths[i++])) {
                    p.text = std::move(*text);
                    try {
                        // The bare name is enough as a label, since an error raised here is
                        // swallowed and its message is never shown.
                        p.sheets = ParseSheetDocument(name, p.text);
                    } catch (const std::exception&) {
                        // Parsed again where it is used, which reports it.
                    }
                }
                out.push_back(std::move(p));
            }
            return out;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the tables parse their resources themselves.
    }
}

void SheetLoader::SetResources(ISheetResources* resources) {
    CustomReader() = resources;
}

void SheetLoader::SetDataDirectory(std::string directory) {
    DataDirectorySetting() = std::move(directory);
}

std::string SheetLoader::DataDirectory() {
    if (!DataDirectorySetting().empty()) return DataDirectorySetting();
    if (auto* world = engine::World::CurrentOrNull()) return world->DataDir();
    return {};
}

std::optional<std::string> SheetLoader::ReadResource(std::string_view resourceName) {
    // A lent reader has the last word: when it returns nothing, no file is tried.
    if (CustomReader()) return CustomReader()->Read(resourceName);
    return ReadResourceFile(resourceName);
}

std::string SheetLoader::ResourceLabel(std::string_view resourceName) {
    std::string label = "resource " + std::string(resourceName);
    if (CustomReader()) return label;
    const std::string dir = DataDirectory();
    if (dir.empty()) return label;
    return label + " (" + (std::filesystem::path(dir) / (std::string(resourceName) + ".json")).string() + ")";
}

SheetJson SheetLoader::ParseResource(std::string_view resourceName, const std::string& text) {
    return ParseSheetDocument(ResourceLabel(resourceName), text);
}

SheetJson SheetLoader::ParseSheetDocument(const std::string& label, const std::string& text) {
    SheetJson doc;
    try {
        // A duplicate member throws SpecDataError out of the parser. That is not a
        // SheetJson::exception, so it passes the handler below and keeps its own message.
        doc = SheetJson::parse(text, DuplicateMemberCheck(label));
    } catch (const SheetJson::exception& e) {
        throw SpecDataError(label + " is not a JSON document: " + engine::DescribeJsonError(text, e));
    }
    if (!doc.is_object() || !doc.contains("jsonObject"))
        throw SpecDataError(label + " has no member \"jsonObject\"");
    // Moved out, not copied, as the sheets make up the bulk of the document; `doc` is not used
    // after this.
    SheetJson sheets = std::move(doc["jsonObject"]);
    if (!sheets.is_object()) throw SpecDataError(label + ": \"jsonObject\" is not an object of sheets");
    return sheets;
}

void SheetLoader::LoadAllTables() {
    // Each resource is read and parsed once; every table of it gets the result.
    std::map<std::string, std::optional<SheetJson>, std::less<>> parsed;
    // May block until the helper thread has finished. Taking the preload here also empties the
    // slot, whether or not its parses turn out to be usable.
    std::vector<PreloadedSheets> preloaded = TakePreload();
    auto parse = [&](std::string_view name, const std::string& text) {
        // Comparing the whole text rejects a preload from another directory or from a file that
        // has changed since. It costs far less than parsing again.
        for (PreloadedSheets& p : preloaded)
            if (p.sheets && p.name == name && p.text == text) {
                SheetJson sheets = std::move(*p.sheets);
                // A moved-from optional still counts as filled, so it is cleared to keep the
                // emptied sheets from being handed out again.
                p.sheets.reset();
                return sheets;
            }
        return ParseResource(name, text);
    };
    // An exception from a parse or a table ends the walk. Tables loaded before it stay loaded, and
    // a later call skips them and goes on with the rest.
    ForEachSpecTable([&]<class T>() {
        if (T::isLoaded) return;
        auto it = parsed.find(T::ResourceName);
        if (it == parsed.end()) {
            // Stays empty for a missing resource and is stored all the same, so further tables of
            // that resource do not try to read it again during this call.
            std::optional<SheetJson> sheets;
            if (auto text = ReadResource(T::ResourceName)) sheets = parse(T::ResourceName, *text);
            it = parsed.emplace(std::string(T::ResourceName), std::move(sheets)).first;
        }
        if (it->second) T::LoadFrom(*it->second, false);
    });
}

void SheetLoader::UnloadAllTables() {
    ForEachSpecTable([]<class T>() { T::Unload(); });
}

void SheetLoader::OnError(std::string_view message) {
    engine::Log::Error(message);
}

ISheetService& SheetLoader::SheetService() {
    return *CurrentSheetService();
}

void SheetLoader::SetSheetService(std::unique_ptr<ISheetService> service) {
    // The previous service is destroyed here, so a reference obtained earlier from SheetService()
    // must not be used afterwards.
    CurrentSheetService() = service ? std::move(service) : std::make_unique<LocalSheetService>();
}

} // namespace game
