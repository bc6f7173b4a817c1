/*
 * Binds the interfaces that lower layers call to the managers, popups and saved options that do
 * the work. The classes in the unnamed namespace are thin adapters: a call looks up its target at
 * that moment and forwards to it, so an adapter can be installed before its target exists. Where
 * the looked-up pointer is tested and found null, the call does nothing, returns an empty value,
 * or falls back to the interface's own base version. InstallGame puts one adapter into the world's
 * slot for each interface and then registers the debug commands.
 */
#include "game/GameSetup.hpp"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "game/cheats/CustomCheat.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/IInterstitialNotice.hpp"
#include "game/services/PFManager.hpp"
#include "game/services/PFPlayStream.hpp"
#include "game/services/ShopManager.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/system/IBootSteps.hpp"
#include "game/system/IIconCatalogue.hpp"
#include "game/system/IOptionSwitches.hpp"
#include "game/system/Upward.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/ui/bubble/UIGame_CarryingFull.hpp"
#include "game/ui/bubble/UIPoolManager.hpp"
#include "game/ui/levelup/UIPopup_Interstitial.hpp"
#include "game/ui/levelup/UIPopup_LevelUp.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/receipt/UIPopup_Receipt.hpp"
#include "game/ui/stage/UIPopup_Stage.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/ILevelUpPopup.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/IWorkerUpgrades.hpp"
#include "game/userdata/IWorldSaveSlots.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/play/adpickup/ADItemManager.hpp"
#include "game/world/play/buildsequence/ILetterbox.hpp"
#include "game/world/play/buildsequence/TutorialManager.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/sites/building/IWorkers.hpp"
#include "game/world/sites/truck/TradeReceipt.hpp"
#include "game/world/sites/worker/WorkerBehaviour.hpp"
#include "game/world/sites/worker/WorkerManager.hpp"
#include "game/world/stage/currency/CurrencyData.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IAdPickups.hpp"
#include "game/world/stage/save/OptionManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"

