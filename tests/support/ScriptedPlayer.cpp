#include "support/ScriptedPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Collider.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/world/building/BuildingBehaviour.hpp"
#include "game/world/building/BuildingManager.hpp"
#include "game/world/building/PurchaseArea.hpp"
#include "game/world/character/PlayerBehaviour.hpp"
#include "game/world/counter/Counter.hpp"
#include "game/world/counter/CounterBuilding.hpp"
#include "game/world/farm/Farm.hpp"
#include "game/world/farm/FarmBuilding.hpp"
#include "game/world/farm/Plant.hpp"
#include "game/world/item/CarryModule.hpp"
#include "game/world/manager/GameManager.hpp"
#include "game/world/money/MoneyStack.hpp"

namespace testsupport {
using engine::Vec3;

namespace {
float GroundDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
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
    const Vec3 here = Position();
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
    while (_corner < _corners.size() && GroundDistance(here, _corners[_corner]) < 0.25f)
        ++_corner;
    if (_corner < _corners.size()) aim = _corners[_corner];
    engine::Vec2 dir(aim.x - here.x, aim.z - here.z);
    const float len = glm::length(dir);
    if (len < 1e-4f) {
        script.ReleaseStick();
        return false;
    }
    script.SetStick(dir / len);
    return false;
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

bool ScriptedPlayer::PickGoal() {
    game::BuildingManager* buildings = game::GameManager::Building();
    game::CarryModule* carry = Carry();
    if (!buildings || !carry) return false;
    const Vec3 here = Position();

    // 1. Money waiting on the counter's money stack.
    game::CounterBuilding* counterBuilding = nullptr;
    for (const auto& entry : buildings->Buildings())
        if (auto* c = dynamic_cast<game::CounterBuilding*>(entry.second.Get())) counterBuilding = c;
    game::Counter* counter = counterBuilding && counterBuilding->Data() && counterBuilding->Data()->IsOpen
                                 ? counterBuilding->Counter()
                                 : nullptr;
    if (counter && counter->MoneyStack() && counter->MoneyStack()->Count() > 0 &&
        counter->MoneyStack()->GetObject()->ActiveInHierarchy()) {
        game::MoneyStack* stack = counter->MoneyStack();
        _goal = Goal{"collect money", stack->GetObject(), {}, 90, [stack] { return stack->Count() == 0; }};
        return true;
    }
    // 2. Goods to sell.
    if (counter && carry->CarryingAmount() > 0 && counter->GetObject()->ActiveInHierarchy()) {
        _goal = Goal{
            "sell goods", counter->GetObject(), {}, 60 * 8, [carry] { return carry->CarryingAmount() == 0; }};
        return true;
    }
    // 3. The cheapest pad the money pays for (the exit is left alone: it ends the stage).
    game::PurchaseArea* bestPad = nullptr;
    int bestPrice = std::numeric_limits<int>::max();
    const int money = Money();
    for (const auto& entry : buildings->Buildings()) {
        game::BuildingBehaviour* b = entry.second.Get();
        if (!b || !b->Spec() || b->Spec()->buildingType == game::BUILDING_TYPE::Exit) continue;
        game::PurchaseArea* pad = b->GetPurchaseArea();
        if (!pad || !pad->GetObject()->ActiveInHierarchy() || pad->IsLock()) continue;
        const int remain = pad->RemainAmount();
        if (remain <= money && remain < bestPrice) {
            bestPrice = remain;
            bestPad = pad;
        }
    }
    if (bestPad) {
        engine::Ref<game::PurchaseArea> pad = bestPad;
        _goal =
            Goal{"build " + bestPad->GetObject()->Parent()->Name(), bestPad->GetObject(), {}, 60 * 12, [pad] {
                     return !pad || !pad->GetObject()->ActiveInHierarchy();
                 }};
        return true;
    }
    // 4. Ripe plants while there is room to carry.
    if (carry->HasFreeSpace()) {
        game::Plant* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& entry : buildings->Buildings()) {
            auto* farmBuilding = dynamic_cast<game::FarmBuilding*>(entry.second.Get());
            if (!farmBuilding || !farmBuilding->Farm()) continue;
            for (const auto& plantRef : farmBuilding->Farm()->Plants) {
                game::Plant* plant = plantRef.Get();
                if (!plant || !plant->IsComplete() || plant->IsHarvested) continue;
                const float d = GroundDistance(here, plant->GetTransform().Position());
                if (d < best) {
                    best = d;
                    nearest = plant;
                }
            }
        }
        if (nearest) {
            engine::Ref<game::Plant> plant = nearest;
            _goal = Goal{"harvest", nearest->GetObject(), {}, 1, [plant, carry] {
                             return !plant || plant->IsHarvested || !plant->IsComplete() ||
                                    !carry->HasFreeSpace();
                         }};
            return true;
        }
    }
    // 5. Nothing to do: wait by the counter.
    if (counter) {
        _goal = Goal{"wait", nullptr, counter->GetTransform().Position() + Vec3(0, 0, -2.5f), 30, nullptr};
        return true;
    }
    return false;
}

void ScriptedPlayer::Autoplay() {
    if (!Player()) {
        _hasGoal = false;
        return;
    }
    if (_steppingOut) {
        if (SteerTowards(_stepOutPoint, 0.4f) || ++_goalFrames > 60 * 10) _steppingOut = false;
        return;
    }
    if (_hasGoal && _goal.done && _goal.done()) _hasGoal = false;
    if (_hasGoal && ++_goalFrames > 60 * 60) _hasGoal = false; // give up after a minute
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
    if (++_standing < _goal.standFrames) return;
    _hasGoal = false;
    if (_goal.zone && _goal.done && !_goal.done()) {
        // Stood long enough without the zone doing its work: walk out and back
        // in, as a player would, since zones act when someone arrives.
        Vec3 away = target + Vec3(0, 0, -4);
        auto& nav = _game.World().Service<engine::NavMesh>();
        if (nav.HasMesh())
            if (auto on = nav.ClosestPoint(away)) away = *on;
        _stepOutPoint = away;
        _steppingOut = true;
        _goalFrames = 0;
        _activity = "step out";
    }
}

} // namespace testsupport
