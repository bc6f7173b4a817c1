#pragma once
// The factory board: the input good and how many make a batch, the product
// and the batch output ("x2" from 2 up), the loaded count "4/6" (red while
// short, white once enough) and the production countdown ("5s", a bar).
//
//   board->Initialize(ITEM_TYPE::TOMATO, ITEM_TYPE::KETCHUP, 6, 2);   // 3 input per product, 2 per batch
//   board->Place(4);                            // "4/6" in red
//   board->StartProgress(5.0f);                 // counts down every frame
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/widget/SecondsLabel.hpp"
#include "game/world/sites/factory/IFactoryBoard.hpp"

namespace game {

class UIGame_Factory : public engine::Component, public IFactoryBoard {
public:
    static constexpr engine::Color SHORT_COLOR{1, 0, 0, 1};
    static constexpr engine::Color ENOUGH_COLOR{1, 1, 1, 1};

    // Icons come from the item catalogue; a kind it lacks shows no icon.
    void Initialize(ITEM_TYPE requireItem, ITEM_TYPE resultItem, int requireAmount,
                    int productAmount) override;
    void Place(int placeAmount) override;
    void StartProgress(float duration) override;
    void StopProgress();

    bool IsRunning() const { return _duration > 0; }
    int RequireAmount() const { return _requireAmount; }

    void OnFrame() override;

    template <class F> static void Describe(F& f) {
        f.Field("_imgRequireItem", &UIGame_Factory::_imgRequireItem)
            .Field("_txtRequireAmount", &UIGame_Factory::_txtRequireAmount)
            .Field("_txtProductAmount", &UIGame_Factory::_txtProductAmount)
            .Field("_imgResultItem", &UIGame_Factory::_imgResultItem)
            .Field("_txtResultAmount", &UIGame_Factory::_txtResultAmount)
            .Field("_imgPlaceItem", &UIGame_Factory::_imgPlaceItem)
            .Field("_txtPlacedAmount", &UIGame_Factory::_txtPlacedAmount)
            .Field("_slider", &UIGame_Factory::_slider)
            .Field("_txtTimer", &UIGame_Factory::_txtTimer);
    }

private:
    engine::Ref<engine::Image> _imgRequireItem;
    engine::Ref<engine::Text> _txtRequireAmount;
    engine::Ref<engine::Text> _txtProductAmount;
    engine::Ref<engine::Image> _imgResultItem;
    engine::Ref<engine::Text> _txtResultAmount;
    engine::Ref<engine::Image> _imgPlaceItem;
    engine::Ref<engine::Text> _txtPlacedAmount;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _txtTimer;
    SecondsLabel _timerLabel;
    float _duration = 0;
    float _timer = 0;
    int _requireAmount = 0;
};

} // namespace game
