#pragma once
// The buildings of the real data's first stage (Farm_10000) that the
// end-to-end tests open by id, and how many it has.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport::firststage {

// The building rows of the first stage (SpecStage's first row) in the real
// data, as a run's summary counts them ("open=K/T").
inline int BuildingCount() {
    std::ifstream in(FARMSTAND_DATA_DIR "/SpecData.json");
    const nlohmann::json sheets = nlohmann::json::parse(in)["jsonObject"];
    const nlohmann::json& first = sheets["SpecStage"]["id:int"][0];
    int count = 0;
    for (const nlohmann::json& stage : sheets["SpecBuilding"]["stage:int"])
        count += stage == first;
    return count;
}

inline constexpr int kTomatoFarm = 10002;
inline constexpr int kCounter = 10003;
inline constexpr int kCornFarm = 10004;
inline constexpr int kKetchupFactory = 10005;
inline constexpr int kTruckStop = 10009;
inline constexpr int kHouse1 = 10010;
inline constexpr int kHouse2 = 10011;

} // namespace testsupport::firststage
