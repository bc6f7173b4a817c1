#include "game/userdata/UserDataDocument.hpp"

#include <limits>

#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"
#include "game/specdata/SpecShop.hpp"
#include "game/specdata/SpecStage.hpp"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------- writing

// A float written as the shortest text that reads back as the same float.
Json Real(float value) {
    return Json(engine::ParseDouble(engine::FloatToString(value)).value_or(0.0));
}

void Base(Json& out, const UserDataBase& part) {
    out["LastDate"] = part.LastDate;
}

Json WriteCurrency(const UserCurrency& part) {
    Json list = Json::array();
    for (const Currency& c : part.Currencies)
        list.push_back(Json{{"Amount", c.Amount}, {"ID", c.ID}});
    Json out{{"Currencies", list}};
    Base(out, part);
    return out;
}

Json WriteBuilding(const UserBuilding& part) {
    Json list = Json::array();
    for (const BuildingData& b : part.Buildings)
        list.push_back(
            Json{{"IsOpen", b.IsOpen}, {"Level", b.Level}, {"PlacedAmount", b.PlacedAmount}, {"ID", b.ID}});
    Json out{{"Buildings", list}};
    Base(out, part);
    return out;
}

Json WriteUpgrade(const UserUpgrade& part) {
    Json list = Json::array();
    for (const Upgrade& u : part.Upgrades)
        list.push_back(
            Json{{"ID", u.ID}, {"IsOpen", u.IsOpen}, {"Level", u.Level}, {"IsAdDisable", u.IsAdDisable}});
    Json out{{"Upgrades", list}};
    Base(out, part);
    return out;
}

Json WriteGuide(const UserGuide& part) {
    Json out{{"GuideIndex", part.GuideIndex},
             {"GuideProgress", part.GuideProgress},
             {"IsCurrentGuideComplete", part.IsCurrentGuideComplete}};
    Base(out, part);
    return out;
}

Json WriteShop(const UserShop& part) {
    Json list = Json::array();
    for (const ShopItem& s : part.ShopItems)
        list.push_back(Json{{"ID", s.ID}, {"Count", s.Count}});
    Json out{{"ShopItems", list}};
    Base(out, part);
    return out;
}

Json WriteBuff(const UserBuff& part) {
    Json list = Json::array();
    for (const Buff& b : part.Buffs)
        list.push_back(Json{{"BuffType", static_cast<int>(b.BuffType)},
                            {"FinishTime", b.FinishTime},
                            {"Infinite", b.Infinite},
                            {"IsActive", b.IsActive}});
    Json out{{"Buffs", list}};
    Base(out, part);
    return out;
}

Json WriteStage(const UserStage& part) {
    Json list = Json::array();
    for (const StageData& s : part.Stages)
        list.push_back(Json{{"ID", s.ID}, {"IsOpen", s.IsOpen}, {"IsSelected", s.IsSelected}});
    Json out{{"Stages", list}, {"CurrentStageID", part.CurrentStageID}};
    Base(out, part);
    return out;
}

Json WriteLevel(const UserLevel& part) {
    Json out{{"Level", part.Level}, {"Exp", Real(part.Exp)}};
    Base(out, part);
    return out;
}

Json WriteTree(const UserTree& part) {
    Json out{{"TreeLevel", part.TreeLevel}};
    Base(out, part);
    return out;
}

// ---------------------------------------------------------------- reading

// Reads members of one JSON object, naming the member's path in errors.
class ObjectReader {
public:
    ObjectReader(const Json& object, std::string path) : _object(object), _path(std::move(path)) {
        if (!_object.is_object()) Fail(_path, "expected an object");
    }

    template <class T> void Integer(const char* name, T& out) const {
        const Json* v = Find(name);
        if (!v) return;
        const std::string where = Path(name);
        if (!v->is_number_integer()) Fail(where, "expected an integer");
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                Fail(where, "the number is out of range");
            out = static_cast<T>(u);
            return;
        }
        const auto i = v->get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            i > static_cast<int64_t>(std::numeric_limits<T>::max()))
            Fail(where, "the number is out of range");
        out = static_cast<T>(i);
    }

    void Bool(const char* name, bool& out) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_boolean()) Fail(Path(name), "expected true or false");
        out = v->get<bool>();
    }

    void Real(const char* name, float& out) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_number()) Fail(Path(name), "expected a number");
        out = static_cast<float>(v->get<double>());
    }

    void Text(const char* name, std::string& out) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_string()) Fail(Path(name), "expected a text");
        out = v->get<std::string>();
    }

    // Calls `read` with a reader of each object in the array member.
    template <class F> void Records(const char* name, F&& read) const {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) Fail(Path(name), "expected a list");
        for (size_t i = 0; i < v->size(); ++i)
            read(ObjectReader((*v)[i], Path(name) + "[" + std::to_string(i) + "]"));
    }

    // A reader of the object member, or nothing when it is missing.
    std::optional<ObjectReader> Object(const char* name) const {
        const Json* v = Find(name);
        if (!v) return std::nullopt;
        return ObjectReader(*v, Path(name));
    }

    void Base(UserDataBase& part) const { Text("LastDate", part.LastDate); }

private:
    const Json* Find(const char* name) const {
        auto it = _object.find(name);
        if (it == _object.end() || it->is_null()) return nullptr;
        return &*it;
    }
    std::string Path(const char* name) const { return _path.empty() ? name : _path + "." + name; }
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw UserDataFormatError((where.empty() ? std::string("the document") : where) + ": " + what);
    }

    const Json& _object;
    std::string _path;
};

