/*
 * Combines the settings of the canvas groups that apply to an object, walking from it up through
 * its parents.
 */
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

namespace {
template <class F> void ForEachGroup(const Object* o, F&& f) {
    for (; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group contributes nothing and cannot stop the walk either.
            if (!g->Enabled()) continue;
            f(*g);
            // The group's own settings count before the walk ends here.
            if (g->IgnoreParentGroups()) return;
        }
}
} // namespace

float CanvasGroup::GroupAlpha(const Object* o) {
    float a = 1;
    ForEachGroup(o, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::GroupInteractable(const Object* o) {
    bool v = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { v = v && g.Interactable(); });
    return v;
}

bool CanvasGroup::GroupBlocksRaycasts(const Object* o) {
    bool v = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { v = v && g.BlocksRaycasts(); });
    return v;
}

} // namespace engine
