#pragma once
// One reader and one writer for every saved record: the player data
// document (UserDataDocument) and the world's save slots (world/save/
// SlotRecords.hpp) both walk their records' field lists, so each stored name
// is spelled once and every record gets the same checks and repairs.
//
//   FactorySaveInfo info;
//   ReadReport report;
//   SaveRecord::Read(payload, info, "Factory_TOMATO_10000", report);
//   const std::string text = SaveRecord::Write(info);
//
// A field list (a static `Fields(F& f)` of the record) is made of these
// steps, each returning `f` so that they chain:
//   Field(name, member[, check])       a stored value under its name (a flag, a
//                                      number, an enumeration or a text)
//   List(name, member, key[, places])  a JSON array of records with field lists
//                                      of their own; `key` names a record, and a
//                                      second record with the same key is left
//                                      out; `places` gives the keys a new game's
//                                      records have, in order, or the keys its
//                                      records may have (SaveCheck::Places)
//   Part(name, member)                 a nested object with a field list of its own
//   Value(member[, check])             the whole payload is this one value
//   Values(member, check)              the whole payload is an array of values;
//                                      the check drops a value by giving nothing
//   Counts(member, known, check)       the whole payload is an object of counts by
//                                      kind name; `known(kind)` tells whether
//                                      the game's data has the kind
// The members are written in list order.
//
// Reading takes what can be read and repairs the rest, one line each in the
// ReadReport, naming the member's path, what was there and what is used
// ("Currency.Currencies[0].Amount: null; 0 is used"):
// - a member that is missing, null or of another JSON type takes its record's
//   default, put through its check (which may take it from the record's
//   other fields); a member spelled in another case is read;
// - a value the game could not have produced goes through its check to the
//   nearest sound value (see SaveFields.hpp);
// - a list or part of another JSON type, or a list element that is no
//   record, starts from its default or is left out;
// - an id that the game's data does not have is kept as it is and noted in
//   the report's `unknown` ("stage 20000", "item CAKE"), so that the caller
//   can keep the save whole until data that has it is back.
// Members the reader does not know are ignored.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/SavedText.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"
#include "game/userdata/SaveFields.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

using SaveJson = nlohmann::ordered_json;

namespace SaveRecord {

// ---------------------------------------------------------------- values as text

template <class T> std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<int64_t>(value));
    else if constexpr (std::is_same_v<T, float>)
        return engine::FloatToString(value);
    else if constexpr (std::is_floating_point_v<T>)
        return SaveJson(value).dump();
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else
        return "'" + engine::Excerpt(value) + "'";
}

// A short quotation of a stored JSON value for a report line.
inline std::string Quote(const SaveJson& value) {
    // Within the saved-text limits, so the dump is bounded as well.
    return "'" + engine::Excerpt(value.dump()) + "'";
}

inline std::string Join(const std::string& path, std::string_view name) {
    if (path.empty()) return std::string(name);
    return path + "." + std::string(name);
}

// ---------------------------------------------------------------- reading one value

// What the reader found for one member, for its report line.
struct Found {
    enum class Kind { Read, Missing, Null, WrongType };
    Kind kind = Kind::Read;
    // The stored value as written, when it did not fit the member's type.
    std::string outOfType;
    // What the value should have been ("an integer"), for a value of another type.
    const char* expected = "";
    std::string quoted;
    // The name it was found under, when it is spelled in another case.
    std::string spelled;
};

// One stored value of the member's type. A number past the type's range is
// held to it (noted in `found`); a value of another JSON type is not read.
template <class T> void ReadValue(const SaveJson& v, T& out, Found& found) {
    auto wrong = [&](const char* expected) {
        found.kind = Found::Kind::WrongType;
        found.expected = expected;
        found.quoted = Quote(v);
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return wrong("true or false");
        out = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return wrong("a text");
        out = v.get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return wrong("a number");
        const double d = v.get<double>();
        const double limit = std::numeric_limits<T>::max();
        out = static_cast<T>(std::clamp(d, -limit, limit));
        if (d > limit || d < -limit) found.outOfType = SaveJson(d).dump();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadValue(v, raw, found);
        if (found.kind == Found::Kind::Read) out = static_cast<T>(raw);
    } else {
        static_assert(std::is_integral_v<T>, "a stored value is a flag, a number, an enumeration or a text");
        if (!v.is_number_integer()) return wrong("an integer");
        using Limits = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            out = u > static_cast<uint64_t>(Limits::max()) ? Limits::max() : static_cast<T>(u);
            if (u > static_cast<uint64_t>(Limits::max())) found.outOfType = std::to_string(u);
            return;
        }
        const auto i = v.get<int64_t>();
        out = static_cast<T>(
            std::clamp<int64_t>(i, static_cast<int64_t>(Limits::min()), static_cast<int64_t>(Limits::max())));
        if (static_cast<int64_t>(out) != i) found.outOfType = std::to_string(i);
    }
}

