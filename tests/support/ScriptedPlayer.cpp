// ScriptedPlayer.cpp, in this order:
//   (helpers)        open popups, distances, the farmer's money and load
//   steering         the stick towards a point along the mesh, around pads
//   walking          WalkTo, StandOn, WaitUntil, following the guide
//   popups           the plain claims of receipts and level-ups
//   goal choice      the stage read once (Situation), then one small goal
//                    kind each: step off a pad, travel, collect money, ad
//                    money, the guide's purchase, other pads, fetch, deliver,
//                    idle; PickUpgrade for the office's upgrades
//   stepping out     leaving a zone to walk in again
//   Autoplay         one frame of the autopilot
#include "support/ScriptedPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Collider.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/TypeName.hpp"
#include "game/ui/levelup/UIPopup_LevelUp.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/receipt/UIPopup_Receipt.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/adpickup/ADItemManager.hpp"
#include "game/world/play/adpickup/ADMoneyBehaviour.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/ExitBuilding.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/building/UpgradeArea.hpp"
#include "game/world/sites/building/UpgradeBuilding.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/factory/Factory.hpp"
#include "game/world/sites/factory/FactoryBuilding.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/sites/truck/JeepBehaviour.hpp"
#include "game/world/sites/truck/JeepBuilding.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace testsupport {
using engine::Vec3;

namespace {

// The popup of class T when it is open (made by nobody here).
template <class T> T* OpenPopup() {
    game::UIHandler* ui = game::SystemManager::UI();
    if (!ui || ui->PopupCount() == 0) return nullptr;
    for (const std::string& name : ui->OpenPopupNames())
        if (name == game::TypeNameOf<T>()) return game::UIHandler::GetPopup<T>();
    return nullptr;
}
float GroundDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
// Ground distance from (x, z) to a box (0 inside it).
float DistanceToBox(const engine::Bounds& b, float x, float z) {
    const float dx = std::max(0.0f, std::abs(x - b.center.x) - b.extents.x);
    const float dz = std::max(0.0f, std::abs(z - b.center.z) - b.extents.z);
    return std::sqrt(dx * dx + dz * dz);
}
int Money() {
    auto* currency = game::UserDataManager::Currency();
    return currency ? currency->GetAmount(game::CURRENCY_TYPE::MONEY) : 0;
}
game::CarryModule* Carry() {
    game::PlayerBehaviour* p = game::GameManager::Player();
    return p ? p->CarryModule() : nullptr;
}
} // namespace

ScriptedPlayer::ScriptedPlayer(HeadlessGame& game) : _game(game) {}

game::PlayerBehaviour* ScriptedPlayer::Player() const {
    return game::GameManager::Player();
}

Vec3 ScriptedPlayer::Position() const {
    game::PlayerBehaviour* p = Player();
    return p ? p->GetTransform().Position() : Vec3(0);
}

void ScriptedPlayer::ReleaseStick() {
    _game.World().Service<engine::InputSystem>().UseScript().ReleaseStick();
}

void ScriptedPlayer::RefreshPath(const Vec3& target) {
    _pathTarget = target;
    _pathAge = 0;
    _corner = 0;
    _corners.clear();
    auto& nav = _game.World().Service<engine::NavMesh>();
    if (!nav.HasMesh()) return;
    engine::NavPath path = nav.CalculatePath(Position(), target);
    _corners = path.corners;
    // The first corner is where the player stands.
    if (!_corners.empty()) _corner = 1;
}

bool ScriptedPlayer::SteerTowards(const Vec3& target, float tolerance) {
    auto& script = _game.World().Service<engine::InputSystem>().UseScript();
    game::PlayerBehaviour* p = Player();
    const Vec3 here = p ? p->GetTransform().Position() : Vec3(0);
    // A frame's step grows with the time scale; closer than about half a step
    // the stick can only overshoot, so that counts as there.
    const float frameStep = p ? p->Stat.Speed * engine::Time::DeltaTime() : 0.0f;
    tolerance = std::max(tolerance, 0.6f * frameStep);
    if (GroundDistance(here, target) <= tolerance) {
        script.ReleaseStick();
        _stuckFrames = 0;
        return true;
    }
    if (GroundDistance(_pathTarget, target) > 0.05f || ++_pathAge > 30) RefreshPath(target);
    // Stuck against something: plan again from here.
    if (GroundDistance(here, _lastPosition) < 0.005f) {
        if (++_stuckFrames > 20) {
            RefreshPath(target);
            _stuckFrames = 0;
        }
    } else {
        _stuckFrames = 0;
    }
    _lastPosition = here;
    Vec3 aim = target;
    while (_corner < _corners.size() &&
           GroundDistance(here, _corners[_corner]) < std::max(0.25f, 0.6f * frameStep))
        ++_corner;
    if (_corner < _corners.size()) aim = _corners[_corner];
    engine::Vec2 dir(aim.x - here.x, aim.z - here.z);
    const float len = glm::length(dir);
    if (len < 1e-4f) {
        script.ReleaseStick();
        return false;
    }
    dir /= len;
    if (_avoidPads) {
        // Pressed against something while turning aside: go straight for a
        // while rather than stay stuck.
        if (_avoidStuck > 0)
            --_avoidStuck;
        else if (_stuckFrames > 10)
            _avoidStuck = 90;
        else
            dir = AvoidPads(here, target, dir);
    }
    script.SetStick(dir);
    return false;
}

