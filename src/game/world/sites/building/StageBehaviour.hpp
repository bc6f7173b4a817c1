#pragma once
// A stage entry marker: shows the stage's model and entrance while the stage
// is open and its lock while it is closed. The game places none; kept for
// scenes that show other stages.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace game {

class StageData;

class StageBehaviour : public engine::Component {
public:
    int StageID = 0;

    void Initialize();

    template <class F> static void Describe(F& f) {
        f.Field("StageID", &StageBehaviour::StageID)
            .Field("StartPosition", &StageBehaviour::StartPosition)
            .Field("StageModel", &StageBehaviour::StageModel)
            .Field("LockObject", &StageBehaviour::LockObject)
            .Field("EnterObject", &StageBehaviour::EnterObject);
    }

    engine::Ref<engine::Object> StartPosition;
    engine::Ref<engine::Object> StageModel;
    engine::Ref<engine::Object> LockObject;
    engine::Ref<engine::Object> EnterObject;

private:
    StageData* _stageData = nullptr;
};

} // namespace game
