#pragma once
// The component registry and field lists. Every component class registers once
// and declares its settings in one place:
//
//   class PlayerBehaviour : public engine::Component {
//   public:
//       template <class F> static void Describe(F& f) {
//           f.Field("_speed", &PlayerBehaviour::_speed).Field("_back", &PlayerBehaviour::_back);
//       }
//   };
//   ENGINE_REGISTER_COMPONENT(PlayerBehaviour);   // in the .cpp, at namespace scope
//
// A derived class calls its base's Describe first. Loading scenes, building
// templates and checking documents all read settings through these lists.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Document.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

using Json = nlohmann::json;

class ReadContext;

struct FieldBinding {
    std::string name;
    std::function<void(void* target, const Json& value, ReadContext& ctx)> read;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component*)> cast; // to the registered class, for its fields
    uint32_t hooks = 0;
    std::vector<FieldBinding> fields;
    const FieldBinding* FindField(std::string_view field) const {
        for (const auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

template <class T> class FieldList {
public:
    explicit FieldList(std::vector<FieldBinding>& out) : _out(out) {}
    template <class M, class C> FieldList& Field(const char* name, M C::*member);
    // A field whose value must also pass `valid`; a value that does not fails
    // the read, saying `rule` ("expected sides from 0 to 10000").
    template <class M, class C>
    FieldList& Field(const char* name, M C::*member, bool (*valid)(const M&), const char* rule);

private:
    std::vector<FieldBinding>& _out;
};

template <class T>
concept Describable = requires(FieldList<T>& f) {
    T::Describe(f);
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T> bool Register(const char* name) {
        ComponentType t;
        t.name = name;
        t.type = std::type_index(typeid(T));
        t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        t.cast = [](Component* c) { return static_cast<void*>(static_cast<T*>(c)); };
        t.hooks = detail::HookMaskOf<T>();
        if constexpr (Describable<T>) {
            FieldList<T> f(t.fields);
            T::Describe(f);
        }
        Add(std::move(t));
        return true;
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    // Names are looked up as they stand in a document, with no key built.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    void Add(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> _types;
    std::unordered_map<std::string, ComponentType*, NameHash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, ComponentType*> _byType;
};

// Where a value is being read, for error messages, and the deferred
// resolution of object paths. The parts only point at texts that outlive the
// read (the document's name, its keys, the object being built); the message
// is put together only when a read fails.
class ReadContext {
public:
    // One level of list elements around the field being read ("field[2][0]").
    struct ListIndex {
        size_t at = 0;
        const ListIndex* outer = nullptr;
    };

    std::string_view document;
    // The object's path: `objectPath` when set, else worked out from `object`.
    std::string objectPath;
    const Object* object = nullptr;
    std::string_view component;
    std::string_view field;
    const ListIndex* index = nullptr;

    // Throws a DocumentError naming the document, object, component and field.
    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;
    // A copy that keeps the place as it reads now, for a read finished later.
    ReadContext Frozen() const;

    // Resolves `path` once the whole document is built and calls `assign` with
    // the object (nothing for an empty path). A path that names no object fails.
    void DeferObject(std::string path, std::function<void(Object*, const ReadContext&)> assign);
    TemplateRef GetTemplate(std::string_view name) const;
    World& GetWorld() const { return *world; }

    World* world = nullptr;
    DocumentBuilder* builder = nullptr;
    Object* self = nullptr;
    void* scope = nullptr;

private:
    std::string _where; // set on a frozen copy: the whole place, said as it was
};

// Reading one value of type M from a document.
template <class M, class Enable = void> struct FieldCodec;

template <> struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
};

template <class M> struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(const Json& j, M& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            out = j.get<M>();
        } else if (j.is_number_float() &&
                   j.get<double>() == static_cast<double>(static_cast<M>(j.get<double>()))) {
            out = static_cast<M>(j.get<double>());
        } else {
            ctx.Fail("expected an integer");
        }
    }
};

template <class M> struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void Read(const Json& j, M& out, ReadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        out = j.get<M>();
    }
};

template <> struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        out = j.get<std::string>();
    }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<long long>());
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                if (auto v = EnumParse<E>(j.get<std::string>())) {
                    out = *v;
                    return;
                }
                ctx.Fail("'" + j.get<std::string>() + "' is not a member of the enumeration");
            }
        }
        ctx.Fail("expected an enumeration member");
    }
};

void ReadVector(const Json& j, float* out, int n, ReadContext& ctx);