engine::Vec2 ScriptedPlayer::AvoidPads(const Vec3& here, const Vec3& target, engine::Vec2 dir) {
    game::BuildingManager* buildings = game::GameManager::Building();
    if (!buildings) return dir;
    // The farmer's zone reaches 1.5 beyond his centre; a little more for the
    // frame's step.
    constexpr float kReach = 1.5f + 0.35f;
    const engine::Object* goalZone = _hasGoal ? _goal.zone.Get() : nullptr;
    for (const auto& entry : buildings->Buildings()) {
        game::BuildingBehaviour* b = entry.second.Get();
        game::PurchaseArea* pad = b ? b->GetPurchaseArea() : nullptr;
        if (!pad || pad->GetObject() == goalZone || !pad->GetObject()->ActiveInHierarchy() || pad->IsLock())
            continue;
        auto* zone = pad->GetObject()->GetComponent<engine::Collider>();
        if (!zone) continue;
        engine::Shape shape;
        engine::Bounds box;
        zone->WorldShapeAndBounds(shape, box); // the bounds a box collider keeps

        // The target lies by the pad: passing it cannot be helped.
        if (DistanceToBox(box, target.x, target.z) < kReach + 0.5f) continue;
        const float d = DistanceToBox(box, here.x, here.z);
        if (d > kReach + 1.0f) continue;
        engine::Vec2 toPad(box.center.x - here.x, box.center.z - here.z);
        const float l = glm::length(toPad);
        if (l < 1e-4f) continue;
        toPad /= l;
        if (d < kReach) return -toPad;              // already too close: back out
        if (glm::dot(dir, toPad) <= 0.0f) continue; // moving away from it
        // Along the side of the pad that keeps closer to the wanted direction.
        const engine::Vec2 left(-toPad.y, toPad.x);
        dir = glm::dot(left, dir) >= 0.0f ? left : -left;
    }
    return dir;
}

bool ScriptedPlayer::WalkTo(const Vec3& target, int maxFrames, float tolerance) {
    for (int i = 0; i < maxFrames; ++i) {
        if (SteerTowards(target, tolerance)) return true;
        _game.Step();
    }
    ReleaseStick();
    return false;
}

Vec3 ScriptedPlayer::ZonePoint(engine::Object* zone) const {
    Vec3 p = zone->GetTransform().Position();
    if (auto* collider = zone->GetComponent<engine::Collider>()) p = collider->GetBounds().center;
    auto& nav = _game.World().Service<engine::NavMesh>();
    if (nav.HasMesh())
        if (auto on = nav.ClosestPoint(p)) p = *on;
    return p;
}

bool ScriptedPlayer::StandOn(engine::Object* zone, int frames, int maxFrames) {
    if (!zone) return false;
    if (!WalkTo(ZonePoint(zone), maxFrames, 0.3f)) return false;
    ReleaseStick();
    _game.Step(frames);
    return true;
}

bool ScriptedPlayer::WaitUntil(int maxFrames, const std::function<bool()>& predicate) {
    ReleaseStick();
    return _game.RunUntil(maxFrames, predicate);
}

engine::Transform* ScriptedPlayer::GuideTarget() const {
    auto* guide = game::UserDataManager::Guide();
    game::BuildingManager* buildings = game::GameManager::Building();
    if (!guide || !buildings || !guide->CurrentSpec()) return nullptr;
    const game::SpecGuide& step = *guide->CurrentSpec();
    auto firstOfType = [&](game::BUILDING_TYPE type) { return buildings->GetBuilding(type); };
    game::BuildingBehaviour* building = nullptr;
    switch (step.quest_type) {
    case game::QUEST_TYPE::FARM:
        building = buildings->FindBuilding([&](game::BuildingBehaviour* b) {
            const auto* spec = b->Spec();
            const auto* level = b->SpecLevel();
            return spec && level &&
                   (spec->buildingType == game::BUILDING_TYPE::Farm ||
                    spec->buildingType == game::BUILDING_TYPE::Factory) &&
                   level->value1 == step.flag;
        });
        break;
    case game::QUEST_TYPE::BUILD:
        building = buildings->GetBuilding(step.flag);
        break;
    case game::QUEST_TYPE::SELL:
    case game::QUEST_TYPE::INCOME:
        building = firstOfType(game::BUILDING_TYPE::Stall);
        break;
    case game::QUEST_TYPE::UPGRADE:
        building = firstOfType(game::BUILDING_TYPE::Upgrade);
        break;
    case game::QUEST_TYPE::JEEP_TRADE:
        building = firstOfType(game::BUILDING_TYPE::Truck);
        break;
    }
    return building ? building->GetGuideTarget(step.quest_type, step.flag) : nullptr;
}

