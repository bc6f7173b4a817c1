/*
 * Mixes the playing clips into 16-bit stereo and feeds them to an SDL device. The game's calls
 * change the voice table while SDL's callback reads it through Mix on the audio thread, so each of
 * those calls holds the device lock. When muted, or when no device opens, _device stays 0 and the
 * calls return early.
 */
#include "app/window/AudioOutput.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace app::window {

void VoiceMixer::Start(engine::VoiceId id, const engine::AudioClipPtr& clip, float volume, bool loop) {
    // A clip without frames would leave a loop nothing to wrap to. A refused clip does not touch a
    // voice already playing under this id; an accepted one replaces it from the start.
    if (!clip || clip->Frames() <= 0 || clip->SampleRate() <= 0) return;
    _voices[id] = Voice{clip, 0, volume, loop};
}

void VoiceMixer::SetVolume(engine::VoiceId id, float volume) {
    if (auto it = _voices.find(id); it != _voices.end()) it->second.volume = volume;
}

void VoiceMixer::Mix(int16_t* out, int frames) {
    _scratch.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        const auto& samples = v.clip->Samples();
        const int channels = v.clip->Channels();
        const int64_t length = v.clip->Frames();
        // Clip frames per output frame: 22050 Hz into 44100 gives 0.5, so each clip frame is read
        // twice, without interpolation.
        const double step = static_cast<double>(v.clip->SampleRate()) / _rate;
        const float gain = v.volume * _master / 32768.0f;
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            auto i = static_cast<int64_t>(v.position);
            if (i >= length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // Keeps the overshoot so that the loop stays in time: at length 100, position
                // 100.5 wraps to 0.5, not 0.
                v.position = std::fmod(v.position, static_cast<double>(length));
                i = static_cast<int64_t>(v.position);
            }
            const size_t at = static_cast<size_t>(i * channels);
            const float l = samples[at];
            const float r = channels > 1 ? samples[at + 1] : l;
            _scratch[static_cast<size_t>(f) * 2] += l * gain;
            _scratch[static_cast<size_t>(f) * 2 + 1] += r * gain;
            v.position += step;
        }
        // The second test drops a voice whose clip ran out exactly with this buffer, before the
        // loop could notice it.
        if (ended || (!v.loop && static_cast<int64_t>(v.position) >= length))
            it = _voices.erase(it);
        else
            ++it;
    }
    // Clipping waits until all voices are summed; a sum of 1.5 becomes 32767 instead of
    // overflowing.
    for (size_t i = 0; i < _scratch.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(_scratch[i], -1.0f, 1.0f) * 32767.0f));
}

SdlAudioMixer::SdlAudioMixer(bool muted) {
    if (muted) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 allows no format changes, so SDL converts where needed and the callback can rely
    // on 16-bit stereo.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        engine::Log::Warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioMixer::~SdlAudioMixer() {
    if (_device) {
        // Closing ends the callbacks before _mixer, which they use, is destroyed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioMixer::Callback(void* self, Uint8* stream, int len) {
    // A frame is two channels of two bytes: 4096 bytes are 1024 frames.
    static_cast<SdlAudioMixer*>(self)->_mixer.Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

void SdlAudioMixer::StartVoice(engine::VoiceId voice, const engine::AudioClipPtr& clip, float volume,
                               bool loop) {
    if (!_device) return;
    SDL_LockAudioDevice(_device);
    _mixer.Start(voice, clip, volume, loop);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioMixer::StopVoice(engine::VoiceId voice) {
    if (!_device) return;
    SDL_LockAudioDevice(_device);
    _mixer.Stop(voice);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioMixer::SetVoiceVolume(engine::VoiceId voice, float volume) {
    if (!_device) return;
    SDL_LockAudioDevice(_device);
    _mixer.SetVolume(voice, volume);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioMixer::SetPaused(bool paused) {
    // Mix is not called while the device is paused, so voices keep their positions.
    if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

} // namespace app::window
