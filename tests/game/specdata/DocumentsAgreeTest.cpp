// The scene and template documents agree with the data sheets, so that a row
// added to a sheet without its scene object, farm template or catalogue entry
// fails here by name instead of vanishing in play:
//   - every building row of a stage has its object in the stage scene's
//     building list (StageBuildingHelper);
//   - every product of a farm row has a farm template for each of the farm's
//     levels in the game's farm templates (BuildingManager in "GameInit");
//   - every item type has its entry in the item catalogue, with an icon and a
//     model;
//   - every template in data/templates builds, with the templates it names,
//     and none contains itself;
//   - every stage's ground (the object its walkable surface is on) has a
//     Look, so that the farm stands on something;
//   - every icon the screen names (goods, upgrades, buffs, guide steps,
//     buildings, currencies, shop packs, the Icons atlas whole) has its
//     picture: a texture in data/textures holding the sprite's region; and
//     no sprite draws letters in place of a picture.
// The same checks run on damaged copies of data/ to show that each missing
// entry is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataCheck.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "support/TempDir.hpp"

using namespace game;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Buildings that the first stage's scene does not place yet: their kinds
// (factories, the truck stop, the worker houses) come with scene objects of
// their own. Any other building row without its object is named, and a
// listed building that the scene does place fails too, so that it comes off
// this list.
const std::set<int> kNotPlacedYet = {};
// Stages whose scene is not made yet; their building rows are checked once
// the scene exists (and a listed stage whose scene exists fails).
const std::set<int> kStagesWithoutScene = {};

// The second test searches the report for text such as "SpecBuilding row id 10004", so a change to
// this wording has to be made in its expected fragments too.
std::string RowName(const char* table, int id) {
    return engine::Format("{0} row id {1}", table, id);
}

// The cross-references of one data directory, each problem naming its row.
class CrossReferences {
public:
    // The world is built first, then made current, and then the sheets are loaded from the same
    // directory. The sheet rows are reached through static calls such as SpecStage::GetList(), so
    // they are shared by the whole process; unloading first keeps rows of an earlier directory out
    // of this one's checks. For the same reason two of these objects must not be alive together.
    // Loading runs outside Guard, so an exception from it leaves the constructor instead of
    // becoming a problem line.
    explicit CrossReferences(const std::string& dataDir) : _world(Options(dataDir)) {
        _world.MakeCurrent();
        SheetLoader::UnloadAllTables();
        SpecDataManager::Instance()->LoadSpecData(dataDir);
    }
    // Undoes the change to the shared tables, so that the next object, or another test in the same
    // process, does not find rows of a directory that may be gone by then.
    ~CrossReferences() {
        SheetLoader::SetDataDirectory("");
        SheetLoader::UnloadAllTables();
    }

    // Runs the six checks in turn and returns a copy of what they found, an empty list meaning
    // full agreement. The list is cleared first, so a second call does not report the same
    // problems twice.
    std::vector<std::string> Problems() {
        _problems.clear();
        Guard("stage buildings", [&] { CheckStageBuildings(); });
        Guard("farm templates", [&] { CheckFarmTemplates(); });
        Guard("item catalogue", [&] { CheckItemCatalogue(); });
        // This check is given the world but not _problems, so what it finds reaches the list only
        // as an exception, which Guard turns into one line starting with "templates: ".
        Guard("templates", [&] { engine::CheckTemplates(_world); });
        Guard("stage grounds", [&] { CheckStageGrounds(); });
        Guard("sprite pictures", [&] { CheckSpritePictures(); });
        return _problems;
    }

private:
    // Static because it runs in the constructor's initialiser list, before _world exists.
    static engine::WorldOptions Options(const std::string& dataDir) {
        engine::WorldOptions o;
        o.dataDir = dataDir;
        return o;
    }

    // An exception ends the check that threw it, but the problems it had already added stay and
    // the following checks still run. One damaged document can therefore show up as a thrown
    // message here and as ordinary lines from other checks. Only exceptions derived from
    // std::exception are turned into lines.
    void Guard(const char* what, const std::function<void()>& check) {
        try {
            check();
        } catch (const std::exception& e) {
            _problems.push_back(std::string(what) + ": " + e.what());
        }
    }

