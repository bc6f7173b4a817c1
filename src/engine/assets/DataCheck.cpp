#include "engine/assets/DataCheck.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/SpriteAtlas.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/DocumentPreload.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> StemsWithExtension(const std::string& dir, const char* extension) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == extension) out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The templates that an object tree names as nested objects ("template": ...).
void CollectNested(const nlohmann::json& node, std::set<std::string>& into) {
    if (!node.is_object()) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) into.insert(t->get<std::string>());
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const auto& child : *c)
            CollectNested(child, into);
}

} // namespace

namespace {

void CheckTemplatesIn(World& world, bool parsingBeside) {
    DocumentLibrary& docs = world.Documents();
    const std::vector<std::string> names = StemsWithExtension(docs.FullPath("templates"), ".json");
    // Each template is built as its prototype, which reads every field and
    // every template it names; the prototypes are kept, and the game reads
    // the settings of those it asks for from them.
    auto check = [&](const std::string& name) { docs.GetTemplate(name).Prototype(); };

    size_t checkedBeside = 0;
    if (parsingBeside) {
        // While later documents are still being parsed, the prototypes of the
        // ones already parsed are built in the same order as below. A build
        // that fails here is left alone: it runs again below, after the whole
        // nesting check, so that a broken file is reported as it always is.
        for (const std::string& name : names) {
            try {
                check(name);
                ++checkedBeside;
            } catch (const std::exception&) {
                break; // the rest wait for the ordinary order
            }
        }
    }

    // The nesting graph first, so that a cycle is named as one rather than
    // found as a build that runs too deep.
    std::map<std::string, std::set<std::string>> nested;
    for (const std::string& name : names) {
        TemplateRef ref = docs.GetTemplate(name); // the file, parsed and shaped
        CollectNested(ref.Asset()->Doc()["object"], nested[name]);
    }
    enum class Mark { None, Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    auto visit = [&](auto&& self, const std::string& name) -> void {
        Mark& m = marks[name];
        if (m == Mark::Done) return;
        if (m == Mark::Open) {
            std::string chain;
            for (auto it = std::find(path.begin(), path.end(), name); it != path.end(); ++it)
                chain += *it + " -> ";
            throw DocumentError(docs.FullPath("templates/" + name + ".json") + ": template '" + name +
                                "' contains itself: " + chain + name);
        }
        m = Mark::Open;
        path.push_back(name);
        auto it = nested.find(name);
        if (it != nested.end())
            for (const std::string& inner : it->second) {
                // A nested template that does not exist is named by its container.
                if (!nested.count(inner)) {
                    try {
                        docs.GetTemplate(inner);
                    } catch (const DocumentError& e) {
                        throw DocumentError(docs.FullPath("templates/" + name + ".json") +
                                            ": field 'template': " + e.what());
                    }
                    continue;
                }
                self(self, inner);
            }
        path.pop_back();
        marks[name] = Mark::Done;
    };
    for (const std::string& name : names)
        visit(visit, name);

    for (size_t i = checkedBeside; i < names.size(); ++i)
        check(names[i]);
}

} // namespace

void CheckTemplates(World& world) {
    CheckTemplatesIn(world, false);
}

void CheckSceneBuilds(World& world, std::string_view name) {
    DocumentLibrary& docs = world.Documents();
    const nlohmann::json& doc = docs.SceneDocument(name);
    DocumentBuilder builder(world, DocumentBuilder::CheckOnly{});
    builder.CheckScene(doc, docs.FullPath("scenes/" + std::string(name) + ".json"));
}

std::vector<std::string> CheckedDocuments(const DocumentLibrary& docs) {
    std::vector<std::string> documents;
    for (const char* folder : {"atlases", "templates", "scenes"})
        for (const std::string& name : StemsWithExtension(docs.FullPath(folder), ".json"))
            if (DocumentLibrary::IsValidName(name))
                documents.push_back(std::string(folder) + "/" + name + ".json");
    return documents;
}

void CheckDataFiles(World& world) {
    DocumentLibrary& docs = world.Documents();
    // Every document below is parsed anyway: read and parse them side by side
    // first, then check them one by one in the order below. Each is used as
    // soon as it is parsed, while the later ones are read.
    DocumentPreload preload(docs, CheckedDocuments(docs));

    SpriteAtlasLibrary& atlases = SpriteAtlasLibrary::Of(world);
    for (const std::string& name : StemsWithExtension(docs.FullPath("atlases"), ".json"))
        atlases.Load(name);

    CheckTemplatesIn(world, preload.Concurrent());

    AudioSystem& audio = world.Service<AudioSystem>();
    for (const std::string& name : StemsWithExtension(docs.FullPath("sounds"), ".wav")) {
        std::string error;
        if (!audio.FindClip(name, &error))
            throw DocumentError(error.empty() ? audio.ClipPath(name) + ": cannot be read" : error);
    }

    for (const std::string& name : StemsWithExtension(docs.FullPath("scenes"), ".json"))
        docs.SceneDocument(name);
}

} // namespace engine
