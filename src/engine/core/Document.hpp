#pragma once
// Scene and template documents under the data directory:
//
//   data/scenes/<Name>.json     { "scene": "<Name>", "objects": [ <object>, ... ] }
//   data/templates/<Name>.json  { "template": "<Name>", "object": <object> }
//
//   <object> = { "name": "Player", "tag": "Player", "active": true, "layer": 0,
//                "position": [0, 0, -4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                "components": [ { "type": "PlayerBehaviour", "_speed": 4, "_back": "Player/Back" } ],
//                "children": [ <object>, ... ] }
//
// An object may instead name a template ("template": "Crate"); its other keys
// then override the template root's: components of a type the root already
// has get their listed fields set, others are added; children are appended.
//
// Object paths in fields: in a scene "Root/Child/Leaf" from a root object; in
// a template from the template's root ("Back/Slot"); "." is the object that
// carries the component and "./Child" goes down from it.
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class World;
class Object;
class Component;
struct ComponentType;
class Transform;
class ReadContext;

class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Says where and why a JSON text failed to parse: "line 3, column 14: <reason>".
// The line and column come from the parser's byte offset, or, for a number too
// large to hold (which the parser reports without a place), from the first
// occurrence of the offending number in the text.
std::string DescribeJsonError(const std::string& text, const std::exception& error);

// A template document and, once asked for, its prototype: an object tree built
// from the document that is never switched on, so that its settings can be read.
class TemplateAsset {
public:
    TemplateAsset(World& world, std::string name, std::string file, const nlohmann::json* doc);
    const std::string& Name() const { return _name; }
    const std::string& File() const { return _file; }
    const nlohmann::json& Doc() const { return *_doc; }
    Object* Prototype();

private:
    World& _world;
    std::string _name;
    std::string _file;
    const nlohmann::json* _doc;
    Ref<Object> _prototype;
    bool _building = false;
};

// A reference to a template by name, as document fields hold them.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<TemplateAsset> asset) : _asset(std::move(asset)) {}
    bool IsSet() const { return static_cast<bool>(_asset); }
    explicit operator bool() const { return IsSet(); }
    const std::string& Name() const;
    TemplateAsset* Asset() const { return _asset.get(); }
    // The prototype's root, for reading settings (never switched on).
    Object* Prototype() const;
    // A component of the prototype's root.
    template <class T> T* Get() const;
    bool operator==(const TemplateRef& o) const { return _asset == o._asset; }

private:
    std::shared_ptr<TemplateAsset> _asset;
};

template <class T> T* TemplateRef::Get() const {
    Object* p = Prototype();
    return p ? p->GetComponent<T>() : nullptr;
}

class DocumentLibrary {
public:
    DocumentLibrary(World& world, std::string dataDir);
    ~DocumentLibrary();

    // Scene and template names: letters, digits, '_', '-', '.', ' ' (no paths).
    static bool IsValidName(std::string_view name);
    // Parsed files are kept for the process (and read again when a file
    // changes). These list them by full path and forget them, so that a
    // measured boot reads and parses everything as the first one does.
    // Forgetting is only for when no world is alive: worlds refer to them.
    static std::vector<std::string> ProcessCachedFiles();
    static void ClearProcessCache();
    bool SceneExists(std::string_view name) const;
    bool TemplateExists(std::string_view name) const;
    // The parsed document; throws DocumentError when missing or malformed.
    const nlohmann::json& SceneDocument(std::string_view name);
    TemplateRef GetTemplate(std::string_view name);
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;
    // A JSON file under the data directory, parsed once per process.
    const nlohmann::json& LoadJson(const std::string& relativePath);
    std::string FullPath(const std::string& relativePath) const;
    const std::string& DataDir() const { return _dataDir; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    World& _world;
    std::string _dataDir;
    std::unordered_map<std::string, std::shared_ptr<TemplateAsset>, NameHash, std::equal_to<>> _templates;
};

// Builds object trees from documents: fields read through the component
// registry, object paths resolved after the tree exists, hooks run last.
class DocumentBuilder {
public:
    DocumentBuilder(World& world, bool prototype);
    // A builder that only checks a scene: it makes the objects and reads the
    // scene's settings and resolves its paths as a build would, into
    // components that belong to no object, and keeps nothing. The settings
    // inside the templates it places are left unread: each template is checked
    // on its own (its prototype).
    struct CheckOnly {};
    DocumentBuilder(World& world, CheckOnly);
    ~DocumentBuilder();

    // Every root of the scene document in order, then their hooks in order.
    void BuildScene(const nlohmann::json& doc, const std::string& file);
    // Check only: the scene document's objects read as a load would read them;
    // throws DocumentError as a load would.
    void CheckScene(const nlohmann::json& doc, const std::string& file);
    // A fresh instance of a template under `parent`, optionally placed in the world.
    Object* BuildInstance(TemplateAsset& asset, Transform* parent, const Vec3* position,
                          const Quat* rotation);

    // Used by ReadContext.
    void Defer(ReadContext& ctx, std::string path, std::function<void(Object*, const ReadContext&)> assign);

private:
    struct Scope;
    struct Pending;
    Object* BuildNode(const nlohmann::json& node, Object* parent, Scope& scope, int depth);
    Object* BuildTemplateNode(const nlohmann::json& node, TemplateAsset& asset, Object* parent, Scope& outer,
                              int depth);
    void ApplyNodeSettings(Object* o, const nlohmann::json& node, Scope& scope, bool isTemplateInstance,
                           int depth);
    void ApplyComponent(Object* o, const nlohmann::json& comp, Scope& scope, bool merge);
    void ResolveAll();
    std::vector<Object*> BuildSceneRoots(const nlohmann::json& doc, const std::string& file);
    Object* ResolvePath(const Pending& p) const;

    // The one component of each type that a check reads every setting of that type into.
    Component* Scratch(const ComponentType& type);

    World& _world;
    bool _prototype;
    bool _check = false;
    std::unordered_map<const ComponentType*, std::unique_ptr<Component>> _scratch;
    std::deque<Scope> _scopes;
    std::vector<Pending> _pending;
    std::vector<Object*> _created; // top-level objects made, removed again if the build fails
};

} // namespace engine
