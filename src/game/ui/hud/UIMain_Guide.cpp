/*
 * Drives the guide panel from the player's guide record. Refresh is the centre: it hides the
 * panel, shows the current step, or starts the completion display when the current row's id
 * differs from _lastGuideIndex. The display runs as a chain of tween callbacks, fill, punch,
 * finish, and finish calls Refresh again. While it runs, _isFxPlaying holds other refreshes back.
 * The cost label is kept up to date separately, after each frame.
 */
#include "game/ui/hud/UIMain_Guide.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/text/Format.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIMain_Guide);

namespace {
// Null when there is no guide data or the guide is over. A row therefore implies that the guide
// data exists, which ShowCurrent and StartCompletion rely on when they use it unchecked.
const SpecGuide* CurrentRow() {
    UserGuide* guide = UserDataManager::Guide();
    return guide && !guide->IsGuideOver ? guide->CurrentSpec() : nullptr;
}
} // namespace

void UIMain_Guide::OnStart() {
    if (engine::Button* claim = _btnClaim.Get())
        _claimClick = claim->onClick.Connect([this] { OnClickClaim(); });
    if (engine::Button* search = _btnSearch.Get())
        _searchClick = search->onClick.Connect([this] { OnClickSearch(); });
    const SpecGuide* row = CurrentRow();
    if (!row) {
        Show(false);
        return;
    }
    // Hiding itself is part of the panel's rule, so it keeps hearing GUIDE while hidden.
    RemoveListenerOnDisable = false;
    // Must be set before Refresh: left at -1, the id would differ from the current row and the
    // panel would open with a completion display.
    _lastGuideIndex = row->id;
    Refresh();
}

void UIMain_Guide::Show(bool show) {
    GetObject()->SetActive(show);
}

void UIMain_Guide::Refresh() {
    // Nothing is lost by returning here, since finish refreshes from the data as it is then. If
    // the guide goes from step 5 to 6 and on to 7 during the display, finish stores 6, Refresh
    // finds 7 and a second display starts.
    if (_isFxPlaying) return;
    const SpecGuide* row = CurrentRow();
    UserStage* stage = UserDataManager::Stage();
    // Tested before the ids are compared, so a finished guide or a step of another stage hides the
    // panel at once, without a completion display.
    if (!row || !stage || row->groupID != stage->CurrentStageID) {
        Show(false);
        return;
    }
    Show(true);
    if (row->id == _lastGuideIndex)
        ShowCurrent(*row);
    else
        StartCompletion(*row);
}

void UIMain_Guide::ShowCurrent(const SpecGuide& row) {
    UserGuide* guide = UserDataManager::Guide();
    // Progress made before the step is taken off both sides. With a row progress of 10, 4 already
    // made and a total of 7, the label reads "3/6" and the bar runs to 3 of 6, while the
    // description still gets the full 10.
    const int already = guide->AlreadyProgressed;
    const int target = row.progress - already;
    const auto [icon, subIcon] = GuideManager::GetQuestIcon(row.quest_type, row.flag);
    if (engine::Image* image = _imgIcon.Get()) image->SetSprite(icon);
    if (engine::Image* sub = _imgSubIcon.Get()) {
        sub->SetEnabled(static_cast<bool>(subIcon));
        sub->SetSprite(subIcon);
    }
    if (engine::Text* desc = _txtDesc.Get())
        desc->SetText(GuideManager::GetQuestDescription(row.quest_type, row.flag, row.progress));
    const int current = guide->GetProgress() - already;
    if (engine::Text* progress = _txtProgress.Get())
        progress->SetText(engine::Format("{0}/{1}", current, target));
    if (engine::Slider* slider = _sliderProgress.Get()) {
        slider->SetMaxValue(static_cast<float>(target));
        engine::UiTweens::Value(*slider, static_cast<float>(current), FILL_DURATION);
    }
    SetActive(_goComplete.Get(), false);
    SetActive(_goSearch.Get(), true);
    const bool hasCost = row.quest_type == QUEST_TYPE::BUILD || row.quest_type == QUEST_TYPE::UPGRADE;
    SetActive(_goCost.Get(), hasCost);
    if (hasCost) RefreshCost();
}

