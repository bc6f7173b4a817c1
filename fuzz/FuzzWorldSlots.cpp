// The world's save slots on fuzzed payloads: the first stage is played into
// once, then each input is handed to one of its saved parts (the first byte
// picks which), the frame runs, and the part must save again. A payload is
// taken or refused with a logged error; nothing may throw. The stage is
// entered again now and then, so the goods laid out by earlier inputs do not
// pile up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "engine/core/World.hpp"
#include "game/world/stage/save/ISave.hpp"
#include "support/HeadlessGame.hpp"

namespace {
std::unique_ptr<testsupport::HeadlessGame> g_game;
std::string g_stage;
size_t g_runs = 0;
size_t g_objectsAtEntry = 0;

std::vector<game::ISave*> Slots() {
    std::vector<game::ISave*> out;
    for (auto* c : g_game->World().FindObjectsOfType<engine::Component>())
        if (auto* s = dynamic_cast<game::ISave*>(c)) out.push_back(s);
    return out;
}

void EnterStage() {
    if (!g_stage.empty()) g_game->World().LoadScene(g_stage);
    g_game->Step(2);
    g_game->RunUntil(60 * 60, [] { return g_game->World().ActiveSceneName().rfind("Farm_", 0) == 0; });
    g_stage = g_game->World().ActiveSceneName();
    g_game->Step(30);
    g_objectsAtEntry = g_game->World().ObjectCount();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    g_game = std::make_unique<testsupport::HeadlessGame>();
    g_game->Boot();
    EnterStage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (++g_runs % 500 == 0 || g_game->World().ObjectCount() > g_objectsAtEntry * 4 + 1000) EnterStage();
    const std::vector<game::ISave*> slots = Slots();
    if (slots.empty()) return 0;
    game::ISave* slot = slots[data[0] % slots.size()];
    const engine::Ref<engine::Component> owner(dynamic_cast<engine::Component*>(slot));
    const std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        game::ReadReport report;
        slot->Load(payload, report);
        g_game->Step(1);
        if (owner) (void)slot->Save();
    } catch (const std::exception& e) {
        fuzzsupport::Fault("world slot", &e);
    } catch (...) {
        fuzzsupport::Fault("world slot", nullptr);
    }
    engine::Log::ClearCaptured();
    return 0;
}
