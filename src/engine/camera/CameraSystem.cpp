#include "engine/camera/CameraSystem.hpp"

#include <algorithm>

#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraBrain.hpp"
#include "engine/camera/CameraShake.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace engine {

namespace {

template <class T> void AddTo(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

template <class T> void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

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
    AddTo(_cameras, c);
}
void CameraSystem::Remove(Camera* c) {
    RemoveFrom(_cameras, c);
}
void CameraSystem::Add(VirtualCamera* c) {
    AddTo(_virtualCameras, c);
}
void CameraSystem::Remove(VirtualCamera* c) {
    RemoveFrom(_virtualCameras, c);
}
void CameraSystem::Add(CameraBrain* b) {
    AddTo(_brains, b);
}
void CameraSystem::Remove(CameraBrain* b) {
    RemoveFrom(_brains, b);
}
void CameraSystem::Add(CameraShake* s) {
    AddTo(_shakes, s);
}
void CameraSystem::Remove(CameraShake* s) {
    RemoveFrom(_shakes, s);
}

void CameraSystem::OnCameraBrain() {
    // Copies: an update may switch cameras on or off.
    const auto brains = _brains;
    for (const auto& b : brains)
        if (Usable(b)) b->UpdateBrain();
    const auto shakes = _shakes;
    for (const auto& s : shakes)
        if (Usable(s)) s->UpdateShake();
}

} // namespace engine
