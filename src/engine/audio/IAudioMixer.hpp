#pragma once
// Where audio sources send their sounds. A voice is one playing sound: a clip
// at a volume, once or looping, until it ends or is stopped. The window front
// end gives a mixer that is heard; headless runs keep the silent one.
#include <cstdint>

#include "engine/audio/AudioClip.hpp"

namespace engine {

using VoiceId = uint64_t;

class IAudioMixer {
public:
    virtual ~IAudioMixer() = default;
    virtual void StartVoice(VoiceId voice, const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
};

class SilentMixer final : public IAudioMixer {
public:
    void StartVoice(VoiceId, const AudioClipPtr&, float, bool) override {}
    void StopVoice(VoiceId) override {}
    void SetVoiceVolume(VoiceId, float) override {}
};

} // namespace engine