    // The object at `path` ("Buildings/TomatoFarm") among a scene's roots.
    const Json* FindNode(const Json& doc, const std::string& path) {
        // The const operator[] does not test for the key, so the document must have an "objects"
        // array. The result points into `doc` and is valid no longer than it.
        const Json* level = &doc["objects"];
        const Json* found = nullptr;
        std::stringstream parts(path);
        std::string part;
        // Goes down one level per path part. For "Buildings/TomatoFarm" the first pass finds
        // "Buildings" among the roots and moves `level` to its children, and the second finds
        // "TomatoFarm" there. Where siblings share a name the first one is taken, and an empty
        // path gives null.
        while (std::getline(parts, part, '/')) {
            // Reset for each part; otherwise a part without a match would return the parent found
            // in the pass before.
            found = nullptr;
            for (const Json& node : *level)
                if (NodeName(node) == part) {
                    found = &node;
                    break;
                }
            if (!found) return nullptr;
            // Static because `level` still points at it after this pass ends. If the path goes on
            // below an object without children, the next pass loops over this empty array and the
            // result is null.
            static const Json kNone = Json::array();
            level = found->contains("children") ? &(*found)["children"] : &kNone;
        }
        return found;
    }

    // A scene object may leave out its own name and take that of its template's prototype, so
    // paths have to be matched against both. With neither, the name is empty.
    std::string NodeName(const Json& node) {
        if (node.contains("name")) return node["name"].get<std::string>();
        if (node.contains("template"))
            return _world.Documents().GetTemplate(node["template"].get<std::string>()).Prototype()->Name();
        return {};
    }

    // The building id of a scene object: its own "ID" setting, else its template's.
    int BuildingId(const Json& node) {
        // The component's type is not looked at: the first component with a whole number under
        // "ID" decides. That is why the scene's own setting wins over the one in the template.
        if (node.contains("components"))
            for (const Json& c : node["components"])
                if (c.contains("ID") && c["ID"].is_number_integer()) return c["ID"].get<int>();
        if (node.contains("template"))
            if (auto* b = _world.Documents()
                              .GetTemplate(node["template"].get<std::string>())
                              .Get<BuildingBehaviour>())
                return b->ID;
        // Zero stands for "no building". The caller puts it in its set like any other id, where it
        // can match only a row whose id is 0.
        return 0;
    }

    // Works from the sheet towards the scene: for each stage row it collects the ids reachable
    // through the building lists in the scene, then looks up the stage's building rows in that
    // set. An object that stands in the scene but is not in a list does not count as placed.
    void CheckStageBuildings() {
        for (const SpecStage* stage : SpecStage::GetList()) {
            const bool hasScene = _world.SceneExists(stage->sceneName);
            if (kStagesWithoutScene.count(stage->id)) {
                if (hasScene)
                    _problems.push_back(RowName("SpecStage", stage->id) + ": its scene " + stage->sceneName +
                                        " exists now; take it off the list of stages without a scene");
                continue;
            }
            // Without a scene there is nothing to compare, so one line for the stage replaces a
            // line for each of its buildings.
            if (!hasScene) {
                _problems.push_back(RowName("SpecStage", stage->id) + ": scene '" + stage->sceneName +
                                    "' is not in " + _world.DataDir() + "/scenes");
                continue;
            }
            const Json& doc = _world.Documents().SceneDocument(stage->sceneName);
            std::set<int> listed;
            // A std::function rather than a plain lambda, because the body calls itself by name.
            // It captures by reference, so it must not outlive this pass of the loop.
            std::function<void(const Json&)> visit = [&](const Json& node) {
                if (node.contains("components"))
                    for (const Json& c : node["components"])
                        if (c.value("type", "") == "StageBuildingHelper" && c.contains("_buildings"))
                            for (const Json& path : c["_buildings"]) {
                                // Paths start at the roots of the scene, not at the object that
                                // carries the helper. A path that leads nowhere adds no id and
                                // gets no line of its own; it shows up below as the building row
                                // that is missing.
                                const Json* target = FindNode(doc, path.get<std::string>());
                                if (target) listed.insert(BuildingId(*target));
                            }
                if (node.contains("children"))
                    for (const Json& child : node["children"])
                        visit(child);
            };
            for (const Json& root : doc["objects"])
                visit(root);
            for (const SpecBuilding* b : SpecBuilding::GetList()) {
                // Rows of other stages wait for the turn of their own stage, as each scene is
                // compared only with its own rows.
                if (b->stage != stage->id) continue;
                const bool placed = listed.count(b->id) > 0;
                if (kNotPlacedYet.count(b->id)) {
                    if (placed)
                        _problems.push_back(
                            RowName("SpecBuilding", b->id) + ": " + stage->sceneName +
                            " places it now; take it off the list of buildings not placed yet");
                } else if (!placed) {
                    _problems.push_back(RowName("SpecBuilding", b->id) + " (stage " +
                                        std::to_string(stage->id) +
                                        "): no object with this ID in the building list (StageBuildingHelper "
                                        "_buildings) of " +
                                        stage->sceneName);
                }
            }
        }
    }

