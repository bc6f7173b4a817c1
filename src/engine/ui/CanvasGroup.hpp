#pragma once
// Settings for a whole subtree of UI objects: its alpha multiplies the
// drawing alpha of everything below; with `interactable` off no button,
// toggle or slider below responds; with `blocksRaycasts` off the pointer
// passes through everything below to what lies underneath. Groups nest (their
// alphas multiply, any group switching a flag off wins) until a group that
// ignores its parent groups.
//
//   { "type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true }
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = math::Clamp01(a); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    void OnCreated() override { _alpha = math::Clamp01(_alpha); }

    // The combined settings of the enabled groups on `o` and above it.
    static float GroupAlpha(const Object* o);
    static bool GroupInteractable(const Object* o);
    static bool GroupBlocksRaycasts(const Object* o);

    template <class F> static void Describe(F& f) {
        f.Field("alpha", &CanvasGroup::_alpha)
            .Field("interactable", &CanvasGroup::_interactable)
            .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
    }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
