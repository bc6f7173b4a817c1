#pragma once
// A component that plays clips through the world's mixer. Play starts its
// clip from the beginning (again, when it already plays); PlayOneShot plays a
// clip once beside whatever plays. IsPlaying is true from the call on until
// every started sound has run its length in real time, or until Stop (a
// looping clip plays until Stop). Switching the source off or destroying it
// stops it; with playOnAwake it plays its clip whenever it is switched on.
//
//   { "type": "AudioSource", "clip": "BGM", "volume": 0.25, "loop": true, "playOnAwake": false }
//
//   source->SetClip(audio.GetClip("PickUp")); source->SetVolume(0.5f); source->Play();
//   source->PlayOneShot(clip, 0.5f);
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/IAudioMixer.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    template <class F> static void Describe(F& f) {
        f.Field("clip", &AudioSource::_clip)
            .Field("volume", &AudioSource::_volume)
            .Field("loop", &AudioSource::_loop)
            .Field("playOnAwake", &AudioSource::_playOnAwake);
    }

    const AudioClipPtr& Clip() const { return _clip; }
    // A different clip stops what the source itself plays (one-shots go on).
    void SetClip(AudioClipPtr clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume); // clamped to [0, 1]; changes what plays too
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; } // taken by the next Play
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;
    // Seconds since the source's own clip was started (0 when it is not playing).
    float PlayTime() const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    struct Voice {
        VoiceId id = 0;
        double start = 0;
        double end = 0; // a looping voice never ends
        bool loop = false;
        float scale = 1;
    };
    AudioSystem& Audio() const;
    void Prune() const;
    void StopVoice(const Voice& v);

    AudioClipPtr _clip;
    float _volume = 1;
    bool _loop = false;
    bool _playOnAwake = true;
    Voice _main;
    bool _mainPlaying = false;
    mutable std::vector<Voice> _oneShots;
};

} // namespace engine