    // The "GameInit" component of this type, as written in the scene.
    const Json* GameInitComponent(const std::string& type) {
        // Searches depth first and stops going into objects once something is found. Only
        // components written in the scene document itself are seen, not those an object gets from
        // a template. The result points into the document, and is null when no object has the
        // component.
        const Json& doc = _world.Documents().SceneDocument("GameInit");
        const Json* found = nullptr;
        std::function<void(const Json&)> visit = [&](const Json& node) {
            if (found) return;
            if (node.contains("components"))
                for (const Json& c : node["components"])
                    if (c.value("type", "") == type) found = &c;
            if (node.contains("children"))
                for (const Json& child : node["children"])
                    visit(child);
        };
        for (const Json& root : doc["objects"])
            visit(root);
        return found;
    }

    // Compares two sets of pairs, item type and level. One comes from the templates the
    // BuildingManager lists, the other from the level rows of farm buildings. With "Farm_CORN_1"
    // off the list, the pair of CORN and 1 is missing and level row 100041 is reported.
    void CheckFarmTemplates() {
        const Json* manager = GameInitComponent("BuildingManager");
        if (!manager) {
            _problems.push_back("GameInit has no BuildingManager with the farm templates");
            // Without the manager each farm level would be reported as missing, which would hide
            // the one real cause.
            return;
        }
        std::set<std::pair<ITEM_TYPE, int>> made;
        // A missing "_farmTemplates" counts as an empty list, so the farm levels are then reported
        // one by one. The pair is read from the Farm component of the built template and not from
        // its name, so a template with a fitting name but a wrong ItemType or Level does not
        // satisfy the row. A listed template without a Farm adds nothing.
        for (const Json& name : manager->value("_farmTemplates", Json::array()))
            if (const Farm* farm = _world.Documents().GetTemplate(name.get<std::string>()).Get<Farm>())
                made.insert({farm->ItemType, farm->Level});
        for (const SpecBuildingLevel* level : SpecBuildingLevel::GetList()) {
            const SpecBuilding* b = SpecBuilding::Find(level->buildingID);
            // Level rows of other kinds of building are passed over, since for them value1 is not
            // checked as an item id. Rows whose building is not found are passed over too.
            if (!b || b->buildingType != BUILDING_TYPE::Farm) continue;
            // For a farm, value1 is the id of the product's row in SpecItem; its itemType, not the
            // id, is what the templates are compared by.
            const SpecItem* item = SpecItem::Find(level->value1);
            if (!item) {
                _problems.push_back(RowName("SpecBuildingLevel", level->id) + ": value1 " +
                                    std::to_string(level->value1) + " is not an item of SpecItem");
                continue;
            }
            if (!made.count({item->itemType, level->level}))
                _problems.push_back(RowName("SpecBuildingLevel", level->id) + " (building " +
                                    std::to_string(b->id) + ", level " + std::to_string(level->level) +
                                    "): no farm template of " + engine::EnumToString(item->itemType) +
                                    " at level " + std::to_string(level->level) +
                                    " in GameInit's BuildingManager _farmTemplates");
        }
    }

