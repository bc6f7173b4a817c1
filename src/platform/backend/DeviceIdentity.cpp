/*
 * Looks for the id in memory, then in the save store, and only then draws a new one and stores it.
 */
#include "platform/backend/DeviceIdentity.hpp"

#include <cstdio>
#include <random>

#include "engine/storage/SaveStore.hpp"

namespace platform {

DeviceIdentity::DeviceIdentity(engine::SaveStore& store, std::function<uint64_t()> random)
    : _store(store), _random(std::move(random)) {
    if (!_random) {
        _random = [] {
            std::random_device rd;
            // random_device yields 32 bits a call, so two calls fill the 64.
            return (static_cast<uint64_t>(rd()) << 32) ^ rd();
        };
    }
}

const std::string& DeviceIdentity::UniqueIdentifier() {
    if (!_id.empty()) return _id;
    if (auto stored = _store.GetText(kKey, kFile); stored && !stored->empty()) {
        _id = *stored;
        return _id;
    }
    // Two padded halves of 16 digits and the closing zero fill the 33 bytes; a low half of 255
    // ends the id in 00FF.
    const uint64_t high = _random();
    const uint64_t low = _random();
    char text[33];
    std::snprintf(text, sizeof text, "%016llX%016llX", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    _id = text;
    _store.SetText(kKey, _id, kFile);
    return _id;
}

} // namespace platform
