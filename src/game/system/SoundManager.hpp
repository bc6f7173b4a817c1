#pragma once
// Music on one source and short effects on a bank of 24 sources, clips looked
// up by name. The options gate both: music plays at volume 0 while it is
// switched off, effects are not played (nor queued) while they are off. With
// UseSoundQueue effects go through SoundQueueHandler's bursts instead.
//
//   SystemManager::Sound()->PlayBackground("BGM", true);
//   SystemManager::Sound()->PlaySound("PickUp", 0.5f);
//
// The clips are scene settings (lists of clip names); the music source is
// made at creation when the scene gives none.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"

namespace game {

class SoundManager : public engine::Component {
public:
    static constexpr int AUDIO_SOURCE_COUNT = 24;
    bool UseSoundQueue = false;

    void PlayBackground(std::string_view soundName, bool loop);
    void StopBGM();
    void ResumeBGM();
    // Volume 0.5 when true; when false the music restarts at volume 0.
    void SetBGMVolume(bool noPlay);

    void PlaySound(std::string_view soundName, float volumeFactor);
    void PlaySoundDelay(float delayTime, std::string_view soundName, float volumeFactor);
    void PlayPopupClose() { PlaySound("Popup", 0.5f); }
    void PlayButtonClickSound() { PlaySound("Button", 0.5f); }
    void PlayPopupOpen() {}
    void PlayButtonSound() {}

    // The effects option.
    bool IsSoundOn() const;

    engine::AudioSource* BgmSource() const { return _bgmAudioSource.Get(); }
    const std::vector<engine::Ref<engine::AudioSource>>& SfxSources() const { return _sfxAudioSources; }
    const engine::AudioClipPtr& LastBGM() const { return _lastBGM; }

    template <class F> static void Describe(F& f) {
        f.Field("UseSoundQueue", &SoundManager::UseSoundQueue)
            .Field("_bgmAudioSource", &SoundManager::_bgmAudioSource)
            .Field("m_BackgroundClipList", &SoundManager::m_BackgroundClipList)
            .Field("m_SFXAudioClipList", &SoundManager::m_SFXAudioClipList);
    }

protected:
    void OnCreated() override;

private:
    static void FillClips(const std::vector<engine::AudioClipPtr>& list,
                          std::map<std::string, engine::AudioClipPtr, std::less<>>& into, const char* tag);
    bool IsBgmOn() const;

    engine::Ref<engine::AudioSource> _bgmAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> _sfxAudioSources;
    std::vector<engine::AudioClipPtr> m_BackgroundClipList;
    std::map<std::string, engine::AudioClipPtr, std::less<>> m_BackgoundClips;
    std::vector<engine::AudioClipPtr> m_SFXAudioClipList;
    std::map<std::string, engine::AudioClipPtr, std::less<>> m_SFXClips;
    engine::AudioClipPtr _lastBGM;
};

} // namespace game
