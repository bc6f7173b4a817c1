#include "game/userdata/UserDataDocument.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <type_traits>

#include "engine/storage/SavedText.hpp"
#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

std::string Join(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw UserDataFormatError((where.empty() ? std::string("the document") : where) + ": " + what);
}

template <class T> std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<int64_t>(value));
    else if constexpr (std::is_same_v<T, float>)
        return engine::FloatToString(value);
    else if constexpr (std::is_floating_point_v<T>)
        return Json(value).dump();
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else
        return "'" + engine::Excerpt(value) + "'";
}

void Repaired(ReadReport& report, const std::string& where, const std::string& bad, const std::string& used) {
    report.repairs.push_back(where + ": " + bad + " is out of range; " + used + " is used");
}

// ---------------------------------------------------------------- values

// A float written as the shortest text that reads back as the same float.
Json ToJson(float value) {
    return Json(engine::ParseDouble(engine::FloatToString(value)).value_or(0.0));
}
template <class T> Json ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return Json(static_cast<std::underlying_type_t<T>>(value));
    else
        return Json(value);
}

// One stored value of the member's type. A number past the type's range is
// held to it (and reported); a value of another JSON type fails.
template <class T> void ReadValue(const Json& v, T& out, const std::string& where, ReadReport& report) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) Fail(where, "expected true or false");
        out = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) Fail(where, "expected a text");
        out = v.get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) Fail(where, "expected a number");
        const double d = v.get<double>();
        const double limit = std::numeric_limits<T>::max();
        out = static_cast<T>(std::clamp(d, -limit, limit));
        if (d > limit || d < -limit) Repaired(report, where, Json(d).dump(), ValueText(out));
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadValue(v, raw, where, report);
        out = static_cast<T>(raw);
    } else {
        static_assert(std::is_integral_v<T>, "a stored value is a flag, a number, an enumeration or a text");
        if (!v.is_number_integer()) Fail(where, "expected an integer");
        using Limits = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            out = u > static_cast<uint64_t>(Limits::max()) ? Limits::max() : static_cast<T>(u);
            if (u > static_cast<uint64_t>(Limits::max()))
                Repaired(report, where, std::to_string(u), ValueText(out));
            return;
        }
        const auto i = v.get<int64_t>();
        out = static_cast<T>(
            std::clamp<int64_t>(i, static_cast<int64_t>(Limits::min()), static_cast<int64_t>(Limits::max())));
        if (static_cast<int64_t>(out) != i) Repaired(report, where, std::to_string(i), ValueText(out));
    }
}

// ---------------------------------------------------------------- the field-list walkers

template <class T> Json WriteRecord(const T& record);

template <class R> class FieldWriter {
public:
    FieldWriter(const R& record, Json& out) : _record(record), _out(out.get_ref<Json::object_t&>()) {}
    template <class O, class M, class C = SaveCheck::None>
    FieldWriter& Field(const char* name, M O::*member, C = {}) {
        Append(name, ToJson(_record.*member));
        return *this;
    }
    template <class O, class T, class KO, class K>
    FieldWriter& List(const char* name, std::deque<T> O::*member, K KO::*) {
        Json list = Json::array();
        auto& items = list.get_ref<Json::array_t&>();
        items.reserve((_record.*member).size());
        for (const T& record : _record.*member)
            items.push_back(WriteRecord(record));
        Append(name, std::move(list));
        return *this;
    }
    template <class O, class P> FieldWriter& Part(const char* name, P O::*member) {
        Append(name, WriteRecord(_record.*member));
        return *this;
    }

private:
    // A record's field names are unique, so each is appended in order without
    // the object's search for an existing key (a save writes thousands).
    void Append(const char* name, Json value) {
        static_cast<Json::object_t::Container&>(_out).emplace_back(name, std::move(value));
    }

    const R& _record;
    Json::object_t& _out;
};

template <class T> Json WriteRecord(const T& record) {
    Json out = Json::object();
    FieldWriter<T> writer(record, out);
    T::Fields(writer);
    return out;
}

// ---------------------------------------------------------------- the text writer

// The document as text, written straight into one string with no tree
// between: every value is spelled as the tree's compact dump spells it, so
// both give the same bytes.

