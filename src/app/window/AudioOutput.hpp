#pragma once
// Sound through SDL's own audio: the engine's mixer interface on an SDL
// audio device (44.1 kHz stereo, 16-bit). VoiceMixer is the mixing itself,
// kept free of the device so it can be tested: every playing voice is read at
// its clip's rate (stepped to the output rate), scaled by its volume and the
// master volume, summed and clipped. Voices that end are dropped.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioMixer.hpp"

namespace app::window {

class VoiceMixer {
public:
    explicit VoiceMixer(int outputRate = 44100) : _rate(outputRate) {}

    void Start(engine::VoiceId id, const engine::AudioClipPtr& clip, float volume, bool loop);
    void Stop(engine::VoiceId id) { _voices.erase(id); }
    void SetVolume(engine::VoiceId id, float volume);
    void SetMaster(float volume) { _master = volume; }
    // Fills `frames` stereo frames (interleaved left, right).
    void Mix(int16_t* out, int frames);
    size_t Playing() const { return _voices.size(); }

private:
    struct Voice {
        engine::AudioClipPtr clip;
        double position = 0; // in clip frames
        float volume = 1;
        bool loop = false;
    };
    int _rate;
    float _master = 1;
    std::unordered_map<engine::VoiceId, Voice> _voices;
    std::vector<float> _scratch;
};

class SdlAudioMixer final : public engine::IAudioMixer {
public:
    // Opens the default audio device; with none (or `muted`) everything is
    // taken and nothing is heard.
    explicit SdlAudioMixer(bool muted);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    bool IsOpen() const { return _device != 0; }
    void StartVoice(engine::VoiceId voice, const engine::AudioClipPtr& clip, float volume,
                    bool loop) override;
    void StopVoice(engine::VoiceId voice) override;
    void SetVoiceVolume(engine::VoiceId voice, float volume) override;
    // Pauses the device while the game is paused (minimised).
    void SetPaused(bool paused);

private:
    static void Callback(void* self, Uint8* stream, int len);
    SDL_AudioDeviceID _device = 0;
    VoiceMixer _mixer;
};

} // namespace app::window