template <> struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& out, ReadContext& ctx) { ReadVector(j, &out.x, 2, ctx); }
};
template <> struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& out, ReadContext& ctx) { ReadVector(j, &out.x, 3, ctx); }
};
template <> struct FieldCodec<Vec4> {
    static void Read(const Json& j, Vec4& out, ReadContext& ctx) { ReadVector(j, &out.x, 4, ctx); }
};
// Euler angles in degrees [x, y, z].
template <> struct FieldCodec<Quat> { static void Read(const Json& j, Quat& out, ReadContext& ctx); };
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> { static void Read(const Json& j, Color& out, ReadContext& ctx); };
// Kept as written, for settings of free shape.
template <> struct FieldCodec<Json> {
    static void Read(const Json& j, Json& out, ReadContext&) { out = j; }
};

template <> struct FieldCodec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = TemplateRef();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a template name");
        out = ctx.GetTemplate(j.get_ref<const std::string&>());
    }
};

template <> struct FieldCodec<Ref<Object>> {
    static void Read(const Json& j, Ref<Object>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path");
        ctx.DeferObject(j.get<std::string>(), [&out](Object* o, const ReadContext&) { out = o; });
    }
};

template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path");
        ctx.DeferObject(j.get<std::string>(), [&out](Object* o, const ReadContext& c) {
            if (!o) {
                out = nullptr;
                return;
            }
            T* comp = o->GetComponent<T>();
            if (!comp) c.Fail("object '" + o->Path() + "' has no component of the field's type");
            out = comp;
        });
    }
};

template <class M> struct FieldCodec<std::vector<M>> {
    static void Read(const Json& j, std::vector<M>& out, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        out.clear();
        out.resize(j.size());
        const std::string_view base = ctx.field;
        const ReadContext::ListIndex* outer = ctx.index;
        ReadContext::ListIndex at{0, outer};
        for (size_t i = 0; i < j.size(); ++i) {
            at.at = i;
            ctx.field = base;
            ctx.index = &at;
            FieldCodec<M>::Read(j[i], out[i], ctx);
        }
        ctx.field = base;
        ctx.index = outer;
    }
};

template <class M> struct FieldCodec<std::optional<M>> {
    static void Read(const Json& j, std::optional<M>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        out.emplace();
        FieldCodec<M>::Read(j, *out, ctx);
    }
};

// Reads the fields of a record or component from a JSON object; a field the
// type does not declare fails.
void ReadFields(const std::vector<FieldBinding>& fields, void* target, const Json& j, ReadContext& ctx,
                const std::vector<std::string>& reserved = {});

// Plain records with a Describe of their own read as nested objects.
template <class R>
struct FieldCodec<R, std::enable_if_t<Describable<R> && !std::is_base_of_v<Component, R>>> {
    static void Read(const Json& j, R& out, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object with the record's fields");
        static const std::vector<FieldBinding> fields = [] {
            std::vector<FieldBinding> f;
            FieldList<R> list(f);
            R::Describe(list);
            return f;
        }();
        // The record's own fields are named alone, without the list place.
        const std::string_view base = ctx.field;
        const ReadContext::ListIndex* index = ctx.index;
        ctx.index = nullptr;
        ReadFields(fields, &out, j, ctx);
        ctx.field = base;
        ctx.index = index;
    }
};

template <class T>
template <class M, class C>
FieldList<T>& FieldList<T>::Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>,
                  "a field must belong to the class or a base");
    _out.push_back({name, [member](void* target, const Json& j, ReadContext& ctx) {
                        FieldCodec<M>::Read(j, static_cast<T*>(target)->*member, ctx);
                    }});
    return *this;
}

template <class T>
template <class M, class C>
FieldList<T>& FieldList<T>::Field(const char* name, M C::*member, bool (*valid)(const M&), const char* rule) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>,
                  "a field must belong to the class or a base");
    _out.push_back({name, [member, valid, rule](void* target, const Json& j, ReadContext& ctx) {
                        M& value = static_cast<T*>(target)->*member;
                        FieldCodec<M>::Read(j, value, ctx);
                        if (!valid(value)) ctx.Fail(rule);
                    }});
    return *this;
}

} // namespace engine

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(T)                                                                         \
    static const bool ENGINE_DETAIL_CONCAT(engine_registered_component_, __LINE__) =                         \
        ::engine::ComponentRegistry::Instance().Register<T>(#T)