// Writes through a cursor over a string's own characters, overwriting what
// it held (the last document written, of about the same size) and growing it
// only when the new text is longer: a character costs a bounds check and a
// store, with no call and no clearing of the buffer first.
class TextSink {
public:
    explicit TextSink(std::string& out) : _out(out), _at(out.data()), _end(out.data() + out.size()) {}
    void Put(char c) {
        if (_at == _end) Grow(1);
        *_at++ = c;
    }
    void Put(const char* text, size_t size) {
        if (static_cast<size_t>(_end - _at) < size) Grow(size);
        std::memcpy(_at, text, size);
        _at += size;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    // A literal or a field name: its size is known where it is written.
    template <size_t N> void PutLiteral(const char (&text)[N]) { Put(text, N - 1); }
    // Cuts the string to what was written.
    void Finish() { _out.resize(static_cast<size_t>(_at - _out.data())); }

private:
    [[gnu::noinline]] void Grow(size_t size) {
        const size_t used = static_cast<size_t>(_at - _out.data());
        _out.resize(std::max({_out.size() * 2, used + size, size_t{4096}}));
        _at = _out.data() + used;
        _end = _out.data() + _out.size();
    }

    std::string& _out;
    char* _at;
    char* _end;
};

void PutText(TextSink& out, const std::string& text) {
    // Printable ASCII with nothing to escape is copied as it is; anything else
    // (escapes, multi-byte characters, bytes that are no UTF-8, which fail the
    // save as the tree's dump does) goes through the library's own writer.
    for (const unsigned char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out.Put(Json(text).dump());
            return;
        }
    out.Put('"');
    out.Put(text);
    out.Put('"');
}

void PutDouble(TextSink& out, double value) {
    if (!std::isfinite(value)) {
        out.PutLiteral("null");
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.Put(buffer, static_cast<size_t>(end - buffer));
}

template <class T> void PutValue(TextSink& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value)
            out.PutLiteral("true");
        else
            out.PutLiteral("false");
    } else if constexpr (std::is_same_v<T, std::string>) {
        PutText(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        // As the tree holds it: the shortest text that reads back as the float.
        PutDouble(out, engine::ParseDouble(engine::FloatToString(value)).value_or(0.0));
    } else if constexpr (std::is_floating_point_v<T>) {
        PutDouble(out, static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        PutValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else {
        static_assert(std::is_integral_v<T>, "a stored value is a flag, a number, an enumeration or a text");
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.Put(buffer, static_cast<size_t>(result.ptr - buffer));
    }
}

template <class T> void WriteRecordText(const T& record, TextSink& out);

template <class R> class FieldTextWriter {
public:
    FieldTextWriter(const R& record, TextSink& out) : _record(record), _out(out) {}
    template <size_t N, class O, class M, class C = SaveCheck::None>
    FieldTextWriter& Field(const char (&name)[N], M O::*member, C = {}) {
        Name(name);
        PutValue(_out, _record.*member);
        return *this;
    }
    template <size_t N, class O, class T, class KO, class K>
    FieldTextWriter& List(const char (&name)[N], std::deque<T> O::*member, K KO::*) {
        Name(name);
        _out.Put('[');
        bool first = true;
        for (const T& record : _record.*member) {
            if (!first) _out.Put(',');
            first = false;
            WriteRecordText(record, _out);
        }
        _out.Put(']');
        return *this;
    }
    template <size_t N, class O, class P> FieldTextWriter& Part(const char (&name)[N], P O::*member) {
        Name(name);
        WriteRecordText(_record.*member, _out);
        return *this;
    }

private:
    // Field names are plain identifiers, spelled in the field lists.
    template <size_t N> void Name(const char (&name)[N]) {
        if (!_first) _out.Put(',');
        _first = false;
        _out.Put('"');
        _out.PutLiteral(name);
        _out.PutLiteral("\":");
    }

    const R& _record;
    TextSink& _out;
    bool _first = true;
};

template <class T> void WriteRecordText(const T& record, TextSink& out) {
    out.Put('{');
    FieldTextWriter<T> writer(record, out);
    T::Fields(writer);
    out.Put('}');
}

// Puts the listed members of a record back to those of a fresh one.
template <class R> class FieldReset {
public:
    FieldReset(R& record, const R& fresh) : _record(record), _fresh(fresh) {}
    template <class O, class M, class C = SaveCheck::None>
    FieldReset& Field(const char*, M O::*member, C = {}) {
        _record.*member = _fresh.*member;
        return *this;
    }
    template <class O, class T, class KO, class K>
    FieldReset& List(const char*, std::deque<T> O::*member, K KO::*) {
        _record.*member = _fresh.*member;
        return *this;
    }
    template <class O, class P> FieldReset& Part(const char*, P O::*) { return *this; }

private:
    R& _record;
    const R& _fresh;
};

template <class T> void ReadRecord(const Json& json, T& record, const std::string& path, ReadReport& report);

// First pass over a record: the stored values, type-checked.
template <class R> class FieldReader {
public:
    FieldReader(const Json& object, R& record, const std::string& path, ReadReport& report)
        : _object(object), _record(record), _path(path), _report(report) {}

    template <class O, class M, class C = SaveCheck::None>
    FieldReader& Field(const char* name, M O::*member, C = {}) {
        if (const Json* v = Find(name)) ReadValue(*v, _record.*member, Join(_path, name), _report);
        return *this;
    }

    // Records are appended to the list the constructor made; a record whose
    // key was read before is left out.
    template <class O, class T, class KO, class K>
    FieldReader& List(const char* name, std::deque<T> O::*member, K KO::*key) {
        const Json* v = Find(name);
        if (!v) return *this;
        const std::string where = Join(_path, name);
        if (!v->is_array()) Fail(where, "expected a list");
        std::set<K> seen;
        auto& list = _record.*member;
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            T record;
            ReadRecord((*v)[i], record, at, _report);
            if (!seen.insert(record.*key).second) {
                _report.repairs.push_back(at + ": a second record of " + ValueText(record.*key) +
                                          " is left out");
                continue;
            }
            list.push_back(std::move(record));
        }
        return *this;
    }

    // A part that cannot be read falls back to its default; the others load.
    template <class O, class P> FieldReader& Part(const char* name, P O::*member) {
        const Json* v = Find(name);
        if (!v) return *this;
        P& part = _record.*member;
        const size_t repairs = _report.repairs.size();
        try {
            ReadRecord(*v, part, Join(_path, name), _report);
        } catch (const UserDataFormatError& e) {
            const P fresh;
            FieldReset<P> reset(part, fresh);
            P::Fields(reset);
            _report.repairs.resize(repairs);
            _report.resetParts.push_back(std::string(name) + " (" + e.what() + ")");
        }
        return *this;
    }

private:
    const Json* Find(const char* name) const {
        auto it = _object.find(name);
        if (it == _object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    const Json& _object;
    R& _record;
    const std::string& _path;
    ReadReport& _report;
};

// Second pass, once the whole record is read: every value through its check.
template <class R> class FieldChecker {
public:
    FieldChecker(R& record, const std::string& path, ReadReport& report)
        : _record(record), _path(path), _report(report) {}

    template <class O, class M, class C = SaveCheck::None>
    FieldChecker& Field(const char* name, M O::*member, C check = {}) {
        if constexpr (!std::is_same_v<C, SaveCheck::None>) {
            M& value = _record.*member;
            const M sound = check(static_cast<const R&>(_record), value);
            if (sound != value) {
                Repaired(_report, Join(_path, name), ValueText(value), ValueText(sound));
                value = sound;
            }
        }
        return *this;
    }
    // Records and parts are checked as they are read.
    template <class O, class T, class KO, class K>
    FieldChecker& List(const char*, std::deque<T> O::*, K KO::*) {
        return *this;
    }
    template <class O, class P> FieldChecker& Part(const char*, P O::*) { return *this; }

private:
    R& _record;
    const std::string& _path;
    ReadReport& _report;
};

template <class T> void ReadRecord(const Json& json, T& record, const std::string& path, ReadReport& report) {
    if (!json.is_object()) Fail(path, "expected an object");
    FieldReader<T> reader(json, record, path, report);
    T::Fields(reader);
    FieldChecker<T> checker(record, path, report);
    T::Fields(checker);
    // Table rows are looked up again once the record's ids are sound.
    if constexpr (requires { record.AfterRead(); })
        record.AfterRead();
    else if constexpr (std::is_base_of_v<SaveBase, T>)
        record.UpdateSpec();
}

} // namespace

Json UserDataDocument::ToJson(const UserDataContainer& data) {
    return WriteRecord(data);
}

void UserDataDocument::Write(const UserDataContainer& data, std::string& out) {
    TextSink sink(out);
    try {
        WriteRecordText(data, sink);
    } catch (...) {
        out.clear();
        throw;
    }
    sink.Finish();
}

std::string UserDataDocument::Write(const UserDataContainer& data) {
    std::string out;
    Write(data, out);
    return out;
}

std::unique_ptr<UserDataContainer> UserDataDocument::Read(const std::string& text, ReadReport* report) {
    if (auto bad = engine::CheckSavedText(text))
        throw UserDataFormatError("not a readable document: " + *bad);
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw UserDataFormatError("not a JSON document: '" + engine::Excerpt(text) + "'");
    ReadReport local;
    auto data = std::make_unique<UserDataContainer>();
    ReadRecord(doc, *data, "", report ? *report : local);
    return data;
}

} // namespace game