    // Finds the catalogue through the scene, then walks the values of ITEM_TYPE rather than the
    // rows of SpecItem, so that a type added to the enum without a row is checked as well.
    void CheckItemCatalogue() {
        // The catalogue is a template that "GameInit" places on the game manager.
        const ItemInfoManager* catalogue = nullptr;
        const Json& doc = _world.Documents().SceneDocument("GameInit");
        // Tries the template of each object until one holds an ItemInfoManager. The prototype of
        // the template is read, not an object placed in the world, so settings that the scene
        // writes over the template are not taken into account.
        std::function<void(const Json&)> visit = [&](const Json& node) {
            if (catalogue) return;
            if (node.contains("template"))
                if (engine::Object* p =
                        _world.Documents().GetTemplate(node["template"].get<std::string>()).Prototype())
                    catalogue = p->GetComponentInChildren<ItemInfoManager>(true);
            if (node.contains("children"))
                for (const Json& child : node["children"])
                    visit(child);
        };
        for (const Json& root : doc["objects"])
            visit(root);
        if (!catalogue) {
            _problems.push_back("GameInit places no item catalogue (ItemInfoManager)");
            return;
        }
        // Holds pointers to the entries, which relies on Items() handing out the catalogue's own
        // list and not a temporary one. If a type is entered twice, emplace keeps the first entry
        // and the later one is not checked.
        std::map<ITEM_TYPE, const ItemInfo*> entries;
        for (const ItemInfo& info : catalogue->Items())
            entries.emplace(info.ItemType(), &info);
        for (const auto& e : engine::EnumEntries<ITEM_TYPE>()) {
            const std::string name = engine::EnumToString(e.value);
            // May be null for a type without a sheet row. The message then starts with "item type"
            // and the name, in place of a row id.
            const SpecItem* row = SpecDataManager::Instance()->GetSpecItem(e.value);
            const std::string who =
                row ? RowName("SpecItem", row->id) + " (" + name + ")" : "item type " + name;
            auto it = entries.find(e.value);
            if (it == entries.end()) {
                _problems.push_back(who + ": no entry in the item catalogue (ItemInfoManager _items)");
                // There is no entry to look into, so the icon and model tests below must not run.
                // Those two are independent of each other, and one entry can fail both.
                continue;
            }
            if (!it->second->Icon()) _problems.push_back(who + ": its item catalogue entry has no _icon");
            if (it->second->model.empty())
                _problems.push_back(who + ": its item catalogue entry has no model");
        }
    }

    // The surface and the Look have to be among the components written on the same scene object; a
    // Look on a child or in a template is not counted. A ground with its picture on a child would
    // therefore be reported.
    void CheckStageGrounds() {
        for (const SpecStage* stage : SpecStage::GetList()) {
            // Stages without a scene are dealt with by CheckStageBuildings, so they are not
            // reported a second time.
            if (!_world.SceneExists(stage->sceneName)) continue;
            const Json& doc = _world.Documents().SceneDocument(stage->sceneName);
            std::function<void(const Json&)> visit = [&](const Json& node) {
                bool surface = false, look = false;
                // Falling back to an empty array lets objects without components or children pass
                // through without a test for the key, which the const operator[] would need.
                for (const Json& c : node.value("components", Json::array())) {
                    surface |= c.value("type", "") == "NavSurface";
                    look |= c.value("type", "") == "Look";
                }
                if (surface && !look)
                    _problems.push_back(
                        RowName("SpecStage", stage->id) + ": the ground '" + NodeName(node) + "' of " +
                        stage->sceneName +
                        " has a walkable surface but no Look, so the stage stands on nothing");
                for (const Json& child : node.value("children", Json::array()))
                    visit(child);
            };
            for (const Json& root : doc["objects"])
                visit(root);
        }
    }

