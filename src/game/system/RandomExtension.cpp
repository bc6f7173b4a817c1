/*
 * Every draw goes through Generator, which builds the thread's engine on first use, so a thread
 * takes the lock at most once, and not at all if Seed ran first.
 */
#include "game/system/RandomExtension.hpp"

#include <chrono>
#include <memory>
#include <mutex>

namespace game {
namespace {
std::mutex g_globalLock;
std::mt19937& Global() {
    static std::mt19937 global(
        static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return global;
}
thread_local std::unique_ptr<std::mt19937> t_local;
} // namespace

std::mt19937& RandomExtension::Generator() {
    if (!t_local) {
        uint32_t seed;
        {
            std::lock_guard<std::mutex> lock(g_globalLock);
            seed = Global()();
        }
        t_local = std::make_unique<std::mt19937>(seed);
    }
    return *t_local;
}

void RandomExtension::Seed(uint32_t seed) {
    t_local = std::make_unique<std::mt19937>(seed);
}

int RandomExtension::Next() {
    return std::uniform_int_distribution<int>(0, 0x7FFFFFFF - 1)(Generator());
}

int RandomExtension::Next(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so max - 1 keeps max out: Next(0, 10) gives 0 to 9.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float RandomExtension::Next(float min, float max) {
    const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
    // Some standard libraries can round a float draw up to 1.0; such a draw counts as 0.
    return (max - min) * (u < 1.0f ? u : 0.0f) + min;
}

} // namespace game