// Called with the new current row, not the finished one. Its id goes to finish, which stores it as
// _lastGuideIndex so that the following Refresh takes the ShowCurrent branch for this row.
void UIMain_Guide::StartCompletion(const SpecGuide& row) {
    _isFxPlaying = true;
    ++_completionCount;
    const int completedId = row.id;
    UserGuide* guide = UserDataManager::Guide();
    engine::Slider* slider = _sliderProgress.Get();
    const float finishedTarget = slider ? slider->MaxValue() : 0;
    if (engine::Text* progress = _txtProgress.Get())
        progress->SetText(engine::Format("{0}/{1}",
                                         static_cast<int>(finishedTarget) - guide->AlreadyProgressed,
                                         row.progress - guide->AlreadyProgressed));
    SetActive(_goComplete.Get(), true);
    SetActive(_goSearch.Get(), false);
    // The callbacks run later, when the panel may be gone, so they hold a handle and check it
    // instead of keeping this.
    engine::Ref<UIMain_Guide> self(this);
    auto finish = [self, completedId] {
        UIMain_Guide* panel = self.Get();
        if (!panel) return;
        panel->_isFxPlaying = false;
        panel->_lastGuideIndex = completedId;
        // The effect has played: it must not stay over the next step's text.
        SetActive(panel->_psClear.Get(), false);
        // Empties the bar so that the new step does not start from the finished step's full one.
        if (engine::Slider* bar = panel->_sliderProgress.Get()) bar->SetValue(0);
        panel->Refresh();
    };
    auto punch = [self, finish] {
        UIMain_Guide* panel = self.Get();
        if (!panel) return;
        if (engine::Text* progress = panel->_txtProgress.Get()) progress->SetText("Complete!");
        // Switching off first makes the switch on a real change even if the effect was left
        // active, so it plays from its start.
        if (engine::Object* effect = panel->_psClear.Get()) {
            effect->SetActive(false);
            effect->SetActive(true);
        }
        auto& tweens = engine::TweenManager::Current();
        // An earlier tween on the panel could still be writing its scale. It is killed first, then
        // the scale goes back to 1, so that repeated punches do not build on a half-finished one.
        // SetTarget below ties the punch to the same object for the next Kill.
        tweens.Kill(panel->GetObject());
        engine::Transform& t = panel->GetTransform();
        t.SetLocalScale(engine::Vec3(1));
        tweens.PunchScale(t, engine::Vec3(PUNCH), PUNCH_DURATION, 5, 0)
            ->SetTarget(panel->GetObject())
            .OnComplete(finish);
    };
    // The bar's maximum is still the finished step's, because ShowCurrent has not run for the new
    // row.
    if (slider) _fillTween = engine::UiTweens::Value(*slider, slider->MaxValue(), FILL_DURATION);
    if (_fillTween)
        _fillTween->OnComplete(punch);
    else
        punch();
}

// Looks the row up itself because OnAfterFrame calls it without one. BUILD shows the price less
// what is already placed, 500 with 120 placed giving 380; UPGRADE shows the upgrade's full cost.
void UIMain_Guide::RefreshCost() {
    const SpecGuide* row = CurrentRow();
    engine::Text* label = _txtCost.Get();
    if (!row || !label) return;
    int cost = 0;
    bool found = false;
    if (row->quest_type == QUEST_TYPE::BUILD) {
        UserBuilding* buildings = UserDataManager::Building();
        if (BuildingData* data = buildings ? buildings->GetBuildingData(row->flag) : nullptr) {
            cost = data->GetCost().second - data->PlacedAmount;
            found = true;
        }
    } else if (row->quest_type == QUEST_TYPE::UPGRADE) {
        UserUpgrade* upgrades = UserDataManager::Upgrade();
        if (Upgrade* upgrade = upgrades ? upgrades->GetUpgrade(row->flag) : nullptr) {
            cost = upgrade->GetCost();
            found = true;
        }
    } else {
        // Reached while a completion display leaves the old step's cost visible and the new row is
        // of another kind; the label then keeps its text.
        return;
    }
    if (!found) {
        // A step naming a record the player data does not have shows no cost.
        SetActive(_goCost.Get(), false);
        if (!_missingLogged) {
            engine::Log::Warning(
                engine::Format("UIMain_Guide: guide step {0} names {1} {2}, which has no record", row->id,
                               row->quest_type, row->flag));
            _missingLogged = true;
        }
        return;
    }
    // Missing currency data counts as not enough, so the cost turns red.
    UserCurrency* currencies = UserDataManager::Currency();
    const bool enough = currencies && currencies->IsEnough(CURRENCY_TYPE::MONEY, cost);
    label->SetText(std::to_string(cost));
    label->SetColor(enough ? ENOUGH_COLOR : NOT_ENOUGH_COLOR);
}

// Money and placed amounts can change without a GUIDE event, so a visible cost is recomputed each
// frame. Hiding _goCost, as a missing record does, also stops this until ShowCurrent switches it
// on again.
void UIMain_Guide::OnAfterFrame() {
    const engine::Object* cost = _goCost.Get();
    if (cost && cost->ActiveSelf()) RefreshCost();
}

// A refused claim leaves the panel as it is. After a granted one, Refresh starts the completion
// display if the current row has moved on.
void UIMain_Guide::OnClickClaim() {
    UserGuide* guide = UserDataManager::Guide();
    if (guide && guide->TryClaimReward()) Refresh();
}

void UIMain_Guide::OnClickSearch() {
    // The guide turns the camera to the step's target and points its arrow there.
    if (GuideManager* guide = GameManager::Guide()) guide->StartSearching();
}

// The fill tween writes to the slider and is stopped here rather than left to run on after the
// panel.
void UIMain_Guide::OnDestroyed() {
    if (_fillTween) _fillTween->Kill();
    EventListenerBehaviour::OnDestroyed();
}

void UIMain_Guide::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::GUIDE) Refresh();
}

} // namespace game