    // A PNG's width and height from its header, or nothing when it is not one.
    static std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A PNG starts with an 8-byte signature, followed by the header chunk: 4 bytes of length,
        // 4 of type, then width and height. That puts the width at byte 16 and the height at byte
        // 20, and 24 bytes are enough for both. A missing file and one shorter than that both fail
        // the read. The bytes are unsigned so that values from 128 up do not turn negative when
        // widened.
        unsigned char head[24] = {};
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (!std::equal(kSignature, kSignature + 8, head)) return std::nullopt;
        // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 0 give 1 << 8, that
        // is 256. The format limits both sizes to 2^31 - 1, so they fit in an int.
        auto be = [&](int at) {
            return static_cast<int>(head[at]) << 24 | static_cast<int>(head[at + 1]) << 16 |
                   static_cast<int>(head[at + 2]) << 8 | static_cast<int>(head[at + 3]);
        };
        return std::make_pair(be(16), be(20));
    }

    // Works in three steps: it reads the atlases, gathers the names that something asks for
    // together with who asks, then checks those names against the atlases and the textures on
    // disk. An atlas, scene or template that does not parse throws, and Guard then ends the whole
    // check.
    void CheckSpritePictures() {
        // Every sprite of every atlas, by lower-case name.
        std::map<std::string, Json> sprites;
        std::map<std::string, std::string> atlasOf;
        const fs::path data = _world.DataDir();
        for (const auto& entry : fs::directory_iterator(data / "atlases")) {
            std::ifstream in(entry.path());
            const Json doc = Json::parse(in);
            for (const Json& sprite : doc["sprites"]) {
                // The name is kept as the atlas spells it, while buff names and names from
                // documents are lowered before they are looked up. A sprite they ask for must
                // therefore be spelled in lower case in its atlas.
                const std::string name = sprite.value("name", "");
                // Names need to be unique across the atlases: a repeated name replaces the earlier
                // sprite, and the order in which a directory is listed is not specified.
                sprites[name] = sprite;
                atlasOf[name] = entry.path().filename().string();
                // Tested for each sprite read, whether or not something asks for it.
                if (!sprite.value("label", "").empty())
                    _problems.push_back("sprite '" + name + "' in atlases/" + atlasOf[name] +
                                        " draws the letters '" + sprite["label"].get<std::string>() +
                                        "' instead of a picture");
            }
        }
        // The icons the screen asks for by name.
        std::map<std::string, std::string> wanted; // name -> who asks
        // These come first because emplace keeps the first asker of a name. A sprite wanted from
        // several places gives one line, and one from Icons.json is put down to the atlas even if
        // a sheet row names it too. Such a sprite is in an atlas by definition, so what this adds
        // is the test for a texture.
        for (const auto& [name, atlas] : atlasOf)
            if (atlas == "Icons.json") wanted.emplace(name, "the Icons atlas");
        // Sheet keys are compared exactly as written, without lowering.
        for (const SpecItem* item : SpecItem::GetList())
            wanted.emplace(item->iconKey, RowName("SpecItem", item->id) + " iconKey");
        for (const SpecParameter* parameter : SpecParameter::GetList())
            wanted.emplace(parameter->iconKey, RowName("SpecParameter", parameter->id) + " iconKey");
        // The name is put together from the enum value: one spelled POWER_UP asks for
        // "icon_buff_power_up". A new buff type thus needs its sprite without being listed here.
        for (const auto& e : engine::EnumEntries<BUFF_TYPE>())
            wanted.emplace(engine::ToLowerAscii("icon_buff_" + engine::EnumToString(e.value)),
                           "the buff slots");
        for (const char* name : {"icon_guide_build", "icon_guide_sell", "icon_truck"})
            wanted.emplace(name, "the guide panel and the building icons");
        // Employee buildings take their icon from the last digit of the id plus one: an id ending
        // in 0 asks for "icon_worker1", one ending in 9 for "icon_worker10". Ids with the same
        // last digit share a picture.
        for (const SpecBuilding* b : SpecBuilding::GetList())
            if (b->buildingType == BUILDING_TYPE::Employee)
                wanted.emplace("icon_worker" + std::to_string(b->id % 10 + 1),
                               RowName("SpecBuilding", b->id));
        // And every icon a scene or template names ("Icons/...").
        std::function<void(const Json&, const std::string&)> named = [&](const Json& j,
                                                                         const std::string& file) {
            // Looks at strings at any depth, whichever field holds them, so a new component that
            // names an icon is covered without a change here. Looping over an object gives its
            // values, so keys are not examined.
            if (j.is_string()) {
                const std::string v = j.get<std::string>();
                // rfind with position 0 tests only the start of the string, and 6 is the length of
                // "Icons/". "Icons/icon_truck" becomes "icon_truck", while a string with "Icons/"
                // further in is left alone.
                if (v.rfind("Icons/", 0) == 0) wanted.emplace(engine::ToLowerAscii(v.substr(6)), file);
            } else if (j.is_structured()) {
                for (const Json& e : j)
                    named(e, file);
            }
        };
        for (const char* dir : {"scenes", "templates"})
            for (const auto& entry : fs::directory_iterator(data / dir)) {
                std::ifstream in(entry.path());
                named(Json::parse(in), std::string(dir) + "/" + entry.path().filename().string());
            }
        for (const auto& [name, who] : wanted) {
            auto it = sprites.find(name);
            // A name in no atlas and a sprite without a texture are separate findings, as they are
            // mended in different places.
            if (it == sprites.end())
                _problems.push_back("sprite '" + name + "' (named by " + who + ") is in no atlas");
            else if (it->second.value("texture", "").empty())
                _problems.push_back("sprite '" + name + "' (named by " + who + ") in atlases/" +
                                    atlasOf[name] + " has no picture (no texture)");
        }
        // Every picture is there and holds the sprite's region.
        for (const auto& [name, sprite] : sprites) {
            const std::string texture = sprite.value("texture", "");
            // A sprite without a texture was reported above if something asks for it; otherwise it
            // is let through.
            if (texture.empty()) continue;
            const fs::path file = data / "textures" / (texture + ".png");
            const auto size = PngSize(file);
            if (!size) {
                _problems.push_back("sprite '" + name + "': its picture " + texture +
                                    ".png is missing or not a PNG");
                continue;
            }
            const Json rect = sprite.value("rect", Json::array());
            auto at = [&](size_t i) { return rect[i].get<float>(); };
            // The count is tested first, because && stops there and at() would otherwise read past
            // a short array. The rect is x, y, width and height: the corner may not be negative,
            // the sizes must be above zero, and touching the right or bottom edge is allowed. The
            // rect 0, 0, 4096, 128 fails on 0 + 4096 for a texture narrower than 4096.
            const bool inside = rect.size() == 4 && at(0) >= 0 && at(1) >= 0 && at(2) > 0 && at(3) > 0 &&
                                at(0) + at(2) <= static_cast<float>(size->first) &&
                                at(1) + at(3) <= static_cast<float>(size->second);
            if (!inside)
                _problems.push_back("sprite '" + name + "': its rect " + rect.dump() + " is not inside " +
                                    texture + ".png (" + std::to_string(size->first) + " x " +
                                    std::to_string(size->second) + ")");
        }
    }

    // The checks hold pointers to documents and prototypes reached through this world, so they
    // must not be kept beyond this object.
    engine::World _world;
    std::vector<std::string> _problems;
};