bool ScriptedPlayer::FollowGuide(int standFrames, int maxFrames) {
    engine::Transform* target = GuideTarget();
    if (!target) return false;
    return StandOn(target->GetObject(), standFrames, maxFrames);
}

// ---------------------------------------------------------------- autopilot

namespace {

using Demand = std::map<game::ITEM_TYPE, int>;
// Goods of each open kind the autopilot keeps on the counter.
constexpr int kCounterStock = 6;

game::Counter* OpenCounter(game::BuildingManager* buildings) {
    for (const auto& entry : buildings->Buildings())
        if (auto* c = dynamic_cast<game::CounterBuilding*>(entry.second.Get()))
            if (c->Data() && c->Data()->IsOpen && c->Counter() &&
                c->Counter()->GetObject()->ActiveInHierarchy())
                return c->Counter();
    return nullptr;
}

game::JeepBehaviour* ServableTruck(game::BuildingManager* buildings) {
    for (const auto& entry : buildings->Buildings())
        if (auto* stop = dynamic_cast<game::JeepBuilding*>(entry.second.Get()))
            if (game::JeepBehaviour* truck = stop->JeepBehaviour(); truck && truck->IsServable())
                return truck;
    return nullptr;
}

const game::SpecItem* ItemRow(int id) {
    return game::SpecDataManager::Instance()->GetSpecItem(id);
}

// What the open producers can give of a kind: ripe plants and stacked goods.
struct Source {
    engine::Ref<engine::Object> zone;
    int available = 0;
    bool isPlant = false;
};

} // namespace

void ScriptedPlayer::ClaimPopups() {
    // Most frames have no popup open.
    game::UIHandler* ui = _ui.Get();
    if (!ui) _ui = ui = game::SystemManager::UI();
    if (!ui || ui->PopupCount() == 0) return;
    // The truck's receipt: the plain claim, once its buttons are there.
    if (auto* receipt = OpenPopup<game::UIPopup_Receipt>(); receipt && receipt->AreButtonsShown())
        receipt->OnClickClaim();
    if (auto* levelUp = OpenPopup<game::UIPopup_LevelUp>()) levelUp->OnClickClaim();
    // The upgrade popup is closed once the player has walked on.
    if (auto* upgrades = OpenPopup<game::UIPopup_Upgrade>();
        upgrades && !(_hasGoal && _goal.activity == "upgrade"))
        upgrades->Close();
}

// What the autopilot reads of the stage once per goal choice; the goal kinds
// below look at it in turn, and the first that finds something to do sets
// the goal.
struct ScriptedPlayer::Situation {
    game::BuildingManager* buildings = nullptr;
    game::CarryModule* carry = nullptr;
    Vec3 here{0};
    int money = 0;
    game::Counter* counter = nullptr;
    game::JeepBehaviour* truck = nullptr;
    game::UserGuide* guide = nullptr;
    const game::SpecGuide* step = nullptr;
    // Money kept back for the guide's own purchase.
    int reserve = 0;
    // What is wanted (ReadDemand): the truck's orders, and everything wanted
    // of a kind; the open factories that take inputs.
    Demand truckNeed, want;
    std::vector<game::Factory*> factories;
};

bool ScriptedPlayer::PickGoal() {
    Situation s;
    s.buildings = game::GameManager::Building();
    s.carry = Carry();
    if (!s.buildings || !s.carry) return false;
    if (auto* input = game::GameManager::Input(); input && input->IsLocked) return false;
    s.here = Position();
    s.money = Money();
    s.counter = OpenCounter(s.buildings);
    s.truck = ServableTruck(s.buildings);
    s.guide = game::UserDataManager::Guide();
    s.step = s.guide && !s.guide->IsGuideOver ? s.guide->CurrentSpec() : nullptr;

    if (PickStepOff(s) || PickTravel(s) || PickCollectMoney(s) || PickAdMoney(s) || PickGuidePurchase(s) ||
        PickOtherPad(s))
        return true;
    // Once the stage's guide line is over, the stage's upgrades the money
    // pays for, cheapest first: they are what is left to spend on.
    if (!s.step && PickUpgrade(s.buildings, s.money)) return true;
    ReadDemand(s);
    return PickFetch(s) || PickDelivery(s) || PickIdle(s);
}

bool ScriptedPlayer::PickStepOff(const Situation& s) {
    // Standing on a pad it does not mean to pay into (one that came back
    // after its build, for the next level): step off it first.
    for (const auto& entry : s.buildings->Buildings()) {
        game::BuildingBehaviour* b = entry.second.Get();
        game::PurchaseArea* pad = b ? b->GetPurchaseArea() : nullptr;
        if (!pad || !pad->GetObject()->ActiveInHierarchy() || pad->IsLock()) continue;
        auto* zone = pad->GetObject()->GetComponent<engine::Collider>();
        if (!zone || !zone->ContainsPoint(s.here + Vec3(0, 0.5f, 0))) continue;
        const bool wanted = s.step && s.step->quest_type == game::QUEST_TYPE::BUILD &&
                            s.step->flag == b->ID && pad->RemainAmount() <= s.money;
        if (wanted) return false;
        Vec3 away = pad->GetTransform().Position() + Vec3(0, 0, -3.5f);
        auto& nav = _game.World().Service<engine::NavMesh>();
        if (nav.HasMesh())
            if (auto on = nav.ClosestPoint(away)) away = *on;
        _goal = Goal{"step off", nullptr, away, 1, nullptr};
        return true;
    }
    return false;
}

