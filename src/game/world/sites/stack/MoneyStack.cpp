/*
 * Lays customers' payments out as money elements and credits them once the player has collected
 * them. AddMoneyStack queues amounts, SpawnRoutine turns them into elements, PickRoutine sends
 * these to the player, PickMoney gathers what arrives and ClaimMoney, triggered from OnFrame, pays
 * the sum into the wallet. _isSpawning and _isPicking keep lay-out and pick-up apart. An amount
 * moves from _stackQueue to _stackMoneys, _flyingAmounts and _pickingAmount in turn, and Save
 * reads all four, so a step that moves money must keep them in agreement.
 */
#include "game/world/sites/stack/MoneyStack.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Transform.hpp"
#include "engine/text/Format.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/actors/money/MoneyPickup.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/feedback/WorldGuide.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SlotKey.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MoneyStack);

namespace {
// JeepBehaviour reports its INCOME progress with the same number, so the two have to change
// together.
constexpr int kIncomeFlag = 10000;
}

void MoneyStack::Initialize() {
    InteractBeviour::Initialize();
    if (CurrencyDataBase* currencies = GameManager::Currency())
        _currencyData = currencies->GetCurrency(CURRENCY_TYPE::MONEY);
    if (!_currencyData)
        engine::Log::Error("[MoneyStack] '" + GetObject()->Path() +
                           "' finds no MONEY currency: payments cannot be laid out");
    IItemBubbles& bubbles = Upward<IItemBubbles>(GetWorld());
    if (!_bubbleStack) {
        _bubbleStack = bubbles.GetStackBubble();
        if (IStackBubble* bubble = IItemBubbles::As<IStackBubble>(_bubbleStack.Get()))
            bubble->InitializeCurrency(CURRENCY_TYPE::MONEY, &GetTransform());
    }
    if (!_bubbleMoney) {
        _bubbleMoney = bubbles.GetMoneyBubble();
        if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get()))
            bubble->SetTarget(&GetTransform(), true);
    }
    // Comes last because registering restores the slot: Load lays elements out at once and needs
    // the currency for them and the stack bubble for their sum.
    GameManager::RegisterSave(SaveKey(), this);
}

std::string MoneyStack::SaveKey() const {
    return SlotKey::MoneyStack(GameManager::CurrentStageID());
}

bool MoneyStack::IsFull() const {
    return Count() >= MoneyMaxAmount;
}

MoneyBehaviour* MoneyStack::GetMoney(int index) const {
    return index >= 0 && index < Count() ? _stackMoneys[static_cast<size_t>(index)].Get() : nullptr;
}

// Three goods at 5 report 15 to the wallet data in one call and queue 5, 5, 5, which become three
// elements. The product is formed in 64 bits so that a large sale does not overflow int.
void MoneyStack::AddMoneyStack(int itemPrice, int itemAmount) {
    if (UserCurrency* currency = UserDataManager::Currency(); currency && itemPrice > 0 && itemAmount > 0)
        currency->LayOnStack(static_cast<int64_t>(itemPrice) * itemAmount);
    for (int i = 0; i < itemAmount; ++i)
        _stackQueue.push_back(itemPrice);
    // A running SpawnRoutine finds the new entries by itself, and PickRoutine calls StartSpawn
    // when it ends, so nothing is left waiting in the queue.
    if (!_isSpawning && !_isPicking) StartSpawn();
}

void MoneyStack::StartSpawn() {
    _spawnRoutine = StartRoutine(SpawnRoutine());
}

engine::Routine MoneyStack::SpawnRoutine() {
    while (!_stackQueue.empty()) {
        _isSpawning = true;
        const int value = _stackQueue.front();
        // No wait may come between taking the amount off the queue and laying it out. A save made
        // there would find it in neither place.
        _stackQueue.pop_front();
        if (value <= 0) continue;
        CreateMoneyBehaviour(value);
        co_await engine::Seconds(GameManager::Config().MONEY_SPAWN_DELAY);
    }
    // Reached once the queue has run dry, so the "full" sign appears after the whole lay-out and
    // not in the middle of it.
    if (IsFull()) {
        if (IStackBubble* bubble = IItemBubbles::As<IStackBubble>(_bubbleStack.Get())) bubble->Close();
        ShowFullSign(true);
    }
    _isSpawning = false;
}

