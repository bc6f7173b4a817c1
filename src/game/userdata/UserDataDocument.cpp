/*
 * Turns a container into save text and back, leaving the field work to SaveRecord and rejecting a
 * text that is no usable JSON object.
 */
#include "game/userdata/UserDataDocument.hpp"

#include "engine/storage/SavedText.hpp"
#include "game/userdata/SaveRecord.hpp"

namespace game {

using Json = nlohmann::ordered_json;

Json UserDataDocument::ToJson(const UserDataContainer& data) {
    return SaveRecord::WriteTree(data);
}

void UserDataDocument::Write(const UserDataContainer& data, std::string& out) {
    SaveRecord::Write(data, out);
}

std::string UserDataDocument::Write(const UserDataContainer& data) {
    return SaveRecord::Write(data);
}

std::unique_ptr<UserDataContainer> UserDataDocument::Read(const std::string& text, ReadReport* report) {
    if (auto bad = engine::CheckSavedText(text))
        throw UserDataFormatError("not a readable document: " + *bad);
    // Parsing runs with exceptions off, so a syntax error arrives as a discarded value and leaves
    // here as UserDataFormatError, the type TryRead catches.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw UserDataFormatError("not a JSON document: '" + engine::Excerpt(text) + "'");
    if (!doc.is_object()) throw UserDataFormatError("the document: expected an object");
    // Takes the repair notes when the caller passes no report.
    ReadReport local;
    auto data = std::make_unique<UserDataContainer>();
    SaveRecord::ReadRecord(doc, *data, "", report ? *report : local);
    return data;
}

} // namespace game