namespace game {
namespace {

// The steps that take time are split in two: StartLogin and LoadUserData return nothing, and the
// caller reads IsLoginDone and IsUserDataLoaded to learn when it may go on. Those queries only
// read a flag, so they can be asked repeatedly.
class GameBootSteps final : public IBootSteps {
public:
    explicit GameBootSteps(engine::World& world) : _world(world) {}
    // Every table, then the check that the stage has what it cannot play without.
    void LoadTables() override {
        // The load has to come first, because the check judges what the load has put into the
        // tables.
        SpecDataManager::Instance()->LoadSpecData();
        SpecDataManager::CheckRequiredTables();
    }
    // The guest login with the device's identifier, tried again with a
    // growing pause until it succeeds.
    void StartLogin() override { PFManager::Of(_world).Initialize(); }
    // Reads the flag of the same per-world PFManager that StartLogin set going, so both must be
    // asked through the same world.
    bool IsLoginDone() override { return PFManager::Of(_world).IsInitialize; }
    void LoadUserData() override { UserDataManager::Instance()->LoadUserData(); }
    bool IsUserDataLoaded() override { return UserDataManager::Instance()->IsLoaded; }
    void InitializeShop() override {
        // With no shop manager the step is skipped and the caller is not told; the ad step below
        // behaves the same way.
        if (ShopManager* shop = SystemManager::Shop()) shop->Initialize();
    }
    void InitializeAds() override {
        if (AdManager* ads = SystemManager::AD()) ads->Initialize();
    }
    // Covers the stage side through GameManager; the player data has a separate step,
    // ClearUserData, which the caller has to run as well for a full reset.
    void ClearGame() override { GameManager::Clear(); }
    void ClearUserData() override { UserDataManager::Instance()->ClearUserData(); }

private:
    // Not owned, so the steps must not outlive the world. Only the login steps use it; the others
    // go through static accessors.
    engine::World& _world;
};

// Asks the option manager on each call and keeps no copy, so a switch changed in the options is
// seen at the next query.
class SavedOptionSwitches final : public IOptionSwitches {
public:
    bool IsBgmOn() override { return OptionManager::Instance()->GetOption().BGM; }
    bool IsSfxOn() override { return OptionManager::Instance()->GetOption().SFX; }
    bool IsHapticOn() override { return OptionManager::Instance()->GetOption().Haptic; }
};

class GameIconCatalogue final : public IIconCatalogue {
public:
    // The interface passes the type as a plain int, so the number must follow CURRENCY_TYPE. A
    // missing currency database and a type without an entry both end in an empty sprite pointer,
    // which the caller has to expect.
    engine::SpritePtr CurrencyIcon(int type) override {
        CurrencyDataBase* currencies = GameManager::Currency();
        CurrencyData* data = currencies ? currencies->GetCurrency(static_cast<CURRENCY_TYPE>(type)) : nullptr;
        return data ? data->Icon : engine::SpritePtr();
    }
    // Returns the key by value. A type without a row gives an empty string, which a caller can't
    // tell from a row whose own key is empty.
    std::string ParameterIconKey(int type) override {
        const SpecParameter* row =
            SpecDataManager::Instance()->GetParameter(static_cast<PARAMETER_TYPE>(type));
        return row ? row->iconKey : std::string();
    }
};

// The world's slots join every save of the player data once the game manager is up.
class GameWorldSaveSlots final : public IWorldSaveSlots {
public:
    // Player data can be saved while the game manager is not yet up. IsInited is therefore asked
    // before Save(), and the call then simply adds nothing to that save.
    void SaveAll() override {
        if (GameManager::IsInited())
            if (SaveManager* slots = GameManager::Save()) slots->SaveAll();
    }
};

// The world's bubbles come from the game manager's bubble pool.
class PooledItemBubbles final : public IItemBubbles {
public:
    // Null means that there is no pool at the moment, or that the pool itself gave nothing;
    // callers must test the result before use. The other getters here follow the same rule.
    engine::Component* GetStackBubble() override {
        UIPoolManager* pool = GameManager::UIPool();
        return pool ? pool->GetBubbleStack() : nullptr;
    }
    engine::Component* GetFullBubble() override {
        UIPoolManager* pool = GameManager::UIPool();
        return pool ? pool->GetFullBubble() : nullptr;
    }
    // Kept apart from GetFullBubble because it forwards to a different pool call; the caller
    // decides which of the two it wants.
    engine::Component* CreateFullBubble() override {
        UIPoolManager* pool = GameManager::UIPool();
        return pool ? pool->CreateFullBubble() : nullptr;
    }
    engine::Component* GetMoneyBubble() override {
        UIPoolManager* pool = GameManager::UIPool();
        return pool ? pool->GetBubbleMoney() : nullptr;
    }
    // What the interface calls an order bubble is the pool's require bubble.
    engine::Component* GetOrderBubble() override {
        UIPoolManager* pool = GameManager::UIPool();
        return pool ? pool->GetRequireBubble() : nullptr;
    }
    void ClearPooled() override {
        if (UIPoolManager* pool = GameManager::UIPool()) pool->ClearAll();
    }
};

// The build sequences' letterbox is the popup handler's.
class ScreenLetterbox final : public ILetterbox {
public:
    // Without a popup handler the request is dropped. It is not remembered, so a handler that
    // appears later does not learn of it.
    void SetLetterBox(bool show) override {
        if (UIHandler* ui = SystemManager::UI()) ui->SetLetterBox(show);
    }
};

// The worker registry on the game manager takes the houses' and farms' calls.
class StageWorkers final : public IWorkers {
public:
    engine::Component* InstantiateWorker() override {
        WorkerManager* workers = GameManager::Worker();
        return workers ? workers->InstantiateWorker() : nullptr;
    }
    // The task is shared. With a registry this share is moved on to it; without one the share is
    // released on return and the task is not queued.
    void AddTask(std::shared_ptr<WorkerTask> task) override {
        if (WorkerManager* workers = GameManager::Worker()) workers->AddTask(std::move(task));
    }
    void RemoveTask(std::shared_ptr<WorkerTask> task) override {
        if (WorkerManager* workers = GameManager::Worker()) workers->RemoveTask(task);
    }
};

// An employee upgrade shows its worker's upgrade sequence when the worker is at work.
class StageWorkerUpgrades final : public IWorkerUpgrades {
public:
    // The lookups form a chain: no registry gives no worker, and no worker means the tutorial
    // manager is not even asked for. The body therefore runs only with a valid worker, whose
    // transform it passes on by address.
    void OnWorkerUpgrade(int upgradeId) override {
        WorkerManager* workers = GameManager::Worker();
        WorkerBehaviour* worker = workers ? workers->GetWorkerByUpgradeID(upgradeId) : nullptr;
        if (TutorialManager* tutorials = worker ? GameManager::Tutorial() : nullptr)
            tutorials->ActiveTutorial(TUTORIAL_TYPE::WORKER_UPGRADE, &worker->GetTransform(), nullptr);
    }
};

// Quest progress and the guide's markers go through the world's guide
// manager once it exists. Stage entry hides the markers; they come back once
// the next stage's farmer is there.
class WorldGuidePointer final : public IGuidePointer {
public:
    // Exactly one of the two branches runs, so one step of progress is not counted twice. The
    // guide manager does not receive the data container; the base version does, and serves the
    // time before that manager exists.
    void Progress(UserDataContainer& data, QUEST_TYPE questType, int flag, int amount) override {
        if (GuideManager* guide = GameManager::Guide())
            guide->Progress(questType, flag, amount);
        else
            IGuidePointer::Progress(data, questType, flag, amount);
    }
    void HideIndicator() override {
        // Hiding comes first and ShowOnStageStart second, so the hide can't undo what the second
        // call arranges for the markers' return.
        if (GuideManager* guide = GameManager::Guide()) {
            guide->HideIndicator();
            guide->ShowOnStageStart();
        }
    }
    void ShowIndicator() override {
        if (GuideManager* guide = GameManager::Guide()) guide->ShowIndicator();
    }
};

// The world's popups are the UI's: level-ups, the truck's receipt, the
// upgrade popup of the pad and the office, and the stage travel of the exit.
class ScreenPopups final : public ILevelUpPopup, public ITradeReceipt, public IPopupOpener {
public:
    // With no level-up popup to be found, nothing opens and the star and money values are dropped
    // here.
    void OpenLevelUpPopup(int star, int money) override {
        if (UIPopup_LevelUp* popup = UIHandler::GetPopup<UIPopup_LevelUp>()) popup->Open(star, money);
    }
    // The claim callback is moved into one branch or the other, never both. The fallback matters
    // because a plain return would drop the callback, and whoever placed the orders would not hear
    // of a claim.
    void Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim) override {
        if (UIPopup_Receipt* popup = UIHandler::GetPopup<UIPopup_Receipt>())
            popup->Open(orders, std::move(onClaim));
        else
            ITradeReceipt::Open(orders, std::move(onClaim)); // no receipt to show: the plain claim
    }
    void OpenUpgradePopup(int stageId) override {
        if (UIPopup_Upgrade* popup = UIHandler::GetPopup<UIPopup_Upgrade>()) popup->Open(stageId);
    }
    // The popup is closed only while it is open, so a call made twice, or before it was ever
    // opened, has no effect.
    void CloseUpgradePopup() override {
        if (UIPopup_Upgrade* popup = UIHandler::GetPopup<UIPopup_Upgrade>(); popup && popup->IsOpen())
            popup->Close();
    }
    void OpenStagePopup(int stageId) override {
        if (UIPopup_Stage* popup = UIHandler::GetPopup<UIPopup_Stage>()) popup->Open(stageId);
    }
};

// The ads as the game reaches them are the system object's ad manager.
class SystemAds final : public IAds {
public:
    void RequestBanner() override {
        if (AdManager* ads = SystemManager::AD()) ads->RequestBanner();
    }
    void DestroyBanner() override {
        if (AdManager* ads = SystemManager::AD()) ads->DestroyBanner();
    }
    // Both callbacks are handed over to the ad manager. With no ad manager neither of them is
    // called, so a caller must not count on one of them always arriving.
    void ShowRewardedAD(std::function<void()> complete, std::function<void()> fail) override {
        if (AdManager* ads = SystemManager::AD()) ads->ShowRewardedAD(std::move(complete), std::move(fail));
    }
    void ShowInterstitial() override {
        if (AdManager* ads = SystemManager::AD()) ads->ShowInterstitial();
    }
};

// The interstitial is announced by its notice popup, which asks for the ad
// 2 s later; without the popup the ad shows at once.
class ScreenInterstitialNotice final : public IInterstitialNotice {
public:
    // The base version is only the fallback. Since the popup asks for the ad itself, calling both
    // would ask twice.
    void Open() override {
        if (UIPopup_Interstitial* popup = UIHandler::GetPopup<UIPopup_Interstitial>())
            popup->Open();
        else
            IInterstitialNotice::Open();
    }
};

// The game manager's ad pickup registry.
class StageAdPickups final : public IAdPickups {
public:
    void Initialize() override {
        if (ADItemManager* pickups = GameManager::ADItem()) pickups->Initialize();
    }
    void Clear() override {
        if (ADItemManager* pickups = GameManager::ADItem()) pickups->Clear();
    }
    // The amount is passed on unchanged. With no registry the spawn is dropped, not kept for
    // later.
    void SpawnMoneyItem(int remainAmount) override {
        if (ADItemManager* pickups = GameManager::ADItem()) pickups->SpawnMoneyItem(remainAmount);
    }
};

} // namespace