// An empty list gives an empty string, which the second test relies on to tell that nothing was
// reported.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "  " + l + "\n";
    return out;
}

// A copy of data/ that a test may damage.
class DataCopy {
public:
    // Copies the whole tree, so damage and deletions do not touch the real data. A copy that fails
    // throws and so fails the test.
    DataCopy() { fs::copy(FARMSTAND_DATA_DIR, _dir.Path(), fs::copy_options::recursive); }
    std::string Dir() const { return _dir.Str(); }
    Json Read(const std::string& rel) const {
        std::ifstream in(_dir.Path() / rel);
        // The last two arguments make a syntax error throw and treat comments in the file as
        // errors.
        return Json::parse(in, nullptr, true, false);
    }
    // Replaces the whole document. Json sorts object keys, so the text differs from the original
    // in order and spacing though the content is the same.
    void Write(const std::string& rel, const Json& doc) const { _dir.Write(rel, doc.dump(2)); }

private:
    testsupport::TempDir _dir;
};

// Visits every object of a document tree, components first.
void ForEachNode(Json& node, const std::function<void(Json&)>& f) {
    // `f` runs before the children are looked up, so changes it makes to them are seen by the
    // walk.
    f(node);
    if (node.contains("children"))
        for (Json& child : node["children"])
            ForEachNode(child, f);
}

// Applies `edit` to the components of the given type and writes the document back, whether or not
// one matched. A wrong type name thus damages nothing, and the case fails later because its
// expected text is not in the report.
void EditComponents(DataCopy& data, const std::string& rel, const std::string& type,
                    const std::function<void(Json&)>& edit) {
    Json doc = data.Read(rel);
    auto each = [&](Json& node) {
        if (node.contains("components"))
            for (Json& c : node["components"])
                if (c.value("type", "") == type) edit(c);
    };
    // Scenes keep an array under "objects" and templates a single tree under "object"; handling
    // both lets the cases treat the two kinds of file alike.
    if (doc.contains("objects"))
        for (Json& root : doc["objects"])
            ForEachNode(root, each);
    if (doc.contains("object")) ForEachNode(doc["object"], each);
    data.Write(rel, doc);
}

} // namespace