bool ScriptedPlayer::PickTravel(const Situation& s) {
    // The stage's exit, once bought, leads on: walking into it starts the
    // travel to the next stage.
    for (const auto& entry : s.buildings->Buildings())
        if (auto* exit = _takesExit ? dynamic_cast<game::ExitBuilding*>(entry.second.Get()) : nullptr;
            exit && exit->Data() && exit->Data()->IsOpen && exit->GetExit() &&
            exit->GetExit()->GetObject()->ActiveInHierarchy()) {
            engine::Ref<game::ExitBehaviour> zone = exit->GetExit();
            _goal = Goal{
                "travel", zone->GetObject(), {}, 60 * 3, [zone] { return !zone || zone->IsPlayerEnter(); }};
            return true;
        }
    return false;
}

bool ScriptedPlayer::PickCollectMoney(const Situation& s) {
    // Money waiting on the counter's money stack.
    game::Counter* counter = s.counter;
    if (!counter || !counter->MoneyStack() || counter->MoneyStack()->Count() <= 0 ||
        !counter->MoneyStack()->GetObject()->ActiveInHierarchy())
        return false;
    engine::Ref<game::MoneyStack> stack = counter->MoneyStack();
    // Done once the stack is empty, or once it has been picked up while
    // more was paid onto it (at a high time scale customers pay faster
    // than the farmer can walk off and on again).
    auto picked = std::make_shared<bool>(false);
    _goal = Goal{"collect money", stack->GetObject(), {}, 90, [stack, picked] {
                     if (!stack) return true;
                     if (stack->IsPicking()) *picked = true;
                     return stack->Count() == 0 || (*picked && !stack->IsPicking());
                 }};
    return true;
}

bool ScriptedPlayer::PickAdMoney(const Situation&) {
    // Money offered for an ad (a pad ran short of money): taken, once.
    game::ADItemManager* pickups = game::GameManager::ADItem();
    game::ADMoneyBehaviour* offer = pickups ? pickups->ShownMoney() : nullptr;
    if (!offer || !offer->IsShown() || !offer->GetObject()->ActiveInHierarchy() ||
        _game.World().GetTime().time - _adAskedAt <= 60)
        return false;
    engine::Ref<game::ADMoneyBehaviour> ref = offer;
    _goal = Goal{"ad money", offer->GetObject(), {}, 60 * 20, [this, ref] {
                     if (!ref || !ref->IsShown()) return true;
                     if (ref->IsPlayerEnter() && _game.World().GetTime().time - _adAskedAt > 60) {
                         _adAskedAt = _game.World().GetTime().time;
                         ref->OnClickAD();
                     }
                     return false;
                 }};
    return true;
}

bool ScriptedPlayer::PickGuidePurchase(Situation& s) {
    // The guide's own purchase: its building's pad or its upgrade. What it
    // costs is kept back from other purchases even while it is out of reach.
    const game::SpecGuide* step = s.step;
    if (step && step->quest_type == game::QUEST_TYPE::BUILD) {
        game::BuildingBehaviour* b = s.buildings->GetBuilding(step->flag);
        game::PurchaseArea* pad = b ? b->GetPurchaseArea() : nullptr;
        if (pad && pad->GetObject()->ActiveInHierarchy() && !pad->IsLock()) {
            s.reserve = pad->RemainAmount();
            if (s.reserve <= s.money) {
                engine::Ref<game::PurchaseArea> ref = pad;
                _goal = Goal{"build " + b->GetObject()->Name(), pad->GetObject(), {}, 60 * 12, [ref] {
                                 return !ref || !ref->GetObject()->ActiveInHierarchy();
                             }};
                return true;
            }
        }
    }
    if (step && step->quest_type == game::QUEST_TYPE::UPGRADE) {
        game::Upgrade* upgrade = game::UserDataManager::Upgrade()->GetUpgrade(step->flag);
        auto* office =
            dynamic_cast<game::UpgradeBuilding*>(s.buildings->GetBuilding(game::BUILDING_TYPE::Upgrade));
        if (upgrade && office && office->GetUpgradeArea() && !upgrade->IsMaxLevel()) {
            s.reserve = upgrade->GetCost();
            if (s.reserve <= s.money && office->GetUpgradeArea()->GetObject()->ActiveInHierarchy()) {
                // The upgrade popup is the office's; standing in its zone, the
                // player presses the upgrade's button there.
                // It opens once the player has stood there a moment.
                const int id = step->flag;
                engine::Ref<game::UpgradeArea> area = office->GetUpgradeArea();
                _goal = Goal{"upgrade", area->GetObject(), {}, 60 * 4, [area, id] {
                                 game::Upgrade* u = game::UserDataManager::Upgrade()->GetUpgrade(id);
                                 auto* popup = OpenPopup<game::UIPopup_Upgrade>();
                                 game::UIPopup_Upgrade_Slot* slot = popup ? popup->SlotOf(id) : nullptr;
                                 if (area && area->IsPlayerEnter() && u && !u->IsMaxLevel() && slot)
                                     slot->OnClickUpgrade();
                                 auto* g = game::UserDataManager::Guide();
                                 return !g->CurrentSpec() ||
                                        g->CurrentSpec()->quest_type != game::QUEST_TYPE::UPGRADE;
                             }};
                return true;
            }
        }
    }
    return false;
}

