/*
 * Keeps the clips known by name, the mixer and the clock that audio sources share. FindClip does
 * the lookup and loading, and GetClip adds only the logging. A new system starts with a silent
 * mixer, so sources can play before one is set.
 */
#include "engine/audio/AudioSystem.hpp"

#include <filesystem>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"

namespace engine {

AudioSystem::AudioSystem(World& world) : _world(world), _mixer(std::make_unique<SilentMixer>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
    return World::Current().Service<AudioSystem>();
}

std::string AudioSystem::ClipPath(std::string_view name) const {
    return (std::filesystem::path(_world.DataDir()) / "sounds" / (std::string(name) + ".wav")).string();
}

AudioClipPtr AudioSystem::FindClip(std::string_view name, std::string* error) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    if (!DocumentLibrary::IsValidName(name)) {
        if (error) *error = "'" + std::string(name) + "' is not a valid sound clip name";
        return nullptr;
    }
    AudioClipPtr clip = AudioClip::LoadWav(ClipPath(name), std::string(name), error);
    // Only successes are kept, so a failed name is tried on disk again next time.
    if (clip) _clips.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr AudioSystem::GetClip(std::string_view name) {
    std::string error;
    AudioClipPtr clip = FindClip(name, &error);
    if (!clip) Log::Error("sound clip '" + std::string(name) + "': " + error);
    return clip;
}

void AudioSystem::AddClip(AudioClipPtr clip) {
    // Replaces a clip of the same name; holders of the old one keep it through their shared
    // pointer.
    if (clip) _clips[clip->Name()] = std::move(clip);
}

void AudioSystem::SetMixer(std::unique_ptr<IAudioMixer> mixer) {
    // Null brings back the silent mixer, so Mixer() always has one to dereference.
    _mixer = mixer ? std::move(mixer) : std::make_unique<SilentMixer>();
}

double AudioSystem::Now() const {
    return _world.GetTime().unscaledTime;
}

} // namespace engine
