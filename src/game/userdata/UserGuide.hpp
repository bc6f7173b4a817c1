#pragma once
// The guide quest line: which step of the guide table is current and how far
// it has progressed. A step whose target is reached is completed at once.
#include <utility>

#include "game/specdata/SpecGuide.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

class UserGuide : public UserDataBase {
public:
    // Stored.
    int GuideIndex = 0;
    int GuideProgress = 0;
    bool IsCurrentGuideComplete = false;

    template <class F> static void Fields(F& f) {
        f.Field("GuideIndex", &UserGuide::GuideIndex, &UserGuide::SoundIndex)
            .Field("GuideProgress", &UserGuide::GuideProgress, SaveCheck::AtLeast{0})
            .Field("IsCurrentGuideComplete", &UserGuide::IsCurrentGuideComplete);
        BaseFields(f);
    }
    // From 0 to the number of guide rows (the guide is over).
    static int SoundIndex(const UserGuide& part, int index);

    // Not stored.
    bool IsGuideOver = false;
    int AlreadyProgressed = 0;
    const SpecGuide* CurrentSpec() const { return _current; }

    // Attaches the current step, then passes every step already complete.
    void Initialize() override;
    // Attaches the step at GuideIndex (GuideProgress is left as it is).
    void UpdateSpec();
    int GetProgress();
    // Progress derived from the saved records: a BUILD step counts its
    // building's level + 1 (0 while closed), an UPGRADE step its upgrade's
    // level. Not found for other steps and for a target that has no record.
    std::pair<bool, int> TryGetSavedProgress(QUEST_TYPE type, int flag);
    void Progress(QUEST_TYPE type, int flag, int amount);
    bool TryClaimReward();
    void CheckGuideClear();
    // Completes the current step and moves on; does nothing once the guide is over.
    void ForceClear();
    void StartGuide(int position);

    void CheckGuideHand() {}
    void OnGuideClear() {}

private:
    const SpecGuide* _current = nullptr;
};

} // namespace game