// The line for a member whose stored value was not used as it was, or
// nothing when it was. `before` is the value read, `used` the value kept.
template <class T>
std::optional<std::string> RepairLine(const std::string& where, const Found& found, const T& before,
                                      const T& used) {
    std::string what;
    switch (found.kind) {
    case Found::Kind::Missing:
        what = "missing";
        break;
    case Found::Kind::Null:
        what = "null";
        break;
    case Found::Kind::WrongType:
        what = found.quoted + " is not " + found.expected;
        break;
    case Found::Kind::Read:
        if (!found.outOfType.empty())
            what = found.outOfType + " is out of range";
        else if (!(used == before))
            what = ValueText(before) + " is out of range";
        break;
    }
    if (!found.spelled.empty())
        what = "spelled '" + engine::Excerpt(found.spelled) + "'" + (what.empty() ? "" : ", " + what);
    if (what.empty()) return std::nullopt;
    return where + ": " + what + "; " + ValueText(used) + " is used";
}

// A check called with what it takes: (record, value) or (record, value, context).
template <class C, class R, class T>
auto RunCheck(const C& check, const R& record, const T& value, SaveCheck::Context& context) {
    if constexpr (std::is_invocable_v<const C&, const R&, T, SaveCheck::Context&>)
        return check(record, value, context);
    else
        return check(record, value);
}

// The member `name` of an object: under its own name, else under the same
// name in another case (`spelled` says how), else nothing (`null` tells a
// null value apart from a missing one).
inline const SaveJson* FindMember(const SaveJson& object, const char* name, std::string& spelled,
                                  bool& null) {
    null = false;
    auto it = object.find(name);
    if (it == object.end()) {
        const size_t n = std::strlen(name);
        for (auto m = object.begin(); m != object.end(); ++m) {
            const std::string& key = m.key();
            if (key.size() != n) continue;
            bool same = true;
            for (size_t i = 0; i < n && same; ++i)
                same = std::tolower(static_cast<unsigned char>(key[i])) ==
                       std::tolower(static_cast<unsigned char>(name[i]));
            if (same) {
                it = m;
                spelled = key;
                break;
            }
        }
    }
    if (it == object.end()) return nullptr;
    if (it->is_null()) {
        null = true;
        return nullptr;
    }
    return &*it;
}

// ---------------------------------------------------------------- the shape of a record

// Whether a record's field list makes the whole payload one value, an array
// of values or an object of counts (no member names of its own).
class ShapeProbe {
public:
    bool whole = false;
    template <class... A> ShapeProbe& Field(A&&...) { return *this; }
    template <class... A> ShapeProbe& List(A&&...) { return *this; }
    template <class... A> ShapeProbe& Part(A&&...) { return *this; }
    template <class... A> ShapeProbe& Value(A&&...) { return Whole(); }
    template <class... A> ShapeProbe& Values(A&&...) { return Whole(); }
    template <class... A> ShapeProbe& Counts(A&&...) { return Whole(); }

private:
    ShapeProbe& Whole() {
        whole = true;
        return *this;
    }
};

template <class T> bool IsWhole() {
    static const bool whole = [] {
        ShapeProbe probe;
        T::Fields(probe);
        return probe.whole;
    }();
    return whole;
}

// ---------------------------------------------------------------- the text writer

// Writes through a cursor over a string's own characters, overwriting what
// it held (the last text written, of about the same size) and growing it
// only when the new text is longer: a character costs a bounds check and a
// store, with no call and no clearing of the buffer first. Every value is
// spelled as the JSON library's compact dump spells it.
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

inline void PutText(TextSink& out, std::string_view text) {
    // Printable ASCII with nothing to escape is copied as it is; anything else
    // (escapes, multi-byte characters, bytes that are no UTF-8, which fail the
    // write as the library's dump does) goes through the library's own writer.
    for (const unsigned char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out.Put(SaveJson(std::string(text)).dump());
            return;
        }
    out.Put('"');
    out.Put(text);
    out.Put('"');
}

