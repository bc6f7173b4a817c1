#pragma once
// A sound clip: 16-bit samples at a sample rate, mono or stereo, with a name.
// Clips are read from WAV files (8- or 16-bit PCM) and are shared, never
// changed once loaded. Game code gets them by name from AudioSystem; document
// fields of type AudioClipPtr hold a clip name ("clip": "PickUp"), read from
// data/sounds/<name>.wav.
//
//   std::string error;
//   engine::AudioClipPtr clip = engine::AudioClip::LoadWav("data/sounds/PickUp.wav", "PickUp", &error);
//   float seconds = clip->Length();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.hpp"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Interleaved samples, Channels() per frame.
    const std::vector<int16_t>& Samples() const { return _samples; }
    int64_t Frames() const { return static_cast<int64_t>(_samples.size()) / _channels; }
    // Seconds.
    float Length() const;

    // A clip from a WAV file, or nothing with `error` naming the file and the fault.
    static AudioClipPtr LoadWav(const std::string& path, std::string name, std::string* error = nullptr);
    // Parses WAV bytes; `where` names them in errors.
    static AudioClipPtr ParseWav(const std::vector<uint8_t>& bytes, std::string name,
                                 const std::string& where, std::string* error = nullptr);
    // A silent clip of the given length, for tests and stand-ins.
    static AudioClipPtr Silent(std::string name, float seconds, int sampleRate = 8000);

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<int16_t> _samples;
};

// Document fields: a clip name, looked up through the world's AudioSystem.
template <> struct FieldCodec<AudioClipPtr> {
    static void Read(const Json& j, AudioClipPtr& out, ReadContext& ctx);
};

} // namespace engine