void ReadCurrency(const ObjectReader& r, UserCurrency& part) {
    r.Records("Currencies", [&](const ObjectReader& rec) {
        Currency c;
        rec.Integer("Amount", c.Amount);
        rec.Integer("ID", c.ID);
        c.UpdateSpec();
        part.Currencies.push_back(c);
    });
    r.Base(part);
}

void ReadBuilding(const ObjectReader& r, UserBuilding& part) {
    r.Records("Buildings", [&](const ObjectReader& rec) {
        BuildingData b;
        rec.Bool("IsOpen", b.IsOpen);
        rec.Integer("Level", b.Level);
        rec.Integer("PlacedAmount", b.PlacedAmount);
        rec.Integer("ID", b.ID);
        b.UpdateSpec();
        part.Buildings.push_back(b);
    });
    r.Base(part);
}

void ReadUpgrade(const ObjectReader& r, UserUpgrade& part) {
    r.Records("Upgrades", [&](const ObjectReader& rec) {
        Upgrade u;
        rec.Integer("ID", u.ID);
        rec.Bool("IsOpen", u.IsOpen);
        rec.Integer("Level", u.Level);
        rec.Bool("IsAdDisable", u.IsAdDisable);
        u.UpdateSpec();
        part.Upgrades.push_back(u);
    });
    r.Base(part);
}

void ReadGuide(const ObjectReader& r, UserGuide& part) {
    r.Integer("GuideIndex", part.GuideIndex);
    r.Integer("GuideProgress", part.GuideProgress);
    r.Bool("IsCurrentGuideComplete", part.IsCurrentGuideComplete);
    r.Base(part);
}

void ReadShop(const ObjectReader& r, UserShop& part) {
    r.Records("ShopItems", [&](const ObjectReader& rec) {
        ShopItem s;
        rec.Integer("ID", s.ID);
        rec.Integer("Count", s.Count);
        s.Spec = SpecShop::Find(s.ID);
        part.ShopItems.push_back(s);
    });
    r.Base(part);
}

void ReadBuff(const ObjectReader& r, UserBuff& part) {
    r.Records("Buffs", [&](const ObjectReader& rec) {
        Buff b;
        int type = 0;
        rec.Integer("BuffType", type);
        b.BuffType = static_cast<BUFF_TYPE>(type);
        rec.Integer("FinishTime", b.FinishTime);
        rec.Integer("Infinite", b.Infinite);
        rec.Bool("IsActive", b.IsActive);
        part.Buffs.push_back(b);
    });
    r.Base(part);
}

void ReadStage(const ObjectReader& r, UserStage& part) {
    r.Records("Stages", [&](const ObjectReader& rec) {
        StageData s;
        rec.Integer("ID", s.ID);
        rec.Bool("IsOpen", s.IsOpen);
        rec.Bool("IsSelected", s.IsSelected);
        s.Spec = SpecStage::Find(s.ID);
        part.Stages.push_back(s);
    });
    r.Integer("CurrentStageID", part.CurrentStageID);
    r.Base(part);
}

void ReadLevel(const ObjectReader& r, UserLevel& part) {
    r.Integer("Level", part.Level);
    r.Real("Exp", part.Exp);
    r.Base(part);
}

void ReadTree(const ObjectReader& r, UserTree& part) {
    r.Integer("TreeLevel", part.TreeLevel);
    r.Base(part);
}

template <class Part>
void ReadPart(const ObjectReader& top, const char* name, Part& part,
              void (*read)(const ObjectReader&, Part&)) {
    if (auto r = top.Object(name)) read(*r, part);
}

} // namespace

Json UserDataDocument::ToJson(const UserDataContainer& data) {
    return Json{{"Currency", WriteCurrency(data.Currency)},
                {"Building", WriteBuilding(data.Building)},
                {"Upgrade", WriteUpgrade(data.Upgrade)},
                {"Guide", WriteGuide(data.Guide)},
                {"Shop", WriteShop(data.Shop)},
                {"Buff", WriteBuff(data.Buff)},
                {"Stage", WriteStage(data.Stage)},
                {"Level", WriteLevel(data.Level)},
                {"Tree", WriteTree(data.Tree)},
                {"LastSessionDate", data.LastSessionDate}};
}

std::unique_ptr<UserDataContainer> UserDataDocument::Read(const std::string& text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw UserDataFormatError(std::string("not a JSON document: ") + e.what());
    }
    const ObjectReader top(doc, "");
    auto data = std::make_unique<UserDataContainer>();
    ReadPart(top, "Currency", data->Currency, &ReadCurrency);
    ReadPart(top, "Building", data->Building, &ReadBuilding);
    ReadPart(top, "Upgrade", data->Upgrade, &ReadUpgrade);
    ReadPart(top, "Guide", data->Guide, &ReadGuide);
    ReadPart(top, "Shop", data->Shop, &ReadShop);
    ReadPart(top, "Buff", data->Buff, &ReadBuff);
    ReadPart(top, "Stage", data->Stage, &ReadStage);
    ReadPart(top, "Level", data->Level, &ReadLevel);
    ReadPart(top, "Tree", data->Tree, &ReadTree);
    top.Integer("LastSessionDate", data->LastSessionDate);
    return data;
}

} // namespace game
