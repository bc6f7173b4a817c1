/*
 * Cross-checks the placed scenes against the data sheets by walking raw JSON documents through
 * Node, a view that merges a placed entry with the template it names. Check first compares the
 * GameInit scene's field and factory templates and its item catalogue with the sheets, then goes
 * through the stages one at a time. For a stage, the scene must exist and build before its JSON is
 * read, since Node relies on the shape having been checked. Findings collect in one DataProblems,
 * so a single run can report several independent faults.
 */
#include "game/world/stage/manager/StageDataCheck.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataCheck.hpp"
#include "engine/core/Document.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecTables.hpp"

namespace game {
namespace {

using Json = nlohmann::json;

// An object of a scene or template as the builder makes it, read from the
// documents without building anything: its entry in the placing document and,
// when it places a template, that template's root. Its components are the
// template's and then the entry's own; so are its children. The documents'
// shape has been checked by then; anything of the wrong shape is passed over.
class Node {
public:
    // Holds pointers into the parsed documents rather than copies. A Node is therefore cheap to
    // copy, but is usable only while those documents stay loaded. Without a template name _root
    // stays null and the entry stands alone.
    Node(const Json& entry, engine::DocumentLibrary& docs) : _entry(&entry), _docs(&docs) {
        if (auto t = entry.find("template"); t != entry.end() && t->is_string())
            _root = &docs.GetTemplate(t->get<std::string>()).Asset()->Doc()["object"];
    }

    std::string_view Name() const {
        // The entry comes first here, the reverse of the component order: a name given where the
        // template is placed wins over the template's own name.
        for (const Json* part : {_entry, _root})
            if (part)
                if (auto n = part->find("name"); n != part->end() && n->is_string())
                    return n->get_ref<const std::string&>();
        return {};
    }
    // Each component's settings, in the order they apply.
    template <class F> void ForEachComponent(F&& f) const {
        // Template first, entry second. Field depends on this order to let a placed object
        // override its template's settings.
        for (const Json* part : {_root, _entry})
            if (part)
                if (auto c = part->find("components"); c != part->end() && c->is_array())
                    for (const Json& component : *c)
                        if (component.is_object()) f(component);
    }
    // The Node handed to f is a temporary, so a caller that wants to keep a child must copy it, as
    // Child and Collect do.
    template <class F> void ForEachChild(F&& f) const {
        for (const Json* part : {_root, _entry})
            if (part)
                if (auto c = part->find("children"); c != part->end() && c->is_array())
                    for (const Json& child : *c)
                        if (child.is_object()) f(Node(child, *_docs));
    }
    bool Has(std::string_view type) const {
        bool found = false;
        ForEachComponent([&](const Json& c) { found = found || IsOfType(c, type); });
        return found;
    }
    // The field's value as the last setting of it leaves it.
    const Json* Field(std::string_view type, const char* field) const {
        // Overwritten at each match, so the last setting wins: with Level 1 in the template and
        // Level 2 in the entry, the result points at 2. Null means that no component of the type
        // sets the field; a field set to JSON null still gives a pointer.
        const Json* value = nullptr;
        ForEachComponent([&](const Json& c) {
            if (!IsOfType(c, type)) return;
            if (auto it = c.find(field); it != c.end()) value = &*it;
        });
        return value;
    }
    std::optional<Node> Child(std::string_view name) const {
        // Among children of the same name the first is kept, and the template's children come
        // before the entry's own.
        std::optional<Node> found;
        ForEachChild([&](const Node& c) {
            if (!found && c.Name() == name) found = c;
        });
        return found;
    }

private:
    static bool IsOfType(const Json& component, std::string_view type) {
        auto t = component.find("type");
        return t != component.end() && t->is_string() && t->get_ref<const std::string&>() == type;
    }

