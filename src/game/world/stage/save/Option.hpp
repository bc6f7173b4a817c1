#pragma once
// The player's settings: sound, music, effects and vibration, all on by default.
#include <nlohmann/json.hpp>

namespace game {

struct Option {
    bool Sound = true;
    bool BGM = true;
    bool SFX = true;
    bool Haptic = true;

    nlohmann::ordered_json ToJson() const {
        return {{"Sound", Sound}, {"BGM", BGM}, {"SFX", SFX}, {"Haptic", Haptic}};
    }
    // Members missing or not true/false keep their default.
    static Option FromJson(const nlohmann::ordered_json& json) {
        Option o;
        auto read = [&json](const char* name, bool& out) {
            if (json.is_object())
                if (auto it = json.find(name); it != json.end() && it->is_boolean()) out = it->get<bool>();
        };
        read("Sound", o.Sound);
        read("BGM", o.BGM);
        read("SFX", o.SFX);
        read("Haptic", o.Haptic);
        return o;
    }
};

} // namespace game