bool ScriptedPlayer::PickOtherPad(const Situation& s) {
    // Once the stage's guide line is over, other pads the money pays for
    // (never the exit: it ends the stage). While the line runs, its own
    // purchases come first: money spent on the side delays every later step.
    game::PurchaseArea* bestPad = nullptr;
    int bestPrice = std::numeric_limits<int>::max();
    for (const auto& entry : s.buildings->Buildings()) {
        game::BuildingBehaviour* b = entry.second.Get();
        if (s.step || !b || !b->Spec() || b->Spec()->buildingType == game::BUILDING_TYPE::Exit) continue;
        game::PurchaseArea* pad = b->GetPurchaseArea();
        if (!pad || !pad->GetObject()->ActiveInHierarchy() || pad->IsLock()) continue;
        const int remain = pad->RemainAmount();
        if (remain + s.reserve <= s.money && remain < bestPrice) {
            bestPrice = remain;
            bestPad = pad;
        }
    }
    if (!bestPad) return false;
    engine::Ref<game::PurchaseArea> pad = bestPad;
    _goal = Goal{"build " + bestPad->GetObject()->Parent()->Name(), bestPad->GetObject(), {}, 60 * 12, [pad] {
                     return !pad || !pad->GetObject()->ActiveInHierarchy();
                 }};
    return true;
}

void ScriptedPlayer::ReadDemand(Situation& s) {
    // What is wanted: the truck's orders, the waiting customers' orders not
    // yet on the counter, the guide's goods, and the factories' inputs.
    Demand& truckNeed = s.truckNeed;
    Demand& want = s.want;
    game::Counter* counter = s.counter;
    const game::SpecGuide* step = s.step;
    if (s.truck)
        for (const auto& order : s.truck->Requirements())
            if (order.RemainAmount() > 0) truckNeed[order.RequireItemType] += order.RemainAmount();
    if (counter) {
        Demand customers;
        for (const auto& spawnerRef : counter->CustomerSpawner())
            if (game::CustomerSpawner* spawner = spawnerRef.Get())
                for (game::CustomerBehaviour* c : spawner->OrderCustomers())
                    if (c && c->Requirement() && c->Requirement()->RemainAmount() > 0)
                        customers[c->Requirement()->RequireItemType] += c->Requirement()->RemainAmount();
        for (auto& [type, n] : customers) {
            game::CrateStackBehaviour* pile = counter->GetStack(type);
            const int left = n - (pile ? pile->StackAmount() : 0);
            if (left > 0) want[type] += left;
        }
    }
    if (step && (step->quest_type == game::QUEST_TYPE::FARM || step->quest_type == game::QUEST_TYPE::SELL))
        if (const game::SpecItem* item = ItemRow(step->flag))
            want[item->itemType] += std::max(1, step->progress - s.guide->GuideProgress);
    for (auto& [type, n] : truckNeed)
        want[type] += n;
    // A stock of every open good on the counter, so that the next customers
    // are served at once and each haul is a full load rather than the few
    // goods the customers in line still wait for.
    if (counter)
        for (const auto& entry : s.buildings->Buildings()) {
            game::BuildingBehaviour* b = entry.second.Get();
            if (!b || !b->Data() || !b->Data()->IsOpen) continue;
            std::optional<game::ITEM_TYPE> product;
            if (auto* fb = dynamic_cast<game::FarmBuilding*>(b); fb && fb->Farm())
                product = fb->Farm()->ItemType;
            if (auto* fac = dynamic_cast<game::FactoryBuilding*>(b);
                fac && fac->GetFactory() && fac->GetFactory()->Item())
                product = fac->GetFactory()->Item()->ItemType();
            if (!product) continue;
            game::CrateStackBehaviour* pile = counter->GetStack(*product);
            const int stock = kCounterStock - (pile ? pile->StackAmount() : 0);
            if (stock > 0) want[*product] += stock;
        }

    // Open factories whose products are wanted (or whose stacks are empty)
    // want their inputs.
    for (const auto& entry : s.buildings->Buildings())
        if (auto* fb = dynamic_cast<game::FactoryBuilding*>(entry.second.Get()))
            if (fb->Data() && fb->Data()->IsOpen && fb->GetFactory() && fb->GetFactory()->RequireItem())
                s.factories.push_back(fb->GetFactory());
    for (game::Factory* f : s.factories) {
        game::ItemStackArea* out = f->GetItemStackArea();
        const game::ITEM_TYPE product = f->Item() ? f->Item()->ItemType() : f->ItemType;
        const int stocked = out ? out->StackAmount() : 0;
        const int wanted = want.count(product) ? want[product] : 0;
        const int needInputs =
            std::max(0, (wanted - stocked) * f->RequireAmount() / std::max(1, f->ProductAmount())) +
            (stocked < 4 ? f->RequireAmount() * 2 : 0) - f->PlacedAmount();
        if (needInputs > 0 && !(out && out->IsFull())) want[f->RequireItem()->ItemType()] += needInputs;
    }
}