TEST(DocumentsAgreeTest, TheRealDataHasEveryCrossReference) {
    // Reads the real directory in place, without a copy, as nothing here writes to it.
    CrossReferences refs(FARMSTAND_DATA_DIR);
    const auto problems = refs.Problems();
    // Prints the whole list on failure, so several forgotten entries can be put right after one
    // run.
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each forgotten entry is named by its row (or its file), the way a new
// maintainer adding a crop would meet it.
TEST(DocumentsAgreeTest, AMissingEntryIsNamedByItsRow) {
    // `what` labels a failure, `damage` changes the copy before it is loaded, and `named` lists
    // pieces of text that must occur in the report. The pieces may come from different lines, and
    // further lines are allowed, since one damaged entry can upset several checks.
    struct Case {
        const char* what;
        std::function<void(DataCopy&)> damage;
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {"a farm left out of the stage's building list",
         [](DataCopy& d) {
             // Only the path leaves the list; the CornFarm object stays in the scene. The case
             // shows that standing in the scene is not enough for row 10004.
             EditComponents(d, "scenes/Farm_10000.json", "StageBuildingHelper", [](Json& c) {
                 // Copying what is to stay avoids erasing from an array while looping over it. The
                 // cases below do the same.
                 Json kept = Json::array();
                 for (const Json& p : c["_buildings"])
                     if (p != "Buildings/CornFarm") kept.push_back(p);
                 c["_buildings"] = kept;
             });
         },
         {"SpecBuilding row id 10004", "Farm_10000"}},
        {"a product without its farm template",
         [](DataCopy& d) {
             // The template file stays in place, so the report must come from the list in GameInit
             // and not from a file that cannot be found.
             EditComponents(d, "scenes/GameInit.json", "BuildingManager", [](Json& c) {
                 Json kept = Json::array();
                 for (const Json& t : c["_farmTemplates"])
                     if (t != "Farm_CORN_1") kept.push_back(t);
                 c["_farmTemplates"] = kept;
             });
         },
         {"SpecBuildingLevel row id 100041", "CORN at level 1", "_farmTemplates"}},
        {"an item type missing from the catalogue",
         [](DataCopy& d) {
             EditComponents(d, "templates/ItemCatalogue.json", "ItemInfoManager", [](Json& c) {
                 Json kept = Json::array();
                 for (const Json& i : c["_items"])
                     if (i["itemType"] != "KETCHUP") kept.push_back(i);
                 c["_items"] = kept;
             });
         },
         {"SpecItem row id 104 (KETCHUP)", "item catalogue"}},
        {"a catalogue entry without its icon",
         [](DataCopy& d) {
             EditComponents(d, "templates/ItemCatalogue.json", "ItemInfoManager", [](Json& c) {
                 // The entry itself stays, so the test for the icon is reached and not the one for
                 // a missing entry.
                 for (Json& i : c["_items"])
                     if (i["itemType"] == "WHEAT") i.erase("_icon");
             });
         },
         {"(WHEAT)", "no _icon"}},
        {"a template that contains itself",
         [](DataCopy& d) {
             Json doc = d.Read("templates/Crate.json");
             // The double braces make an object with the key "template"; single braces would make
             // an array of two strings.
             doc["object"]["children"].push_back({{"template", "Crate"}});
             d.Write("templates/Crate.json", doc);
         },
         {"Crate.json", "contains itself: Crate -> Crate"}},
        {"two templates that contain each other",
         [](DataCopy& d) {
             // Neither template names itself, so the loop shows only when the walk follows one
             // into the other and back. The expected text gives that whole chain.
             Json a = d.Read("templates/Bubble_Full.json");
             a["object"]["children"].push_back({{"template", "Bubble_Money"}});
             d.Write("templates/Bubble_Full.json", a);
             Json b = d.Read("templates/Bubble_Money.json");
             b["object"]["children"].push_back({{"template", "Bubble_Full"}});
             d.Write("templates/Bubble_Money.json", b);
         },
         {"contains itself: Bubble_Full -> Bubble_Money -> Bubble_Full"}},
        {"a stage ground without its Look",
         [](DataCopy& d) {
             Json doc = d.Read("scenes/Farm_20000.json");
             for (Json& root : doc["objects"])
                 if (root.value("name", "") == "Ground") {
                     // The other components, the walkable surface among them, are kept. Without
                     // the surface the object would no longer count as ground and nothing would be
                     // reported.
                     Json kept = Json::array();
                     for (const Json& c : root["components"])
                         if (c.value("type", "") != "Look") kept.push_back(c);
                     root["components"] = kept;
                 }
             d.Write("scenes/Farm_20000.json", doc);
         },
         {"SpecStage row id 20000", "'Ground' of Farm_20000", "no Look"}},
        {"an icon drawn as letters, one without its picture and one outside its texture",
         [](DataCopy& d) {
             Json atlas = d.Read("atlases/Icons.json");
             for (Json& sprite : atlas["sprites"]) {
                 // This sprite gives two lines: one for the letters, found while the atlas is
                 // read, and one for the texture that is gone.
                 if (sprite["name"] == "icon_item_corn") {
                     sprite.erase("texture");
                     sprite["label"] = "Co";
                 }
                 // The texture is kept, so the picture is found and only the region test can fail.
                 if (sprite["name"] == "icon_buff_power_up") sprite["rect"] = Json::array({0, 0, 4096, 128});
             }
             d.Write("atlases/Icons.json", atlas);
         },
         {"'icon_item_corn' in atlases/Icons.json draws the letters 'Co'", "'icon_item_corn'",
          "has no picture", "'icon_buff_power_up': its rect"}},
        {"a shop pack's picture that is in no atlas and a missing texture file",
         [](DataCopy& d) {
             Json shop = d.Read("templates/UIPopup_Shop.json");
             // EditComponents picks components by type, while this edit goes by the value of
             // "sprite", so it walks the tree itself.
             std::function<void(Json&)> edit = [&](Json& node) {
                 if (node.contains("components"))
                     for (Json& c : node["components"])
                         if (c.value("sprite", "") == "Icons/icon_shop_no_ads")
                             c["sprite"] = "Icons/icon_shop_nothing";
                 if (node.contains("children"))
                     for (Json& child : node["children"])
                         edit(child);
             };
             edit(shop["object"]);
             d.Write("templates/UIPopup_Shop.json", shop);
             // The atlases still name this texture, so the sprites cut from it are reported;
             // "ui_gear" stands for them in the expected text.
             fs::remove(fs::path(d.Dir()) / "textures" / "ui_icons.png");
         },
         {"'icon_shop_nothing' (named by templates/UIPopup_Shop.json) is in no atlas",
          "'ui_gear': its picture", "ui_icons.png is missing"}},
        {"a template naming one that is not there",
         [](DataCopy& d) {
             Json doc = d.Read("templates/Crate.json");
             // The file is valid JSON, so the fault comes to light only when the template named in
             // it is looked for.
             doc["object"]["children"].push_back({{"template", "NoSuchCrate"}});
             d.Write("templates/Crate.json", doc);
         },
         {"Crate.json", "NoSuchCrate.json", "not found"}},
        {"a broken field in a template that no stage uses",
         [](DataCopy& d) {
             // Assigning to a key that is not there adds it, which gives the component a field its
             // type does not know.
             EditComponents(d, "templates/Item_WOOL.json", "ItemBehaviour",
                            [](Json& c) { c["_noSuchField"] = 1; });
         },
         {"Item_WOOL.json", "_noSuchField", "no such field"}},
    };
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage out of the next. It is declared
        // before `refs`, so it is destroyed after it and the directory outlasts the world that
        // reads from it.
        DataCopy data;
        // Must come before `refs` is made, since its constructor already loads the sheets.
        c.damage(data);
        CrossReferences refs(data.Dir());
        const std::string report = Joined(refs.Problems());
        // Ends the whole test when nothing was reported, so the cases after it do not run. The
        // fragment tests below let the loop go on and report each missing fragment.
        ASSERT_FALSE(report.empty());
        for (const std::string& fragment : c.named)
            EXPECT_NE(report.find(fragment), std::string::npos) << "'" << fragment << "' not in:\n" << report;
    }
}
