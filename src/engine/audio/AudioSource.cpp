/*
 * Plays sounds as numbered voices on the AudioSystem's mixer and keeps its own record of when each
 * one ends. The mixer interface reports nothing back, so whether something plays is worked out
 * from clip lengths and the world's unscaled time. One main voice carries the component's own
 * clip; one-shots sit in a list, each with its own volume scale.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}

AudioSystem& AudioSource::Audio() const {
    return GetWorld().Service<AudioSystem>();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again must not cut off the running voice.
    if (clip == _clip) return;
    if (_mainPlaying) {
        StopVoice(_main);
        _mainPlaying = false;
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (!IsPlaying()) return;
    IAudioMixer& mixer = Audio().Mixer();
    if (_mainPlaying) mixer.SetVoiceVolume(_main.id, _volume);
    for (const Voice& v : _oneShots)
        mixer.SetVoiceVolume(v.id, std::clamp(_volume * v.scale, 0.0f, 1.0f));
}

void AudioSource::StopVoice(const Voice& v) {
    // Also reached while the world is torn down: no audio system is made for it.
    if (AudioSystem* audio = GetWorld().FindService<AudioSystem>()) audio->Mixer().StopVoice(v.id);
}

// Callable from the const IsPlaying because the list is mutable. The mixer is not told, as these
// voices have run their length.
void AudioSource::Prune() const {
    if (_oneShots.empty()) return;
    const double now = GetWorld().GetTime().unscaledTime;
    std::erase_if(_oneShots, [now](const Voice& v) { return now >= v.end; });
}

void AudioSource::Play() {
    if (IsDestroyed() || !_clip) return;
    AudioSystem& audio = Audio();
    const double now = audio.Now();
    if (_mainPlaying && now < _main.end) StopVoice(_main);
    // A 2-second clip started at 10 ends at 12; a looping one gets an infinite end, so the time
    // checks never expire it. _mainPlaying stays true after the end, which is why readers also
    // compare the time with _main.end.
    _main = Voice{audio.NewVoice(), now, _loop ? kNever : now + _clip->Length(), _loop, 1};
    _mainPlaying = true;
    audio.Mixer().StartVoice(_main.id, _clip, _volume, _loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (IsDestroyed() || !clip) return;
    AudioSystem& audio = Audio();
    Prune();
    const double now = audio.Now();
    // The scale is kept unclamped above 1, so a later SetVolume can apply it afresh: scale 2 at
    // volume 0.25 plays at 0.5.
    const float scale = std::max(0.0f, volumeScale);
    _oneShots.push_back(Voice{audio.NewVoice(), now, now + clip->Length(), false, scale});
    audio.Mixer().StartVoice(_oneShots.back().id, clip, std::clamp(_volume * scale, 0.0f, 1.0f), false);
}

void AudioSource::Stop() {
    if (_mainPlaying) StopVoice(_main);
    _mainPlaying = false;
    for (const Voice& v : _oneShots)
        StopVoice(v);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    const double now = GetWorld().GetTime().unscaledTime;
    if (_mainPlaying && now < _main.end) return true;
    Prune();
    return !_oneShots.empty();
}

float AudioSource::PlayTime() const {
    if (!_mainPlaying) return 0;
    const double now = GetWorld().GetTime().unscaledTime;
    if (now >= _main.end) return 0;
    // For a looping clip this keeps growing past the clip's length.
    return static_cast<float>(now - _main.start);
}

void AudioSource::OnActivate() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

// Stop empties the record, so a second call after OnDeactivate finds nothing left to stop.
void AudioSource::OnDestroyed() {
    Stop();
}

} // namespace engine