bool ScriptedPlayer::PickFetch(const Situation& s) {
    // Fetch what is wanted from the nearest producer that has it, until the
    // load is full or nothing more is wanted: one trip per load.
    game::CarryModule* carry = s.carry;
    if (!carry->HasFreeSpace()) return false;
    Source best;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](engine::Object* zone, bool isPlant) {
        const float d = GroundDistance(s.here, zone->GetTransform().Position()) + (isPlant ? 0.0f : -2.0f);
        if (d < bestDistance) {
            bestDistance = d;
            best = Source{zone, 1, isPlant};
        }
    };
    for (const auto& [type, n] : s.want) {
        if (n <= 0 || carry->CountOf(type) >= n) continue;
        for (const auto& entry : s.buildings->Buildings()) {
            game::BuildingBehaviour* b = entry.second.Get();
            if (!b || !b->Data() || !b->Data()->IsOpen) continue;
            if (auto* fb = dynamic_cast<game::FarmBuilding*>(b)) {
                if (!fb->Farm() || fb->Farm()->ItemType != type) continue;
                if (game::ItemStackArea* stack = fb->GetItemStackArea();
                    stack && stack->StackAmount() > 0 && stack->GetObject()->ActiveInHierarchy())
                    consider(stack->GetObject(), false);
                for (const auto& plantRef : fb->Farm()->Plants)
                    if (game::Plant* plant = plantRef.Get();
                        plant && plant->IsComplete() && !plant->IsHarvested)
                        consider(plant->GetObject(), true);
            } else if (auto* fac = dynamic_cast<game::FactoryBuilding*>(b)) {
                game::Factory* f = fac->GetFactory();
                game::ItemStackArea* stack = f ? f->GetItemStackArea() : nullptr;
                if (f && f->Item() && f->Item()->ItemType() == type && stack && stack->StackAmount() > 0 &&
                    stack->GetObject()->ActiveInHierarchy())
                    consider(stack->GetObject(), false);
            }
        }
    }
    if (!best.zone) return false;
    engine::Ref<engine::Object> zone = best.zone;
    if (best.isPlant) {
        engine::Ref<game::Plant> plant = zone->GetComponent<game::Plant>();
        _goal =
            Goal{"harvest", zone.Get(), {}, 1, [plant, carry] {
                     return !plant || plant->IsHarvested || !plant->IsComplete() || !carry->HasFreeSpace();
                 }};
    } else {
        engine::Ref<game::ItemStackArea> ref = zone->GetComponent<game::ItemStackArea>();
        _goal = Goal{"pick up", zone.Get(), {}, 60, [ref, carry] {
                         return !ref || ref->StackAmount() == 0 || !carry->HasFreeSpace();
                     }};
    }
    return true;
}

bool ScriptedPlayer::PickDelivery(const Situation& s) {
    // Deliver what is carried: the truck first, then the factories, then the
    // counter.
    game::CarryModule* carry = s.carry;
    if (carry->CarryingAmount() <= 0) return false;
    bool truckWants = false;
    for (const auto& [type, n] : s.truckNeed)
        if (carry->CountOf(type) > 0) truckWants = true;
    const bool full = !carry->HasFreeSpace();
    if (s.truck && truckWants && (full || s.truckNeed.size() == 1 || [&] {
            for (const auto& [type, n] : s.truckNeed)
                if (carry->CountOf(type) < n) return false;
            return true;
        }())) {
        engine::Ref<game::JeepBehaviour> ref = s.truck;
        _goal = Goal{"serve truck", s.truck->GetObject(), {}, 60 * 3, [ref, carry] {
                         if (!ref || !ref->IsServable()) return true;
                         for (const auto& order : ref->Requirements())
                             if (order.RemainAmount() > 0 && carry->CountOf(order.RequireItemType) > 0)
                                 return false;
                         return true;
                     }};
        return true;
    }
    for (game::Factory* f : s.factories) {
        const game::ITEM_TYPE input = f->RequireItem()->ItemType();
        if (carry->CountOf(input) == 0 || !f->GetObject()->ActiveInHierarchy()) continue;
        const int stocked = f->GetItemStackArea() ? f->GetItemStackArea()->StackAmount() : 0;
        if (f->GetItemStackArea() && f->GetItemStackArea()->IsFull()) continue;
        const game::ITEM_TYPE product = f->Item() ? f->Item()->ItemType() : f->ItemType;
        if (!s.want.count(product) && stocked >= 4 && f->PlacedAmount() >= f->RequireAmount() * 2) continue;
        engine::Ref<game::Factory> ref = f;
        _goal = Goal{"feed factory", f->GetObject(), {}, 60 * 2, [ref, carry, input] {
                         return !ref || carry->CountOf(input) == 0;
                     }};
        return true;
    }
    if (s.counter && (full || s.want.empty() || [&] {
            for (const auto& [type, n] : s.want)
                if (carry->CountOf(type) < n) return false;
            return true;
        }())) {
        _goal = Goal{"sell goods", s.counter->GetObject(), {}, 60 * 8, [carry] {
                         return carry->CarryingAmount() == 0;
                     }};
        return true;
    }
    return false;
}

