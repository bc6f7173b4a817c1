/*
 * Runs the truck stop in a cycle: wait an interval, drive the truck in, take the ordered goods
 * from the player, pay and drive out. OnFrame times the interval and calls SpawnJeep, which draws
 * the orders; OnArrive opens the zone, DeliveryRoutine hands goods over, and OnComplete opens the
 * receipt, whose callback pays and calls ExitJeep. The flags _isJeepWaiting, _isArrived and
 * _isCompleted hold the stage of the cycle. Tween and walk callbacks arrive later, so they check
 * these flags before touching the truck.
 */
#include "game/world/sites/truck/JeepBehaviour.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/NPCBehaviour.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/actors/money/MoneyClaimBehaviour.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/truck/IOrderBoard.hpp"
#include "game/world/sites/truck/TradeReceipt.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/feedback/WorldGuide.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(JeepBehaviour);

namespace {
// An empty or expired handle is passed over, so a stop without these objects still works.
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) obj->SetActive(on);
}
} // namespace

// IOrderBoard is not itself a component type, so the object's components are tried one by one with
// a cast across to the interface.
IOrderBoard* JeepBehaviour::Board() const {
    engine::Object* o = _uiMultiRequirement.Get();
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (auto* board = dynamic_cast<IOrderBoard*>(c.get())) return board;
    return nullptr;
}

void JeepBehaviour::SetZone(bool on) {
    // Looked up on first use, because both Initialize and OnStart come through here.
    if (!_boxCollider) _boxCollider = GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* box = _boxCollider.Get()) {
        box->SetTrigger(true);
        box->SetEnabled(on);
    }
    Show(_goInteractZone, on);
}

void JeepBehaviour::Initialize(BuildingData* buildingData) {
    _buildingData = buildingData;
    GetObject()->SetActive(true);
    // A truck that is waiting stays as it is, with what it has been given,
    // and is served to the end; only the next interval follows the new level.
    if (_isJeepWaiting) return;
    // The first truck comes after a full interval, not at once.
    _timer = 0;
    Show(_goJeep, false);
    Show(_uiMultiRequirement, false);
    if (NPCBehaviour* driver = _npc.Get()) driver->GetObject()->SetActive(false);
    SetZone(false);
}

void JeepBehaviour::OnStart() {
    // The zone takes goods only while a truck stands at the stop.
    InteractBeviour::OnStart();
    SetZone(IsServable());
}

void JeepBehaviour::OnFrame() {
    // The interval does not run while a truck is at the stop; it counts from the moment ExitJeep
    // clears the flag.
    if (_isJeepWaiting) return;
    _timer += engine::Time::DeltaTime();
    const SpecBuildingLevel* level = _buildingData ? _buildingData->SpecLevel : nullptr;
    if (level && _timer >= static_cast<float>(level->value1)) {
        SpawnJeep();
        _timer = 0;
    }
}

// True from arrival until the last good is handed over. While the receipt is open the truck is
// still waiting but takes nothing more.
bool JeepBehaviour::IsServable() const {
    return _isJeepWaiting && _isArrived && !_isCompleted;
}

// Starts a visit from a clean state: old orders and flags go first, and the zone stays shut until
// OnArrive.
void JeepBehaviour::SpawnJeep() {
    _itemRequirements.clear();
    _isArrived = false;
    _isCompleted = false;
    engine::Object* truck = _goJeep.Get();
    if (truck) {
        truck->SetActive(true);
        truck->GetTransform().SetLocalPosition({0, 0, OUT_Z});
    }
    SetZone(false);
    // Has to be set before the truck can arrive, since OnArrive returns at once when no truck is
    // waiting.
    _isJeepWaiting = true;
    const SpecBuildingLevel* level = _buildingData ? _buildingData->SpecLevel : nullptr;
    _waitTimer = static_cast<float>((level ? level->value2 : 0) + 4);
    _timer = 0;
    if (truck) {
        engine::Ref<JeepBehaviour> self(this);
        engine::Transform& t = truck->GetTransform();
        GetWorld()
            .Service<engine::TweenManager>()
            .LocalMove(t, {t.LocalPosition().x, t.LocalPosition().y, STOP_Z}, DRIVE_TIME)
            ->SetEase(engine::Ease::InOutSine)
            .OnComplete([self] {
                if (JeepBehaviour* jeep = self.Get()) jeep->OnArrive();
            });
    }
    CreateRequirements();
    WorldFeedback::Notify(EVENT_TYPE::TRADE, true);
    // Without a truck object there is no drive to wait for. The call stands after
    // CreateRequirements because OnArrive treats an empty order list as a finished trade.
    if (!truck) OnArrive();
}

