#pragma once
// The world's audio: clips by name from data/sounds/<name>.wav (loaded once
// and kept), the mixer that sources play through (silent unless the front end
// sets one) and voice numbers.
//
//   auto& audio = world.Service<engine::AudioSystem>();
//   engine::AudioClipPtr clip = audio.GetClip("PickUp");   // nothing, and an error logged, when missing
//   audio.SetMixer(std::make_unique<MyMixer>());
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/IAudioMixer.hpp"
#include "engine/core/World.hpp"

namespace engine {

class AudioSystem final : public WorldService {
public:
    explicit AudioSystem(World& world);
    ServicePriority Priority() const override { return ServicePriority::Audio; }
    ~AudioSystem() override;
    static AudioSystem& Current();

    // The clip of that name, or nothing with an error logged naming the file.
    AudioClipPtr GetClip(std::string_view name);
    // The same without logging; `error` tells why there is none.
    AudioClipPtr FindClip(std::string_view name, std::string* error = nullptr);
    // Makes a clip known under its name (stand-ins, tests).
    void AddClip(AudioClipPtr clip);
    std::string ClipPath(std::string_view name) const;

    IAudioMixer& Mixer() { return *_mixer; }
    void SetMixer(std::unique_ptr<IAudioMixer> mixer);
    VoiceId NewVoice() { return _nextVoice++; }
    // Real seconds since the world started; sounds play in real time.
    double Now() const;

private:
    World& _world;
    std::unique_ptr<IAudioMixer> _mixer;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
    VoiceId _nextVoice = 1;
};

} // namespace engine