inline void PutDouble(TextSink& out, double value) {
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

// A kind's name in a Counts payload.
template <class K> std::string KindName(const K& kind) {
    if constexpr (std::is_enum_v<K>)
        return engine::EnumToString(kind);
    else
        return std::string(kind);
}

template <class T> void WriteText(const T& record, TextSink& out);

template <class R> class FieldTextWriter {
public:
    FieldTextWriter(const R& record, TextSink& out) : _record(record), _out(out) {}
    template <size_t N, class O, class M, class C = SaveCheck::None>
    FieldTextWriter& Field(const char (&name)[N], M O::*member, C = {}) {
        Name(name);
        PutValue(_out, _record.*member);
        return *this;
    }
    template <size_t N, class O, class T, class KO, class K, class... P>
    FieldTextWriter& List(const char (&name)[N], std::deque<T> O::*member, K KO::*, P...) {
        Name(name);
        _out.Put('[');
        bool first = true;
        for (const T& record : _record.*member) {
            if (!first) _out.Put(',');
            first = false;
            WriteText(record, _out);
        }
        _out.Put(']');
        return *this;
    }
    template <size_t N, class O, class P> FieldTextWriter& Part(const char (&name)[N], P O::*member) {
        Name(name);
        WriteText(_record.*member, _out);
        return *this;
    }
    template <class O, class M, class C = SaveCheck::None> FieldTextWriter& Value(M O::*member, C = {}) {
        PutValue(_out, _record.*member);
        return *this;
    }
    template <class O, class M, class C> FieldTextWriter& Values(std::vector<M> O::*member, C) {
        _out.Put('[');
        bool first = true;
        for (const M& value : _record.*member) {
            if (!first) _out.Put(',');
            first = false;
            PutValue(_out, value);
        }
        _out.Put(']');
        return *this;
    }
    template <class O, class K, class M, class Known, class C>
    FieldTextWriter& Counts(std::vector<std::pair<K, M>> O::*member, Known, C) {
        _out.Put('{');
        bool first = true;
        for (const auto& [kind, count] : _record.*member) {
            if (!first) _out.Put(',');
            first = false;
            PutText(_out, KindName(kind));
            _out.Put(':');
            PutValue(_out, count);
        }
        _out.Put('}');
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

template <class T> void WriteText(const T& record, TextSink& out) {
    FieldTextWriter<T> writer(record, out);
    if (IsWhole<T>()) {
        T::Fields(writer);
        return;
    }
    out.Put('{');
    T::Fields(writer);
    out.Put('}');
}

// The record as compact text into `out` (its buffer kept). Throws
// nlohmann::json::type_error for a text that is not UTF-8 (`out` is left empty).
template <class T> void Write(const T& record, std::string& out) {
    TextSink sink(out);
    try {
        WriteText(record, sink);
    } catch (...) {
        out.clear();
        throw;
    }
    sink.Finish();
}

template <class T> std::string Write(const T& record) {
    std::string out;
    Write(record, out);
    return out;
}

// ---------------------------------------------------------------- the tree writer

template <class T> SaveJson WriteTree(const T& record);

// A float written as the shortest text that reads back as the same float.
inline SaveJson TreeValue(float value) {
    return SaveJson(engine::ParseDouble(engine::FloatToString(value)).value_or(0.0));
}
template <class T> SaveJson TreeValue(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return SaveJson(static_cast<std::underlying_type_t<T>>(value));
    else
        return SaveJson(value);
}

template <class R> class FieldTreeWriter {
public:
    FieldTreeWriter(const R& record, SaveJson& out) : _record(record), _out(out) {}
    template <class O, class M, class C = SaveCheck::None>
    FieldTreeWriter& Field(const char* name, M O::*member, C = {}) {
        Append(name, TreeValue(_record.*member));
        return *this;
    }
    template <class O, class T, class KO, class K, class... P>
    FieldTreeWriter& List(const char* name, std::deque<T> O::*member, K KO::*, P...) {
        SaveJson list = SaveJson::array();
        auto& items = list.get_ref<SaveJson::array_t&>();
        items.reserve((_record.*member).size());
        for (const T& record : _record.*member)
            items.push_back(WriteTree(record));
        Append(name, std::move(list));
        return *this;
    }
    template <class O, class P> FieldTreeWriter& Part(const char* name, P O::*member) {
        Append(name, WriteTree(_record.*member));
        return *this;
    }
    template <class O, class M, class C = SaveCheck::None> FieldTreeWriter& Value(M O::*member, C = {}) {
        _out = TreeValue(_record.*member);
        return *this;
    }
    template <class O, class M, class C> FieldTreeWriter& Values(std::vector<M> O::*member, C) {
        _out = SaveJson::array();
        for (const M& value : _record.*member)
            _out.push_back(TreeValue(value));
        return *this;
    }
    template <class O, class K, class M, class Known, class C>
    FieldTreeWriter& Counts(std::vector<std::pair<K, M>> O::*member, Known, C) {
        _out = SaveJson::object();
        for (const auto& [kind, count] : _record.*member)
            _out[KindName(kind)] = TreeValue(count);
        return *this;
    }

private:
    // A record's field names are unique, so each is appended in order without
    // the object's search for an existing key (a save writes thousands).
    void Append(const char* name, SaveJson value) {
        if (!_out.is_object()) _out = SaveJson::object();
        static_cast<SaveJson::object_t::Container&>(_out.get_ref<SaveJson::object_t&>())
            .emplace_back(name, std::move(value));
    }

    const R& _record;
    SaveJson& _out;
};

template <class T> SaveJson WriteTree(const T& record) {
    SaveJson out = IsWhole<T>() ? SaveJson() : SaveJson::object();
    FieldTreeWriter<T> writer(record, out);
    T::Fields(writer);
    return out;
}

// ---------------------------------------------------------------- the reader

template <class T>
void ReadRecord(const SaveJson& json, T& record, const std::string& path, ReadReport& report,
                std::optional<int64_t> placeKey = std::nullopt);

// First pass over a record: the stored values, type-checked, with what was
// found for each member (for the second pass's report lines).
template <class R> class FieldReader {
public:
    FieldReader(const SaveJson& json, R& record, const std::string& path, ReadReport& report,
                std::vector<Found>& found)
        : _json(json), _record(record), _path(path), _report(report), _found(found) {}

    template <class O, class M, class C = SaveCheck::None>
    FieldReader& Field(const char* name, M O::*member, C = {}) {
        Found& found = _found.emplace_back();
        bool null = false;
        const SaveJson* v = FindMember(_json, name, found.spelled, null);
        if (v)
            ReadValue(*v, _record.*member, found);
        else
            found.kind = null ? Found::Kind::Null : Found::Kind::Missing;
        return *this;
    }

    // Records are appended to the list the constructor made; a record whose
    // key was read before is left out.
    template <class O, class T, class KO, class K, class... P>
    FieldReader& List(const char* name, std::deque<T> O::*member, K KO::*key, P... places) {
        const std::string where = Join(_path, name);
        const SaveJson* v = Member(name, where, "its records start anew");
        if (!v) return *this;
        if (!v->is_array()) {
            _report.repairs.push_back(where + ": " + Quote(*v) + " is not a list; its records start anew");
            return *this;
        }
        std::vector<int> placeKeys;
        bool byPlace = true;
        if constexpr (sizeof...(P) > 0) {
            placeKeys = (places.keys(), ...);
            byPlace = (places.byPlace, ...);
        }
        if (v->empty() && byPlace && !placeKeys.empty()) {
            _report.repairs.push_back(where + ": an empty list; its records start anew");
            return *this;
        }
        // The keys the stored records hold, so that a lost key is given back
        // only when no other record holds it.
        std::multiset<int64_t> held;
        for (const SaveJson& element : *v)
            if (element.is_object()) held.insert(StoredKey<T>(element, key));
        std::set<K> seen;
        auto& list = _record.*member;
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const SaveJson& element = (*v)[i];
            if (!element.is_object()) {
                _report.repairs.push_back(at + ": " + Quote(element) + " is not a record; it is left out");
                continue;
            }
            // The key a lost one takes: the one a new game's record at this
            // place has, or the only one of the list's keys that no other
            // record holds; either only when no other record holds it.
            std::optional<int64_t> placeKey;
            const int64_t own = placeKeys.empty() ? 0 : StoredKey<T>(element, key);
            auto free = [&](int64_t k) { return held.count(k) == (own == k ? 1u : 0u); };
            if (byPlace && i < placeKeys.size() && free(placeKeys[i])) placeKey = placeKeys[i];
            if (!byPlace) {
                int frees = 0;
                for (const int k : placeKeys)
                    if (free(k)) {
                        placeKey = k;
                        ++frees;
                    }
                if (frees != 1) placeKey.reset();
            }
            T record;
            ReadRecord(element, record, at, _report, placeKey);
            if (!seen.insert(record.*key).second) {
                _report.repairs.push_back(at + ": a second record of " + ValueText(record.*key) +
                                          " is left out");
                continue;
            }
            list.push_back(std::move(record));
        }
        return *this;
    }

    // A part that cannot be read starts from its default; the others load.
    template <class O, class P> FieldReader& Part(const char* name, P O::*member) {
        std::string spelled;
        bool null = false;
        const SaveJson* v = FindMember(_json, name, spelled, null);
        if (!v) {
            _report.resetParts.push_back(std::string(name) + (null ? " (null)" : " (missing)"));
            return *this;
        }
        if (!v->is_object()) {
            _report.resetParts.push_back(std::string(name) + " (" + Quote(*v) + " is not an object)");
            return *this;
        }
        if (!spelled.empty())
            _report.repairs.push_back(Join(_path, name) + ": spelled '" + engine::Excerpt(spelled) +
                                      "'; it is read");
        ReadRecord(*v, _record.*member, Join(_path, name), _report);
        return *this;
    }

    template <class O, class M, class C = SaveCheck::None> FieldReader& Value(M O::*member, C = {}) {
        Found& found = _found.emplace_back();
        if (_json.is_null())
            found.kind = Found::Kind::Null;
        else
            ReadValue(_json, _record.*member, found);
        return *this;
    }

    template <class O, class M, class C> FieldReader& Values(std::vector<M> O::*member, C check) {
        if (!_json.is_array()) {
            _report.repairs.push_back(_path + ": " + Quote(_json) + " is not a list; none is used");
            return *this;
        }
        auto& values = _record.*member;
        SaveCheck::Context context{_report, std::nullopt};
        for (size_t i = 0; i < _json.size(); ++i) {
            const std::string at = _path + "[" + std::to_string(i) + "]";
            Found found;
            M value{};
            ReadValue(_json[i], value, found);
            if (found.kind == Found::Kind::WrongType) {
                _report.repairs.push_back(at + ": " + found.quoted + " is not " + found.expected +
                                          "; it is left out");
                continue;
            }
            const std::optional<M> sound = RunCheck(check, _record, value, context);
            if (!sound || !found.outOfType.empty()) {
                _report.repairs.push_back(at + ": " +
                                          (found.outOfType.empty() ? ValueText(value) : found.outOfType) +
                                          " is out of range; it is left out");
                continue;
            }
            values.push_back(*sound);
        }
        return *this;
    }

    template <class O, class K, class M, class Known, class C>
    FieldReader& Counts(std::vector<std::pair<K, M>> O::*member, Known known, C check) {
        if (!_json.is_object()) {
            _report.repairs.push_back(_path + ": " + Quote(_json) +
                                      " is not an object of counts; none is used");
            return *this;
        }
        auto& counts = _record.*member;
        SaveCheck::Context context{_report, std::nullopt};
        for (const auto& [name, stored] : _json.items()) {
            const std::string at = Join(_path, engine::Excerpt(name));
            std::optional<K> kind;
            if constexpr (std::is_enum_v<K>)
                kind = engine::EnumParse<K>(name);
            else
                kind = K(name);
            if (!kind || !known(*kind)) {
                _report.Unknown("item " + engine::Excerpt(name));
                _report.repairs.push_back(at + ": a kind this game's data does not have; it is left out");
                continue;
            }
            Found found;
            M count{};
            if (stored.is_null())
                found.kind = Found::Kind::Null;
            else
                ReadValue(stored, count, found);
            const M sound = RunCheck(check, _record, count, context);
            if (auto line = RepairLine(at, found, count, sound)) _report.repairs.push_back(*line);
            auto same =
                std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == *kind; });
            if (same != counts.end())
                same->second = sound;
            else
                counts.emplace_back(*kind, sound);
        }
        return *this;
    }

private:
    // A list's member, or nothing (reported) when it is missing or null.
    const SaveJson* Member(const char* name, const std::string& where, const char* instead) {
        std::string spelled;
        bool null = false;
        const SaveJson* v = FindMember(_json, name, spelled, null);
        if (!v) {
            _report.repairs.push_back(where + ": " + (null ? "null" : "missing") + "; " + instead);
            return nullptr;
        }
        if (!spelled.empty())
            _report.repairs.push_back(where + ": spelled '" + engine::Excerpt(spelled) + "'; it is read");
        return v;
    }

    // The key a stored record holds, as read alone, with no report.
    template <class T, class K, class KO> static int64_t StoredKey(const SaveJson& element, K KO::*key) {
        T probe;
        ReadReport quiet;
        std::vector<Found> ignored;
        FieldReader<T> reader(element, probe, "", quiet, ignored);
        T::Fields(reader);
        return static_cast<int64_t>(probe.*key);
    }

    const SaveJson& _json;
    R& _record;
    const std::string& _path;
    ReadReport& _report;
    std::vector<Found>& _found;
};