void MoneyStack::CreateMoneyBehaviour(int amount) {
    MoneyBehaviour* money = _currencyData ? _currencyData->GetPooledObject() : nullptr;
    if (!money) {
        engine::Log::Error(
            engine::Format("[MoneyStack] no money element to lay out a payment of {0}", amount));
        return;
    }
    engine::Transform& t = money->GetTransform();
    t.SetParent(nullptr, true);
    // Count() is the index of the new element only as long as it has not been appended, so the
    // emplace_back has to stay below this line.
    t.SetPosition(GetTransform().Position() + GetElementLocalPosition(Count()));
    t.SetRotation(engine::math::Euler(0, engine::Random::Range(-10.0f, 10.0f), 0));
    t.SetLocalScale(engine::Vec3(1));
    money->Initialize(amount);

    IStackBubble* bubble = IItemBubbles::As<IStackBubble>(_bubbleStack.Get());
    // A sum of 0 marks the first element after an empty stack or a pick-up, which is when the
    // bubble has to be shown again.
    if (_stackAmount <= 0 && bubble) _bubbleStack->GetObject()->SetActive(true);
    _stackAmount = Currency::Saturate(static_cast<int64_t>(_stackAmount) + amount);
    if (bubble) bubble->SetStackAmount(_stackAmount);
    _stackMoneys.emplace_back(money);
}

// Rows spread along x, columns along z, and a new layer starts when the grid is full. With 3 rows,
// 4 columns and a MoneyHeight of 0.2, index 17 falls in layer 1 at row 1, column 1: x is 0, y is
// 0.3 and z is a tenth of the box depth below the middle.
engine::Vec3 MoneyStack::GetElementLocalPosition(int index) const {
    // The scene can set rows and columns, so both divisors are held to at least 1.
    const int perLayer = std::max(1, _rows * _columns);
    const int columns = std::max(1, _columns);
    const int layer = index / perLayer;
    const int i = index % perLayer;
    const int r = i / columns;
    const int c = i % columns;
    const float sizeX = _boxSize.x;
    const float sizeZ = _boxSize.z;
    const float x = sizeX / static_cast<float>(_rows + 1) * static_cast<float>(r + 1) - sizeX * 0.5f;
    const float y = MoneyHeight * static_cast<float>(layer + 1) - MoneyHeight * 0.5f;
    const float z = sizeZ / static_cast<float>(_columns + 1) * static_cast<float>(c + 1) - sizeZ * 0.5f;
    return {x, y, z};
}

void MoneyStack::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    engine::Ref<engine::Object> target = player ? player->GetObject() : nullptr;
    if (!target)
        if (CharacterBehaviour* character = _player.Get()) target = character->GetObject();
    StartRoutine(PickRoutine(target));
}

// Sends the elements off in batches. Elements stay in _stackMoneys until the last batch has gone,
// with _sentCount marking how far it got, so Count() does not shrink during the pick-up.
engine::Routine MoneyStack::PickRoutine(engine::Ref<engine::Object> target) {
    if (_isPicking || _stackMoneys.empty() || !target) co_return;

    _stackAmount = 0;
    _isPicking = true;
    if (IStackBubble* bubble = IItemBubbles::As<IStackBubble>(_bubbleStack.Get())) bubble->Close();
    ShowFullSign(false);
    // The interrupted lay-out keeps its remaining amounts in _stackQueue, and the StartSpawn at
    // the end goes on with them.
    if (_isSpawning) {
        _isSpawning = false;
        StopRoutine(_spawnRoutine);
    }

    if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get()))
        bubble->SetTarget(&target->GetTransform(), true);
    WorldFeedback::PlaySound("MoneyCollect", 0.5f);
    WorldFeedback::Vibrate(25);

    const int n = Count();
    // A fifth of the stack per batch, rounded down: 48 elements go as five batches of 9 and one of
    // 3. Fewer than five would give 0 and never advance, hence the minimum of 1.
    const int batch = std::max(1, n / 5);
    // The flight can outlast this stack, so the callback holds a handle and checks it instead of
    // capturing the pointer.
    engine::Ref<MoneyStack> self(this);
    _sentCount = 0;
    while (_sentCount < static_cast<size_t>(n)) {
        const size_t end = std::min(static_cast<size_t>(n), _sentCount + static_cast<size_t>(batch));
        for (; _sentCount < end; ++_sentCount) {
            MoneyBehaviour* money = _stackMoneys[_sentCount].Get();
            engine::Object* to = target.Get();
            if (!money || !to) continue;
            WorldFeedback::PlaySound("SFX_UI_Appear_1", 0.1f);
            // Noted before the flight starts, so the arrival callback finds its entry however soon
            // it is called.
            _flyingAmounts.push_back(money->Amount());
            money->Picking(&to->GetTransform(), [self](int amount) {
                MoneyStack* stack = self.Get();
                if (!stack) return;
                auto& flying = stack->_flyingAmounts;
                // Elements of equal worth are interchangeable here: removing the first match
                // leaves the right amounts in flight whichever one landed.
                if (auto it = std::find(flying.begin(), flying.end(), amount); it != flying.end())
                    flying.erase(it);
                stack->PickMoney(amount);
            });
        }
        co_await engine::Seconds(GameManager::Config().ITEM_PICK_SPEED);
    }

    // Clearing drops no new money, since payments during a pick-up stay in the queue. _sentCount
    // must return to 0 together with it, or Save would skip the first elements of the next
    // lay-out.
    _stackMoneys.clear();
    _sentCount = 0;
    _isPicking = false;
    StartSpawn();
}

