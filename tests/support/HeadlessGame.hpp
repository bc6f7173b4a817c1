#pragma once
// A whole game, headless, on the real data/ and a fresh save directory.
// End-to-end tests read like a play session:
//
//   HeadlessGame game;
//   game.Boot();
//   ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
//   ASSERT_TRUE(game.RunUntil(600, [&] { return somethingHappened(); }));
#include <functional>
#include <memory>
#include <string>

#include "app/GameHost.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "support/Frames.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

class HeadlessGame {
public:
    static constexpr float kFrame = testsupport::kFrame;

    // A new game in a fresh save directory (or an existing one, to reload a save).
    explicit HeadlessGame(uint32_t seed = 12345, std::string saveDir = {});
    ~HeadlessGame();

    void Boot();
    void Step(int frames = 1);
    // Steps until the predicate holds (tested after each frame); false when
    // maxFrames ran out first.
    bool RunUntil(int maxFrames, const std::function<bool()>& predicate);
    bool RunUntilScene(const std::string& scene, int maxFrames = 60 * 30);
    // Boots, and waits until the first stage is up with its farmer bound.
    bool BootToFirstStage();
    // Boots, and waits until the player data has loaded.
    bool BootUntilLoaded();
    // Opens a building as its paid pad would and waits until it is open and
    // its build sequence has given the joystick back.
    bool OpenBuilding(int buildingId, int maxFrames = 60 * 20);
    // Simulates the application losing focus and getting it back.
    void LoseFocus();
    void RegainFocus();

    engine::World& World() { return _host->World(); }
    app::GameHost& Host() { return *_host; }
    const std::string& SaveDir() const { return _saveDir; }

private:
    std::unique_ptr<TempDir> _ownDir;
    std::string _saveDir;
    std::unique_ptr<app::GameHost> _host;
};

// The saved money of the game that runs.
int PlayerMoney();
// Saves the game that runs and waits for the writer: true when the save is on the disk.
bool SaveAndWait();
// Puts `count` pooled goods of the kind on the farmer's back.
void GiveGoods(game::ITEM_TYPE type, int count);

} // namespace testsupport
