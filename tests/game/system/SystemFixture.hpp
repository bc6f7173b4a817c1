#pragma once
// A world with a bare system object: SystemManager (switched off, so no boot
// runs), the event bus and DontDestroy on one object.
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/system/DontDestroy.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/SystemManager.hpp"

namespace systemtest {

struct SystemWorld {
    explicit SystemWorld(engine::WorldOptions options = {}) : world(std::move(options)) {
        engine::Log::ClearCaptured();
        system = world.CreateObject("SystemManager");
        bus = system->AddComponent<game::EventManager>();
        manager = system->AddComponent<game::SystemManager>();
        manager->SetEnabled(false);
        system->AddComponent<game::DontDestroy>();
    }
    void Step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }
    engine::World world;
    engine::Object* system = nullptr;
    game::EventManager* bus = nullptr;
    game::SystemManager* manager = nullptr;
};

} // namespace systemtest
