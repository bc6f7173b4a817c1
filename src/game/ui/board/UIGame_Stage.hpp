#pragma once
// A stage entry widget (no screen of the game uses it): the stage's farm name,
// a selected look and a lock.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class SpecStage;
class StageData;

class UIGame_Stage : public engine::Component {
public:
    int ID = 0;

    void Initialize();
    void Refresh();
    void OnClickStage() {}
    void SetStage(StageData* stage) { _stage = stage; }

    template <class F> static void Describe(F& f) {
        f.Field("_goSelected", &UIGame_Stage::_goSelected)
            .Field("_goLock", &UIGame_Stage::_goLock)
            .Field("_txtName", &UIGame_Stage::_txtName)
            .Field("ID", &UIGame_Stage::ID);
    }

private:
    engine::Ref<engine::Object> _goSelected;
    engine::Ref<engine::Object> _goLock;
    engine::Ref<engine::Text> _txtName;
    const SpecStage* _specStage = nullptr;
    StageData* _stage = nullptr;
};

} // namespace game
