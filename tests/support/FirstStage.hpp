#pragma once
// The buildings of the real data's first stage (Farm_10000) that the
// end-to-end tests open by id.
namespace testsupport::firststage {

inline constexpr int kTomatoFarm = 10002;
inline constexpr int kCounter = 10003;
inline constexpr int kCornFarm = 10004;
inline constexpr int kKetchupFactory = 10005;
inline constexpr int kTruckStop = 10009;
inline constexpr int kHouse1 = 10010;
inline constexpr int kHouse2 = 10011;

} // namespace testsupport::firststage