// Second pass, once the whole record is read: every value through its check,
// with one line for each value not used as it was stored.
template <class R> class FieldChecker {
public:
    FieldChecker(R& record, const std::string& path, const std::vector<Found>& found,
                 SaveCheck::Context& context)
        : _record(record), _path(path), _found(found), _context(context) {}

    template <class O, class M, class C = SaveCheck::None>
    FieldChecker& Field(const char* name, M O::*member, C check = {}) {
        Check(Join(_path, name), _record.*member, check);
        return *this;
    }
    template <class O, class M, class C = SaveCheck::None> FieldChecker& Value(M O::*member, C check = {}) {
        Check(_path, _record.*member, check);
        return *this;
    }
    // Lists, parts, values and counts are checked as they are read.
    template <class... A> FieldChecker& List(A&&...) { return *this; }
    template <class... A> FieldChecker& Part(A&&...) { return *this; }
    template <class... A> FieldChecker& Values(A&&...) { return *this; }
    template <class... A> FieldChecker& Counts(A&&...) { return *this; }

private:
    template <class M, class C> void Check(const std::string& where, M& value, const C& check) {
        const Found& found = _found[_next++];
        M sound = value;
        _context.lost = found.kind != Found::Kind::Read;
        if constexpr (!std::is_same_v<C, SaveCheck::None>)
            sound = RunCheck(check, static_cast<const R&>(_record), value, _context);
        if (auto line = RepairLine(where, found, value, sound)) _context.report.repairs.push_back(*line);
        value = sound;
    }

    R& _record;
    const std::string& _path;
    const std::vector<Found>& _found;
    SaveCheck::Context& _context;
    size_t _next = 0;
};