// Draws several orders and merges those of one kind: 3 tomatoes and then 2 more become a single
// row of 5, so the board has one row per kind. A draw may yield nothing, and without a counter
// manager the list stays empty.
void JeepBehaviour::CreateRequirements() {
    CounterManager* demand = GameManager::Counter();
    const int count = engine::Random::Range(2, 5);
    for (int i = 0; i < count && demand; ++i) {
        std::optional<ItemRequirement> drawn = demand->GetItemRequirement();
        if (!drawn) continue;
        bool merged = false;
        for (ItemRequirement& order : _itemRequirements)
            if (order.RequireItemType == drawn->RequireItemType) {
                order.RequireItemAmount += drawn->RequireItemAmount;
                merged = true;
                break;
            }
        if (!merged) _itemRequirements.push_back(*drawn);
    }
    if (IOrderBoard* board = Board()) {
        board->Initialize();
        for (const ItemRequirement& order : _itemRequirements)
            board->SetRequireItem(order);
    }
}

void JeepBehaviour::OnArrive() {
    // Ignores an arrival that comes after the visit has already ended.
    if (!_isJeepWaiting) return;
    _isArrived = true;
    SetZone(true);
    Show(_uiMultiRequirement, true);
    if (IOrderBoard* board = Board()) board->Open();
    if (NPCBehaviour* driver = _npc.Get()) {
        driver->GetObject()->SetActive(true);
        driver->Initialize();
        driver->InitModules();
        if (engine::Object* spawn = _spawnPos.Get()) driver->Warp(spawn->GetTransform());
        if (engine::Object* stop = _stopPos.Get()) driver->SetMovePosition(stop->GetTransform().Position());
    }
    WorldFeedback::PlaySound("car_klaxon", 0.5f);
    // A truck with nothing to ask for (no demand yet) is done at once.
    if (_itemRequirements.empty()) OnComplete();
}

void JeepBehaviour::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    if (IsServable()) StartRoutine(DeliveryRoutine());
}

// Stops the hand-over at the zone's edge. What was given stays counted in the orders, so the next
// entry carries on from there.
void JeepBehaviour::OnPlayerExit(PlayerBehaviour* /*player*/) {
    _isPlayerEnter = false;
    StopAllRoutines();
}

// Hands over one good per pick interval and ends when the player has nothing left that is wanted.
// The orders are checked right after each good, so the last one completes the trade without
// another wait.
engine::Routine JeepBehaviour::DeliveryRoutine() {
    const float wait = GameManager::Config().ITEM_PICK_SPEED;
    for (;;) {
        auto* player = dynamic_cast<PlayerBehaviour*>(_player.Get());
        CarryModule* carry = player ? player->CarryModule() : nullptr;
        // TryPickRequire comes last because it already takes the good from the player; the checks
        // before it change nothing.
        if (!IsServable() || !carry || carry->CarryingAmount() <= 0 || !TryPickRequire()) co_return;
        bool open = false;
        for (const ItemRequirement& order : _itemRequirements)
            if (order.AddItemAmount < order.RequireItemAmount) open = true;
        if (!open) {
            OnComplete();
            co_return;
        }
        co_await engine::Seconds(wait);
    }
}