bool ScriptedPlayer::PickIdle(const Situation& s) {
    game::CarryModule* carry = s.carry;
    game::Counter* counter = s.counter;
    // Carrying something nobody waits for: the counter keeps it for later.
    if (counter && carry->CarryingAmount() > 0) {
        _goal = Goal{
            "sell goods", counter->GetObject(), {}, 60 * 8, [carry] { return carry->CarryingAmount() == 0; }};
        return true;
    }
    // Nothing to do: wait by the counter.
    if (counter) {
        _goal = Goal{"wait", nullptr, counter->GetTransform().Position() + Vec3(0, 0, -2.5f), 30, nullptr};
        return true;
    }
    // Before the counter opens: harvest whatever is ripe, for the first sales.
    if (carry->HasFreeSpace())
        for (const auto& entry : s.buildings->Buildings())
            if (auto* fb = dynamic_cast<game::FarmBuilding*>(entry.second.Get()); fb && fb->Farm())
                for (const auto& plantRef : fb->Farm()->Plants)
                    if (game::Plant* plant = plantRef.Get();
                        plant && plant->IsComplete() && !plant->IsHarvested) {
                        engine::Ref<game::Plant> ref = plant;
                        _goal = Goal{"harvest", plant->GetObject(), {}, 1, [ref, carry] {
                                         return !ref || ref->IsHarvested || !ref->IsComplete() ||
                                                !carry->HasFreeSpace();
                                     }};
                        return true;
                    }
    // Short of the guide's purchase with nothing to earn by yet (no counter):
    // standing on its pad pays what there is, and the shortage brings out the
    // money an ad gives.
    const game::SpecGuide* step = s.step;
    if (step && step->quest_type == game::QUEST_TYPE::BUILD && game::GameManager::IsADActive())
        if (game::BuildingBehaviour* b = s.buildings->GetBuilding(step->flag))
            if (game::PurchaseArea* pad = b->GetPurchaseArea();
                pad && pad->GetObject()->ActiveInHierarchy() && !pad->IsLock() &&
                pad->RemainAmount() > s.money) {
                _goal = Goal{"ask for money", pad->GetObject(), {}, 60 * 3, [] {
                                 game::ADItemManager* pickups = game::GameManager::ADItem();
                                 return !pickups || pickups->MoneySpawned();
                             }};
                return true;
            }
    return false;
}

bool ScriptedPlayer::PickUpgrade(game::BuildingManager* buildings, int money) {
    auto* office = dynamic_cast<game::UpgradeBuilding*>(buildings->GetBuilding(game::BUILDING_TYPE::Upgrade));
    game::UserUpgrade* upgrades = game::UserDataManager::Upgrade();
    if (!office || !upgrades || !office->GetUpgradeArea() ||
        !office->GetUpgradeArea()->GetObject()->ActiveInHierarchy())
        return false;
    const double now = _game.World().GetTime().time;
    game::Upgrade* best = nullptr;
    for (game::Upgrade* u : upgrades->GetUpgradeGroup(game::GameManager::CurrentStageID())) {
        if (!u || u->IsMaxLevel() || u->GetCost() > money) continue;
        if (auto it = _unofferedUntil.find(u->ID); it != _unofferedUntil.end() && it->second > now) continue;
        if (!best || u->GetCost() < best->GetCost()) best = u;
    }
    if (!best) return false;
    engine::Ref<game::UpgradeArea> area = office->GetUpgradeArea();
    const int id = best->ID;
    const int level = best->Level;
    _goal = Goal{"upgrade", area->GetObject(), {}, 60 * 4, [this, area, id, level] {
                     game::Upgrade* u = game::UserDataManager::Upgrade()->GetUpgrade(id);
                     if (!u || u->IsMaxLevel() || u->Level != level || Money() < u->GetCost()) return true;
                     auto* popup = OpenPopup<game::UIPopup_Upgrade>();
                     if (!area || !area->IsPlayerEnter() || !popup) return false;
                     // Not listed (a worker's upgrade before the worker is at
                     // work): try the others for a few game minutes.
                     game::UIPopup_Upgrade_Slot* slot = popup->SlotOf(id);
                     if (!slot || !slot->GetObject()->ActiveSelf()) {
                         _unofferedUntil[id] = _game.World().GetTime().time + 5 * 60;
                         return true;
                     }
                     slot->OnClickUpgrade();
                     return u->Level != level;
                 }};
    return true;
}