void MoneyStack::PickMoney(int amount) {
    MoneyPickup::Arrive(amount, _pickingAmount, _pickingTimer, _bubbleMoney.Get());
}

void MoneyStack::OnFrame() {
    if (MoneyPickup::IsDue(_pickingAmount, _pickingTimer)) ClaimMoney();
}

// Takes whatever has gathered by now. Elements still flying are not part of it; they start a new
// sum when they arrive.
void MoneyStack::ClaimMoney() {
    const int amount = _pickingAmount;
    if (UserCurrency* currency = UserDataManager::Currency())
        currency->Add(CURRENCY_TYPE::MONEY, amount, MoneyFlow::Claim);
    WorldGuide::Progress(QUEST_TYPE::INCOME, kIncomeFlag, amount);
    _pickingAmount = 0;
    if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get())) bubble->Close();
}

void MoneyStack::ShowFullSign(bool show) {
    if (show && !_bubbleFull) _bubbleFull = Upward<IItemBubbles>(GetWorld()).CreateFullBubble();
    IFullBubble* bubble = IItemBubbles::As<IFullBubble>(_bubbleFull.Get());
    if (!bubble) return;
    if (show) {
        _bubbleFull->GetObject()->SetActive(true);
        bubble->InitializeBubble(&GetTransform(), false);
    } else {
        bubble->Close();
    }
}

std::string MoneyStack::Save() {
    // Every amount not yet credited, in stack order: what has reached the
    // farmer, what is flying to him, what still lies on the stack and what
    // has been paid but not laid out yet.
    MoneyStackSaveInfo info;
    if (_pickingAmount > 0) info.Amounts.push_back(_pickingAmount);
    for (int amount : _flyingAmounts)
        info.Amounts.push_back(amount);
    // Starts at the first unsent element. The sent ones are already covered by _flyingAmounts or
    // _pickingAmount and would otherwise be saved twice.
    for (size_t i = std::min(_sentCount, _stackMoneys.size()); i < _stackMoneys.size(); ++i)
        if (const MoneyBehaviour* money = _stackMoneys[i].Get()) info.Amounts.push_back(money->Amount());
    for (int amount : _stackQueue)
        if (amount > 0) info.Amounts.push_back(amount);
    return SaveRecord::Write(info);
}

// Trims the amounts in two steps, first the sum and then the number of elements, and lays the
// result out directly, past the queue and its delay. The wallet data is not told of a payment
// again.
void MoneyStack::Load(const std::string& payload, ReadReport& report) {
    MoneyStackSaveInfo info;
    if (!SaveRecord::Read(payload, info, SaveKey(), report)) return;
    // The stack's money is credited as one sum, which the wallet holds in 32
    // bits: what lies beyond that is more than the game can have laid out.
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    int64_t total = 0;
    size_t kept = 0;
    for (; kept < info.Amounts.size(); ++kept) {
        // The amount that crosses the limit is cut to what still fits: after 2147483640 a further
        // 10 becomes 7, and all later amounts are dropped. If nothing fits, that element goes as
        // well.
        if (total + info.Amounts[kept] > kMost) {
            int64_t all = total;
            for (size_t i = kept; i < info.Amounts.size(); ++i)
                all += info.Amounts[i];
            info.Amounts[kept] = static_cast<int>(kMost - total);
            info.Amounts.resize(info.Amounts[kept] > 0 ? kept + 1 : kept);
            report.repairs.push_back(
                engine::Format("{0}: the amounts add up to {1}, more than the wallet holds; "
                               "{2} is used",
                               SaveKey(), all, kMost));
            break;
        }
        total += info.Amounts[kept];
    }
    // At most kMaxSavedElements elements are laid out; the money of any
    // further ones goes onto the last, so nothing saved is lost and the
    // load stays short whatever the slot claims.
    if (info.Amounts.size() > kMaxSavedElements) {
        // With 1003 amounts, those at 1000 to 1002 are added to the one at 999. The sum was
        // limited above, so for amounts that are not negative the result fits an int.
        int64_t rest = 0;
        for (size_t i = kMaxSavedElements; i < info.Amounts.size(); ++i)
            rest += info.Amounts[i];
        report.repairs.push_back(
            engine::Format("{0}: {1} amounts, more than a stack lays out; their money is "
                           "laid out as {2} elements",
                           SaveKey(), info.Amounts.size(), kMaxSavedElements));
        info.Amounts.resize(kMaxSavedElements);
        info.Amounts.back() = static_cast<int>(info.Amounts.back() + rest);
    }
    for (int amount : info.Amounts)
        CreateMoneyBehaviour(amount);
}

void MoneyStack::OnDestroyed() {
    // The bubbles this stack owns go with it.
    for (engine::Component* bubble : {_bubbleStack.Get(), _bubbleMoney.Get(), _bubbleFull.Get()})
        if (bubble) GetWorld().Destroy(bubble->GetObject());
}

} // namespace game
