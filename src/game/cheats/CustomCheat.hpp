#pragma once
// The developer commands, offered to the debug console under their
// categories and display names (Register). Nothing in the game calls them.
//
//   game::CustomCheat::Register(world);
//   platform::DebugConsole::Of(world).Run("BuildALL");
namespace engine {
class World;
}

namespace game {

class CustomCheat {
public:
    // Adds every command to the world's debug console (again: nothing changes).
    static void Register(engine::World& world);

    static void AddTimeScale();
    static void RemoveTimeScale();
    static void Restart();
    // Puts back the latest saved game kept aside for ids the data did not
    // have, once the data has them again, and starts the game on it.
    static void RestoreRecovered();
    static void RemoveAD();
    static void PlayRewarded();
    static void PlayInterstitial();
    static void PlayBanner();
    static void ClearGuide();
    static void StartCurrentStageGuide();
    static void BuildALL();
    static void AddMoveBuff();
    static void AddMoveBuffInfi();
    static void AddPower();
    static void AddPowerInfi();
    static void AddADRemove();
    static void SwitchScene();
    static void SwitchSceneFarm();
    static void SwitchSceneFarm2();
    static void SwitchSceneFarm3();
    static void SaveCarryModule();
    static void Save();
    static void OpenJeepReceipt();
    static void AddExp();
    static void LevelUp();

private:
    static void TravelTo(int stageId);
    static void RunBootAgain(bool clearSavedGame);
};

} // namespace game
