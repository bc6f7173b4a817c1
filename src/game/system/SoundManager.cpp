/*
 * Plays one background clip at a time, plus short effects on a fixed set of audio sources.
 * OnCreated makes the sources and indexes both clip lists by name; PlayBackground and PlaySound
 * look names up there and log an error for an unknown one. The player's on/off switches are not
 * stored here but asked for at each play, and _lastBGM carries the clip from PlayBackground to
 * ResumeBGM.
 */
#include "game/system/SoundManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "game/system/IOptionSwitches.hpp"
#include "game/system/SoundQueueHandler.hpp"
#include "game/system/Upward.hpp"

namespace game {
namespace {
// Used by PlayBackground only; ResumeBGM and SetBGMVolume use kBgmVolume.
constexpr float kFirstBgmVolume = 0.25f;
constexpr float kBgmVolume = 0.5f;
} // namespace

void SoundManager::OnCreated() {
    engine::World& world = GetWorld();
    // A source that is already set is kept with its own settings.
    if (!_bgmAudioSource) {
        engine::Object* bgm = world.CreateObject("BackgroundMusic", GetObject());
        engine::AudioSource* source = bgm->AddComponent<engine::AudioSource>();
        source->SetLoop(true);
        source->SetPlayOnAwake(false);
        _bgmAudioSource = source;
    }
    _sfxAudioSources.clear();
    for (int i = 1; i <= AUDIO_SOURCE_COUNT; ++i) {
        engine::Object* o = world.CreateObject(engine::Format("AudioSource_{0}", i), GetObject());
        _sfxAudioSources.emplace_back(o->AddComponent<engine::AudioSource>());
    }
    FillClips(m_BackgroundClipList, m_BackgoundClips, "[배경음] ");
    FillClips(m_SFXAudioClipList, m_SFXClips, "[효과음] ");
}

void SoundManager::FillClips(const std::vector<engine::AudioClipPtr>& list,
                             std::map<std::string, engine::AudioClipPtr, std::less<>>& into,
                             const char* tag) {
    for (const auto& clip : list) {
        if (!clip) continue;
        // The first clip of a name wins. emplace alone would keep it too; the check is there to
        // report the later one.
        if (into.count(clip->Name())) {
            engine::Log::Error(std::string(tag) + clip->Name() + " 중복!");
            continue;
        }
        into.emplace(clip->Name(), clip);
    }
}

bool SoundManager::IsBgmOn() const {
    return Upward<IOptionSwitches>(GetWorld()).IsBgmOn();
}

bool SoundManager::IsSoundOn() const {
    return Upward<IOptionSwitches>(GetWorld()).IsSfxOn();
}

void SoundManager::PlayBackground(std::string_view soundName, bool loop) {
    // The map compares with std::less<>, so the view is looked up without building a string.
    auto it = m_BackgoundClips.find(soundName);
    if (it == m_BackgoundClips.end()) {
        engine::Log::Error("[배경음] " + std::string(soundName) + "이 없습니다.");
        return;
    }
    engine::AudioSource* source = _bgmAudioSource.Get();
    if (!source) return;
    // Asking for the clip that is already playing changes nothing, neither its position nor its
    // volume or loop setting.
    if (source->Clip() == it->second && source->IsPlaying()) return;
    if (source->Clip()) source->Stop();
    source->SetClip(it->second);
    // With music switched off the clip still plays, at volume 0, so SetBGMVolume(true) can make it
    // audible without a restart.
    source->SetVolume(IsBgmOn() ? kFirstBgmVolume : 0.0f);
    source->SetLoop(loop);
    source->Play();
    _lastBGM = it->second;
}

void SoundManager::StopBGM() {
    // _lastBGM is left alone, which is what lets ResumeBGM start the same clip again.
    if (engine::AudioSource* source = _bgmAudioSource.Get()) source->Stop();
}

void SoundManager::ResumeBGM() {
    engine::AudioSource* source = _bgmAudioSource.Get();
    // Before the first successful PlayBackground there is no clip to resume, so nothing happens.
    if (!source || !_lastBGM) return;
    source->SetClip(_lastBGM);
    source->SetVolume(IsBgmOn() ? kBgmVolume : 0.0f);
    source->SetLoop(true);
    source->Play();
}

void SoundManager::SetBGMVolume(bool noPlay) {
    engine::AudioSource* source = _bgmAudioSource.Get();
    if (!source) return;
    source->SetVolume(noPlay ? kBgmVolume : 0.0f);
    if (!noPlay) source->Play();
}

void SoundManager::PlaySound(std::string_view soundName, float volumeFactor) {
    // Tested before the lookup, so with effects off an unknown name is not reported either.
    if (!IsSoundOn()) return;
    auto it = m_SFXClips.find(soundName);
    if (it == m_SFXClips.end()) {
        engine::Log::Error("[효과음] " + std::string(soundName) + "이 없습니다.");
        return;
    }
    // With the queue on, the sources made in OnCreated are not used for effects.
    if (UseSoundQueue) {
        SoundQueueHandler::Instance()->EnqueueAudio(it->second, volumeFactor, false);
        return;
    }
    for (const auto& ref : _sfxAudioSources) {
        engine::AudioSource* source = ref.Get();
        // The first idle source takes the effect: with AudioSource_1 busy it goes to
        // AudioSource_2.
        if (!source || source->IsPlaying()) continue;
        source->SetClip(it->second);
        source->SetVolume(volumeFactor);
        source->SetLoop(false);
        source->PlayOneShot(it->second);
        return;
    }
    // Every source busy: the effect is dropped.
}

void SoundManager::PlaySoundDelay(float delayTime, std::string_view soundName, float volumeFactor) {
    // The switch is tested now and again by PlaySound when the delay ends, so an effect switched
    // off in between stays silent.
    if (!IsSoundOn()) return;
    // Copied, because the caller's text may be gone when the delayed call runs.
    std::string name(soundName);
    Invoke([this, name, volumeFactor] { PlaySound(name, volumeFactor); }, delayTime);
}

ENGINE_REGISTER_COMPONENT(SoundManager);

} // namespace game