// Serves the first unfilled row whose kind the player carries. If the first row has 2 of 2 and the
// second 0 of 3, the good goes to the second; a row the player has no goods for does not block
// those after it.
bool JeepBehaviour::TryPickRequire() {
    auto* player = dynamic_cast<PlayerBehaviour*>(_player.Get());
    CarryModule* carry = player ? player->CarryModule() : nullptr;
    if (!carry) return false;
    for (ItemRequirement& order : _itemRequirements) {
        if (order.AddItemAmount >= order.RequireItemAmount) continue;
        ItemBehaviour* good = nullptr;
        if (!carry->TryPickItem(order.RequireItemType, good) || !good) continue;
        engine::Ref<ItemBehaviour> flying(good);
        engine::Object* truck = _goJeep.Get();
        good->BezierTarget(truck ? &truck->GetTransform() : &GetTransform(), [flying] {
            if (ItemBehaviour* g = flying.Get()) g->GetObject()->SetActive(false);
        });
        if (IOrderBoard* board = Board()) board->AddRequirement(order.RequireItemType, 1);
        // Counted at take-off, not on landing, so a good in flight is not asked for a second time.
        ++order.AddItemAmount;
        WorldFeedback::PlaySound("PickUp", 0.25f);
        return true;
    }
    return false;
}

// Reached from OnArrive for an empty order and from DeliveryRoutine for a filled one; the flag
// lets the trade be paid and counted once per visit.
void JeepBehaviour::OnComplete() {
    if (_isCompleted) return;
    _isCompleted = true;
    _waitTimer = 2147483648.0f;
    if (_buildingData) WorldGuide::Progress(QUEST_TYPE::JEEP_TRADE, _buildingData->ID, 1);
    engine::Ref<JeepBehaviour> self(this);
    // The truck stays at the stop until the receipt calls back with the amount, as ExitJeep is
    // called from there.
    Upward<ITradeReceipt>(GetWorld()).Open(_itemRequirements, [self](int amount) {
        JeepBehaviour* jeep = self.Get();
        if (!jeep) return;
        // Captures nothing, so the claim object can keep it and call it after the truck has left
        // or the stop is gone.
        auto pay = [](int collected) {
            if (UserCurrency* wallet = UserDataManager::Currency())
                wallet->Add(CURRENCY_TYPE::MONEY, collected, MoneyFlow::Sale);
            WorldGuide::Progress(QUEST_TYPE::INCOME, 10000, collected);
        };
        // With a claim object the wallet is credited when that object calls pay; without one the
        // money is booked at once.
        if (MoneyClaimBehaviour* claim = jeep->_moneyClaimBehaviour.Get())
            claim->Initialize(CURRENCY_TYPE::MONEY, amount, pay);
        else
            pay(amount);
        jeep->ExitJeep();
    });
}

// Ends the visit. The waiting flag is cleared before the drive out, because driveOut takes a set
// flag to mean that a new truck has come, and the next interval starts running here.
void JeepBehaviour::ExitJeep() {
    SetZone(false);
    _isJeepWaiting = false;
    _isArrived = false;
    Show(_uiMultiRequirement, false);
    if (IOrderBoard* board = Board()) board->Close();
    engine::Ref<JeepBehaviour> self(this);
    auto driveOut = [self] {
        JeepBehaviour* jeep = self.Get();
        if (!jeep) return;
        if (NPCBehaviour* driver = jeep->_npc.Get()) driver->GetObject()->SetActive(false);
        engine::Object* truck = jeep->_goJeep.Get();
        // A new truck may already be on its way in: leave it alone.
        if (!truck || jeep->_isJeepWaiting) return;
        engine::Transform& t = truck->GetTransform();
        engine::Ref<engine::Object> truckRef(truck);
        jeep->GetWorld()
            .Service<engine::TweenManager>()
            .LocalMove(t, {t.LocalPosition().x, t.LocalPosition().y, OUT_Z}, DRIVE_TIME)
            ->OnComplete([truckRef, self] {
                JeepBehaviour* j = self.Get();
                // Checked again at the end of the drive: a truck spawned in the meantime uses the
                // same object and must not be switched off.
                if (engine::Object* o = truckRef.Get(); o && j && !j->_isJeepWaiting) o->SetActive(false);
            });
    };
    NPCBehaviour* driver = _npc.Get();
    engine::Object* spawn = _spawnPos.Get();
    // The driver walks back to his starting point first and the truck leaves when he gets there.
    // If he is absent or inactive the truck leaves at once.
    if (driver && spawn && driver->GetObject()->ActiveInHierarchy())
        driver->SetMovePosition(spawn->GetTransform().Position(), driveOut);
    else
        driveOut();
    WorldFeedback::Notify(EVENT_TYPE::TRADE, false);
}

} // namespace game