template <class T>
void ReadRecord(const SaveJson& json, T& record, const std::string& path, ReadReport& report,
                std::optional<int64_t> placeKey) {
    std::vector<Found> found;
    FieldReader<T> reader(json, record, path, report, found);
    T::Fields(reader);
    SaveCheck::Context context{report, placeKey};
    FieldChecker<T> checker(record, path, found, context);
    T::Fields(checker);
    // Table rows are looked up again once the record's ids are sound.
    if constexpr (requires { record.AfterRead(); })
        record.AfterRead();
    else if constexpr (std::is_base_of_v<SaveBase, T>)
        record.UpdateSpec();
}

// Logs what a read repaired, each line starting with `tag` ("[SaveManager]"):
// one error per part that starts from its default, one warning per repaired
// value (the first 40), and a closing line saying that the `whole` ("saved
// game", "save slot") plays on and how it was `kept`.
void LogReport(const ReadReport& report, std::string_view tag, std::string_view whole, std::string_view kept);

// Reads a payload into `record` (a fresh one), repairs noted in `report`
// with `path` (the slot's key) before each member's path. False, with one
// line in the report's resetParts, when the text is past the saved-text
// limits or is no JSON, or when a record of members is stored as another
// JSON type; the record then keeps its defaults.
template <class T>
bool Read(const std::string& text, T& record, const std::string& path, ReadReport& report) {
    std::string error;
    auto json = engine::ParseSavedJson<SaveJson>(text, error);
    if (!json) {
        report.resetParts.push_back(path + " (" + error + ")");
        return false;
    }
    if (!IsWhole<T>() && !json->is_object()) {
        report.resetParts.push_back(path + " (" + Quote(*json) + " is not an object)");
        return false;
    }
    ReadRecord(*json, record, path, report);
    return true;
}

} // namespace SaveRecord

} // namespace game
