#pragma once
// A draw-and-reward handler kept for a feature the game does not have: no
// class derives from it and nothing calls it.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct GachaResultData {
    std::string Type;
    int32_t Index = 0;
    int32_t Amount = 0;
    std::string Context;
};

class GachaHandler {
public:
    virtual ~GachaHandler() = default;
    virtual std::vector<GachaResultData> Gacha(int count) = 0;
    virtual std::vector<GachaResultData> ProgressGacha(int gachaCount) = 0;
    virtual GachaResultData GetResult() = 0;
    virtual void GachaResultAction(const std::vector<GachaResultData>& results) = 0;
};

} // namespace game
