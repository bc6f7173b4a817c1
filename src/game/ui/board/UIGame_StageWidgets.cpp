// The stage-exit button, the stage entry widget and the worker slot widget.
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecStage.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/board/UIGame_Bubble_Worker_Slot.hpp"
#include "game/ui/board/UIGame_Stage.hpp"
#include "game/ui/board/UIGame_Stage_Exit.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_Stage_Exit);
ENGINE_REGISTER_COMPONENT(UIGame_Stage);
ENGINE_REGISTER_COMPONENT(UIGame_Bubble_Worker_Slot);

void UIGame_Stage_Exit::OnStart() {
    // The listener captures this, so its connection is stored in the component and must not
    // outlive it.
    if (engine::Button* b = _button.Get()) _exitClick = b->onClick.Connect([this] { OnClickExit(); });
}

void UIGame_Stage_Exit::OnClickExit() {
    if (SceneHandler* scenes = SystemManager::Scene()) scenes->LoadSceneAsync(EXIT_SCENE);
}

void UIGame_Stage::Initialize() {
    // ID must be set before this runs. An ID with no stage behind it gives an empty name, which
    // also clears a text left from before.
    _specStage = SpecStage::Find(ID);
    if (engine::Text* name = _txtName.Get()) name->SetText(_specStage ? _specStage->farmName : std::string());
    Refresh();
}

void UIGame_Stage::Refresh() {
    // Without stage data the entry shows as locked and not selected. SetStage does not redraw, so
    // call Refresh after it, or set the stage before Initialize.
    if (engine::Object* selected = _goSelected.Get()) selected->SetActive(_stage && _stage->IsSelected);
    if (engine::Object* lock = _goLock.Get()) lock->SetActive(!_stage || !_stage->IsOpen);
}

namespace {
// The crop's icon on the image, or false (logged) when the catalogue lacks it.
bool ShowCrop(const engine::Ref<engine::Image>& image, bool active, ITEM_TYPE itemType) {
    engine::Image* crop = image.Get();
    // Set before the lookup, so an unknown crop still shows or hides the image as asked, but with
    // its earlier sprite. The result tells only whether the item was found: a missing image still
    // returns true.
    if (crop) crop->GetObject()->SetActive(active);
    ItemInfoManager* items = GameManager::Item();
    ItemInfo* item = items ? items->GetItem(itemType) : nullptr;
    if (!item) {
        engine::Log::Error(engine::Format("ItemInfo is null : {0}", itemType));
        return false;
    }
    if (crop) crop->SetSprite(item->Icon());
    return true;
}
} // namespace

void UIGame_Bubble_Worker_Slot::SetCropImage(bool active, ITEM_TYPE itemType, ITEM_TYPE itemType2) {
    UIWidgetHelper::Show(_imgEnable.Get(), active);
    UIWidgetHelper::Show(_imgDisable.Get(), !active);
    // When the first crop is unknown, the second image is left untouched and keeps its state from
    // the previous call. The lookup runs for inactive slots too, so a disabled slot also needs
    // known item types.
    if (!ShowCrop(_imgCrop1, active, itemType)) return;
    ShowCrop(_imgCrop2, active, itemType2);
}

void UIGame_Bubble_Worker_Slot::SetCropImage(bool active, ITEM_TYPE itemType) {
    UIWidgetHelper::Show(_imgEnable.Get(), active);
    UIWidgetHelper::Show(_imgDisable.Get(), !active);
    // A slot that showed two crops before would otherwise keep the old second icon beside the new
    // one.
    UIWidgetHelper::Show(_imgCrop2.Get(), false);
    ShowCrop(_imgCrop1, active, itemType);
}

} // namespace game