// Slots are keyed by interface type, and each unique_ptr hands its adapter over. A test's
// replacements belong after this call, since it fills the slots itself.
void InstallGame(engine::World& world) {
    SetUpward<IBootSteps>(world, std::make_unique<GameBootSteps>(world));
    SetUpward<IOptionSwitches>(world, std::make_unique<SavedOptionSwitches>());
    SetUpward<IIconCatalogue>(world, std::make_unique<GameIconCatalogue>());
    SetUpward<IWorldSaveSlots>(world, std::make_unique<GameWorldSaveSlots>());
    SetUpward<IItemBubbles>(world, std::make_unique<PooledItemBubbles>());
    SetUpward<ILetterbox>(world, std::make_unique<ScreenLetterbox>());
    SetUpward<IWorkers>(world, std::make_unique<StageWorkers>());
    SetUpward<IWorkerUpgrades>(world, std::make_unique<StageWorkerUpgrades>());
    SetUpward<IGuidePointer>(world, std::make_unique<WorldGuidePointer>());
    // One set of popups answers all three interfaces; each slot owns its own.
    SetUpward<ILevelUpPopup>(world, std::make_unique<ScreenPopups>());
    // The three copies can't drift apart, because ScreenPopups has no fields and finds its popups
    // anew on each call.
    SetUpward<ITradeReceipt>(world, std::make_unique<ScreenPopups>());
    SetUpward<IPopupOpener>(world, std::make_unique<ScreenPopups>());
    SetUpward<IAds>(world, std::make_unique<SystemAds>());
    // Takes the world in its constructor, as the boot steps do; the adapters defined above that
    // take no world need none to find their targets.
    SetUpward<ITelemetry>(world, std::make_unique<PFPlayStream>(world));
    SetUpward<IAdPickups>(world, std::make_unique<StageAdPickups>());
    SetUpward<IInterstitialNotice>(world, std::make_unique<ScreenInterstitialNotice>());
    // Registration only hands over function pointers. The commands look up the interfaces when
    // they are run, so they also reach pieces replaced after this point.
    CustomCheat::Register(world);
}

} // namespace game