Vec3 ScriptedPlayer::StepOutPoint(engine::Object* zone, const Vec3& from, int skip) {
    auto* collider = zone->GetComponent<engine::Collider>();
    auto& nav = _game.World().Service<engine::NavMesh>();
    auto onGround = [&](Vec3 p) {
        if (nav.HasMesh())
            if (auto on = nav.ClosestPoint(p)) p = *on;
        return p;
    };
    // Far enough that the farmer's zone (1.5 around him) leaves the zone.
    float reach = 4.0f;
    if (collider)
        reach = std::max(reach,
                         std::max(collider->GetBounds().extents.x, collider->GetBounds().extents.z) + 2.5f);
    const Vec3 straightBack = onGround(from + Vec3(0, 0, -reach));
    if (!collider || !nav.HasMesh()) return straightBack;
    // The walkable ground may end close to the zone on some sides (a wall, a
    // building): a point pulled back onto the ground there leaves the farmer
    // inside, and the zone never sees him arrive again. So: a point, on rings
    // around him from straight back on and further out, that lies on the
    // ground clear of the zone and of every pad (standing on one would pay
    // into it) and that a path reaches; the first such point, or after
    // `skip` tries that left him inside (customers in line may stand in the
    // way), one further round.
    constexpr float kClear = 1.5f + 0.5f;
    const engine::Bounds box = collider->GetBounds();
    game::BuildingManager* buildings = game::GameManager::Building();
    auto usable = [&](const Vec3& p) {
        if (DistanceToBox(box, p.x, p.z) < kClear) return false;
        if (buildings)
            for (const auto& entry : buildings->Buildings()) {
                game::BuildingBehaviour* b = entry.second.Get();
                game::PurchaseArea* pad = b ? b->GetPurchaseArea() : nullptr;
                if (!pad || !pad->GetObject()->ActiveInHierarchy() || pad->IsLock()) continue;
                if (auto* c = pad->GetObject()->GetComponent<engine::Collider>();
                    c && DistanceToBox(c->GetBounds(), p.x, p.z) < kClear)
                    return false;
            }
        const engine::NavPath path = nav.CalculatePath(from, p);
        return path.status == engine::NavPathStatus::PathComplete && !path.corners.empty() &&
               GroundDistance(path.corners.back(), p) < 0.5f;
    };
    std::optional<Vec3> found;
    auto take = [&](const Vec3& p) {
        if (!usable(p)) return false;
        found = p;
        return skip-- <= 0;
    };
    if (take(straightBack)) return straightBack;
    constexpr int kAngles = 16;
    for (float far : {reach, reach * 1.5f, reach * 2.0f, reach * 3.0f})
        for (int i = 0; i < kAngles; ++i) {
            // 0, +1, -1, +2, -2, ... steps round from straight back.
            const int step = (i + 1) / 2 * (i % 2 ? 1 : -1);
            const float angle = static_cast<float>(step) * 6.2831853f / kAngles;
            if (const Vec3 p = onGround(from + Vec3(std::sin(angle), 0, -std::cos(angle)) * far); take(p))
                return p;
        }
    return found.value_or(straightBack);
}

void ScriptedPlayer::Autoplay() {
    _avoidPads = true;
    // A new stage has a new farmer: goals of the last one point at objects
    // that are gone.
    game::PlayerBehaviour* player = Player();
    if (player != _goalPlayer.Get()) {
        _goalPlayer = player;
        _hasGoal = false;
        _steppingOut = false;
    }
    if (!player) return;
    ClaimPopups();
    // Waits and give-ups are in game time: a frame counts as more than one
    // at a time scale above 1.
    const int tick = std::max(1, static_cast<int>(engine::Time::TimeScale() + 0.5f));
    if (_steppingOut) {
        if (SteerTowards(_stepOutPoint, 0.4f) || (_goalFrames += tick) > 60 * 10) _steppingOut = false;
        return;
    }
    if (_hasGoal && _goal.done && _goal.done()) {
        _hasGoal = false;
        _stepOutTries = 0;
    }
    if (_hasGoal && (_goalFrames += tick) > 60 * 60) _hasGoal = false; // give up after a minute
    if (!_hasGoal) {
        if (!PickGoal()) {
            ReleaseStick();
            _activity = "idle";
            return;
        }
        _hasGoal = true;
        _goalFrames = 0;
        _standing = 0;
        _activity = _goal.activity;
    }
    if (_goal.zone && !_goal.zone->ActiveInHierarchy()) {
        _hasGoal = false;
        return;
    }
    const Vec3 target = _goal.zone ? ZonePoint(_goal.zone.Get()) : _goal.point;
    if (!SteerTowards(target, 0.3f)) return;
    if ((_standing += tick) < _goal.standFrames) return;
    _hasGoal = false;
    if (_goal.zone && _goal.done && !_goal.done()) {
        // Stood long enough without the zone doing its work: walk out and back
        // in, as a player would, since zones act when someone arrives.
        _stepOutPoint = StepOutPoint(_goal.zone.Get(), target, _stepOutTries++);
        _steppingOut = true;
        _goalFrames = 0;
        _activity = "step out";
    }
}

} // namespace testsupport