    const Json* _entry;
    const Json* _root = nullptr;
    engine::DocumentLibrary* _docs;
};

// A scene's root objects.
std::vector<Node> ReadScene(engine::DocumentLibrary& docs, std::string_view name) {
    std::vector<Node> roots;
    for (const Json& root : docs.SceneDocument(name)["objects"])
        if (root.is_object()) roots.emplace_back(root, docs);
    return roots;
}

// The object at a scene path ("Buildings/TomatoFarm").
std::optional<Node> Find(const std::vector<Node>& roots, std::string_view path) {
    // For "Buildings/TomatoFarm" slash is 9, so the root sought is "Buildings". The loop then
    // starts at 10, finds no further slash, takes "TomatoFarm" up to 20 and ends with from at 21.
    // A path without a slash gives slash equal to its size, so the loop does not run and the root
    // itself is the answer.
    const size_t slash = std::min(path.find('/'), path.size());
    std::optional<Node> at;
    for (const Node& r : roots)
        if (r.Name() == path.substr(0, slash)) {
            // The first root of that name is the one searched; a later root with the same name is
            // not tried when the rest of the path fails.
            at = r;
            break;
        }
    for (size_t from = slash + 1; at && from <= path.size();) {
        const size_t end = std::min(path.find('/', from), path.size());
        // A missing step empties the optional, which ends the loop and gives the caller an empty
        // result.
        at = at->Child(path.substr(from, end - from));
        from = end + 1;
    }
    return at;
}

// Every object of the trees with a component of this type, depth first.
void Collect(const Node& node, std::string_view type, std::vector<Node>& out) {
    // A parent is added before its children and the roots go in scene order, so front() of the
    // result is the first match in the document.
    if (node.Has(type)) out.push_back(node);
    node.ForEachChild([&](const Node& child) { Collect(child, type, out); });
}
std::vector<Node> Collect(const std::vector<Node>& roots, std::string_view type) {
    std::vector<Node> out;
    for (const Node& r : roots)
        Collect(r, type, out);
    return out;
}

// Documents may write an enum as its number or as its name; a missing field or a value of another
// kind gives nothing.
template <class E> std::optional<E> EnumOf(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return static_cast<E>(value->get<int>());
    if (value->is_string()) return engine::EnumParse<E>(value->get<std::string>());
    return std::nullopt;
}

// The component class that a building row of this type is placed as.
const char* ComponentOf(BUILDING_TYPE type) {
    // Null means that the type has no fixed component, and CheckStage then leaves the kind
    // unchecked. A new building type with its own component needs a case here and an entry in
    // kBuildingComponents.
    switch (type) {
    case BUILDING_TYPE::Farm:
        return "FarmBuilding";
    case BUILDING_TYPE::Factory:
        return "FactoryBuilding";
    case BUILDING_TYPE::Upgrade:
        return "UpgradeBuilding";
    case BUILDING_TYPE::Employee:
        return "WorkerBuilding";
    case BUILDING_TYPE::Stall:
        return "CounterBuilding";
    case BUILDING_TYPE::Exit:
        return "ExitBuilding";
    case BUILDING_TYPE::Truck:
        return "JeepBuilding";
    default:
        return nullptr;
    }
}
// The order matters when an object carries several of these: BuildingOf takes the first one
// listed. UnlockBuilding counts as a building object although ComponentOf maps no row type to it.
constexpr const char* kBuildingComponents[] = {"FarmBuilding",   "FactoryBuilding", "UpgradeBuilding",
                                               "WorkerBuilding", "CounterBuilding", "ExitBuilding",
                                               "JeepBuilding",   "UnlockBuilding"};

// The building component of an object and the id it is given, if any.
struct PlacedBuilding {
    std::string component;
    std::optional<int> id;
};
// An empty result means no building component at all. A building whose ID is missing or not an
// integer is still returned, with an empty id, so that the caller can report the two cases
// differently.
std::optional<PlacedBuilding> BuildingOf(const Node& node) {
    for (const char* type : kBuildingComponents) {
        if (!node.Has(type)) continue;
        PlacedBuilding b{type, std::nullopt};
        if (const Json* id = node.Field(type, "ID"); id && id->is_number_integer()) b.id = id->get<int>();
        return b;
    }
    return std::nullopt;
}

std::string Place(const std::string& file, const std::string& object, const std::string& component,
                  const std::string& field) {
    return file + ": object '" + object + "', component " + component + ", field '" + field + "'";
}

// Works in both directions: each path in the building list must lead to a building row of this
// stage, and then each row of the stage must have been reached by a path. The early returns are
// for faults that would make the later findings meaningless.
void CheckStage(engine::World& world, const SpecStage& stage, DataProblems& p) {
    engine::DocumentLibrary& docs = world.Documents();
    const std::string file = docs.FullPath("scenes/" + stage.sceneName + ".json");
    const std::string row = SpecStage::CellPlace("sceneName", stage);
    if (!docs.SceneExists(stage.sceneName)) {
        p.Stop(row + ": the scene " + file + " is missing");
        return;
    }
    try {
        // Must come before ReadScene: the readers pass over values of the wrong shape silently, so
        // a malformed scene would otherwise show up as misleading missing buildings.
        engine::CheckSceneBuilds(world, stage.sceneName);
    } catch (const engine::DocumentError& e) {
        p.Stop(row + ": the stage's scene does not build: " + e.what());
        return;
    }
    // The building list is one of the scene's root objects.
    const std::vector<Node> roots = ReadScene(docs, stage.sceneName);
    std::vector<Node> helpers;
    // Looks at root objects alone; a building list on a nested object does not count.
    for (const Node& r : roots)
        if (r.Has("StageBuildingHelper")) helpers.push_back(r);
    if (helpers.size() != 1) {
        p.Stop(row + engine::Format(": the scene {0} needs one root object with the building list (a "
                                    "StageBuildingHelper), and has {1}",
                                    file, helpers.size()));
        return;
    }
    const Node& helper = helpers.front();
    std::map<int, std::string> placed; // building id -> its path
    const Json* list = helper.Field("StageBuildingHelper", "_buildings");
    // A missing list counts as empty, which makes the last loop report all the stage's building
    // rows.
    const size_t count = list && list->is_array() ? list->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const Json& entry = (*list)[i];
        if (!entry.is_string()) continue;
        const std::string path = entry.get<std::string>();
        const std::string where = Place(file, std::string(helper.Name()), "StageBuildingHelper",
                                        engine::Format("_buildings[{0}]", i));
        const std::optional<Node> node = Find(roots, path);
        const auto building = node ? BuildingOf(*node) : std::nullopt;
        if (!building) {
            p.Stop(where + ": '" + path + "' is no building object");
            continue;
        }
        const std::string idPlace = Place(file, path, building->component, "ID");
        // An object without an id leads to a null spec and is reported as building 0 through
        // value_or.
        const SpecBuilding* spec = building->id ? SpecBuilding::Find(*building->id) : nullptr;
        if (!spec || spec->stage != stage.id) {
            p.Stop(idPlace +
                   engine::Format(": building {0} is not a building of stage {1} in {2} sheet SpecBuilding",
                                  building->id.value_or(0), stage.id,
                                  SheetLoader::ResourceLabel(SpecBuilding::ResourceName)));
            continue;
        }
        // emplace keeps the first path. If id 7 is listed at "A" and then at "B", the second
        // insert fails and the message for "B" names "A" as the other place.
        if (!placed.emplace(spec->id, path).second) {
            p.Stop(idPlace + engine::Format(": building {0} is placed twice, also as '{1}'", spec->id,
                                            placed[spec->id]));
            continue;
        }
        // The row is already in placed by now, so a building of the wrong kind is reported once
        // and not again as missing.
        if (const char* kind = ComponentOf(spec->buildingType); kind && building->component != kind)
            p.Stop(idPlace +
                   engine::Format(": building {0} is a {1} in {2}, and a {1} is placed as a {3}, not a {4}",
                                  spec->id, spec->buildingType,
                                  SpecBuilding::CellPlace("buildingType", *spec), kind, building->component));
    }
    // Rows whose path or id failed above were not added to placed, so they are reported here as
    // well.
    for (const SpecBuilding* b : SpecBuilding::GetList())
        if (b->stage == stage.id && !placed.count(b->id))
            p.Stop(SpecBuilding::CellPlace("id", *b) +
                   engine::Format(": building {0} is in no path of the building list (StageBuildingHelper "
                                  "_buildings) of {1}",
                                  b->id, file));
}

// The field templates and factory templates of GameInit's building manager.
struct Producers {
    std::set<std::pair<ITEM_TYPE, int>> farms; // (product, level)
    std::set<ITEM_TYPE> factories;
};

// Turns the manager's two template lists into sets, so that CheckProducers can look up each sheet
// row directly.
Producers ReadProducers(engine::DocumentLibrary& docs, const Node& manager) {
    Producers out;
    // The template's root object is read as an entry of its own, so a template based on another
    // template also gets the settings it inherits.
    auto each = [&](const char* field, auto&& take) {
        const Json* list = manager.Field("BuildingManager", field);
        if (!list || !list->is_array()) return;
        for (const Json& name : *list)
            if (name.is_string())
                take(Node(docs.GetTemplate(name.get<std::string>()).Asset()->Doc()["object"], docs));
    };
    each("_farmTemplates", [&](const Node& farm) {
        const auto type = EnumOf<ITEM_TYPE>(farm.Field("Farm", "ItemType"));
        const Json* level = farm.Field("Farm", "Level");
        // A field template without an integer Level counts as level 0; one without a readable
        // ItemType is left out and so satisfies no row.
        if (type) out.farms.insert({*type, level && level->is_number_integer() ? level->get<int>() : 0});
    });
    each("_factoryTemplates", [&](const Node& factory) {
        if (const auto type = EnumOf<ITEM_TYPE>(factory.Field("Factory", "ItemType")))
            out.factories.insert(*type);
    });
    return out;
}

// Goes through the level rows, where value1 is the id of the product. Rows whose building or item
// is not found are passed over here.
void CheckProducers(const Producers& made, const std::string& where, DataProblems& p) {
    for (const SpecBuildingLevel* lv : SpecBuildingLevel::GetList()) {
        const SpecBuilding* b = SpecBuilding::Find(lv->buildingID);
        const SpecItem* item = SpecItem::Find(lv->value1);
        if (!b || !item) continue;
        const std::string row = SpecBuildingLevel::CellPlace("value1", *lv);
        if (b->buildingType == BUILDING_TYPE::Farm && !made.farms.count({item->itemType, lv->level})) {
            const std::string text =
                row + engine::Format(
                          ": building {0} grows {1} at level {2}, and {3} has no field template of {1} at "
                          "level {2} (a Farm template in BuildingManager _farmTemplates)",
                          b->id, item->itemType, lv->level, where);
            // With templates for levels 0 and 1, a level 2 row only warns, because the game can
            // grow it on a lower field. Level 0 has nothing below it to use, so its absence stops.
            if (lv->level == 0)
                p.Stop(text);
            else
                p.Warn(text + "; the field of the level below is used");
        }
        // Factory templates are told apart by product alone, so looking at the level 0 row is
        // enough and higher levels would repeat the same message.
        if (b->buildingType == BUILDING_TYPE::Factory && lv->level == 0 &&
            !made.factories.count(item->itemType))
            p.Stop(row + engine::Format(
                             ": building {0} makes {1}, and {2} has no factory template of {1} (a Factory "
                             "template in BuildingManager _factoryTemplates)",
                             b->id, item->itemType, where));
    }
}

void CheckCatalogue(const Node& catalogue, const std::string& where, DataProblems& p) {
    // The first entry of each kind is the one the catalogue keeps.
    std::map<ITEM_TYPE, const Json*> entries;
    if (const Json* items = catalogue.Field("ItemInfoManager", "_items"); items && items->is_array())
        for (const Json& entry : *items)
            if (entry.is_object())
                if (const auto type =
                        EnumOf<ITEM_TYPE>(entry.contains("itemType") ? &entry["itemType"] : nullptr))
                    entries.emplace(*type, &entry);
    // Crops whose farms hold ad pickup goods.
    std::set<int> pickupCrops;
    // Collects item ids, not item types: value1 of each farm level with a positive value4. The
    // loop below compares them with item->id.
    for (const SpecBuildingLevel* lv : SpecBuildingLevel::GetList())
        if (const SpecBuilding* b = SpecBuilding::Find(lv->buildingID);
            b && b->buildingType == BUILDING_TYPE::Farm && lv->value4 > 0)
            pickupCrops.insert(lv->value1);
    // A field that is absent, null or an empty array counts as not set.
    auto set = [](const Json& entry, const char* field) {
        auto it = entry.find(field);
        return it != entry.end() && !it->is_null() && !(it->is_array() && it->empty());
    };
    for (const SpecItem* item : SpecItem::GetList()) {
        const std::string row = SpecItem::CellPlace("itemType", *item);
        const std::string kind = engine::EnumToString(item->itemType);
        auto it = entries.find(item->itemType);
        // Without an entry there are no fields to look at, so the item gets this one message and
        // the loop moves on.
        if (it == entries.end()) {
            p.Stop(row + ": the item type " + kind +
                   " has no entry in the item catalogue (ItemInfoManager _items) of " + where);
            continue;
        }
        const std::string entry =
            where + ": the item catalogue entry of " + kind + " (ItemInfoManager _items) ";
        if (!(set(*it->second, "_icon"))) p.Stop(entry + "has no _icon, for " + row);
        if (!(set(*it->second, "model"))) p.Stop(entry + "has no model, for " + row);
        if (pickupCrops.count(item->id))
            if (!(set(*it->second, "_adItemTemplate")))
                p.Stop(entry + "has no _adItemTemplate: the farm's ad pickup of " + kind +
                       " (SpecBuildingLevel value4) would never appear, for " + row);
    }
}

// A missing manager and a missing catalogue are reported separately, and neither keeps the other
// from being checked. When several are placed, the first in depth-first order is used.
void CheckGameInit(engine::World& world, DataProblems& p) {
    engine::DocumentLibrary& docs = world.Documents();
    const std::string file = docs.FullPath("scenes/GameInit.json");
    const std::vector<Node> roots = ReadScene(docs, "GameInit");
    const std::vector<Node> managers = Collect(roots, "BuildingManager");
    const std::vector<Node> catalogues = Collect(roots, "ItemInfoManager");
    if (managers.empty())
        p.Stop(file + ": no BuildingManager holds the farm and factory templates");
    else
        CheckProducers(ReadProducers(docs, managers.front()), file, p);
    if (catalogues.empty())
        p.Stop(file + ": no item catalogue (ItemInfoManager) is placed");
    else
        CheckCatalogue(catalogues.front(), file, p);
}

} // namespace

// Each stage has its own try block, so a document that fails in one stage becomes a problem of
// that stage and the remaining stages are still checked.
void StageDataCheck::Check(engine::World& world, DataProblems& problems) {
    try {
        CheckGameInit(world, problems);
    } catch (const engine::DocumentError& e) {
        problems.Stop(e.what());
    }
    for (const SpecStage* stage : SpecStage::GetList()) {
        try {
            CheckStage(world, *stage, problems);
        } catch (const engine::DocumentError& e) {
            problems.Stop(SpecStage::CellPlace("sceneName", *stage) + ": " + e.what());
        }
    }
}

} // namespace game
