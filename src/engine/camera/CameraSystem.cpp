/*
 * Holds handles to the world's cameras, virtual cameras, brains and shakes, and chooses among them
 * by tag, priority and activation order. The lookups and the camera phase pass each handle through
 * Usable, so an entry that is gone or switched off is skipped. Brains run before shakes because a
 * shake adds its offset to the position a brain set in the same frame.
 */
#include "engine/camera/CameraSystem.hpp"

#include <algorithm>

#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraBrain.hpp"
#include "engine/camera/CameraShake.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "engine/core/RefList.hpp"

namespace engine {

namespace {

template <class T> bool Usable(const Ref<T>& r) {
    T* c = r.Get();
    return c && c->IsActiveAndEnabled();
}

} // namespace

CameraSystem::CameraSystem(World&) {}
CameraSystem::~CameraSystem() = default;

Camera* CameraSystem::MainCamera() const {
    Camera* first = nullptr;
    for (const auto& r : _cameras) {
        if (!Usable(r)) continue;
        // A tagged camera ends the search; an untagged one is only remembered, since a tagged one
        // may follow.
        if (r->GetObject()->CompareTag("MainCamera")) return r.Get();
        if (!first) first = r.Get();
    }
    return first;
}

VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : _virtualCameras) {
        if (!Usable(r)) continue;
        VirtualCamera* c = r.Get();
        // Given priority 10 with serial 3, priority 10 with serial 5, and priority 5 with serial
        // 9, the second wins.
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationSerial() > best->ActivationSerial()))
            best = c;
    }
    return best;
}

std::vector<VirtualCamera*> CameraSystem::VirtualCameras() const {
    std::vector<VirtualCamera*> out;
    for (const auto& r : _virtualCameras)
        if (Usable(r)) out.push_back(r.Get());
    return out;
}

void CameraSystem::Add(Camera* c) {
    AddLive(_cameras, c);
}
void CameraSystem::Remove(Camera* c) {
    RemoveLive(_cameras, c);
}
void CameraSystem::Add(VirtualCamera* c) {
    AddLive(_virtualCameras, c);
}
void CameraSystem::Remove(VirtualCamera* c) {
    RemoveLive(_virtualCameras, c);
}
void CameraSystem::Add(CameraBrain* b) {
    AddLive(_brains, b);
}
void CameraSystem::Remove(CameraBrain* b) {
    RemoveLive(_brains, b);
}
void CameraSystem::Add(CameraShake* s) {
    AddLive(_shakes, s);
}
void CameraSystem::Remove(CameraShake* s) {
    RemoveLive(_shakes, s);
}

void CameraSystem::OnCameraBrain() {
    // Copies: an update may switch cameras on or off. The copies keep their
    // room from frame to frame.
    _brainsNow.assign(_brains.begin(), _brains.end());
    for (const auto& b : _brainsNow)
        if (Usable(b)) b->UpdateBrain();
    // Copied after the brain loop, so it takes in what the brain updates changed in the shake
    // list.
    _shakesNow.assign(_shakes.begin(), _shakes.end());
    for (const auto& s : _shakesNow)
        if (Usable(s)) s->UpdateShake();
}

} // namespace engine
