/*
 * Turns WAV bytes into clips of 16-bit samples. LoadWav reads the whole file and hands it to
 * ParseWav, which walks the chunks, checks the format and converts the samples; problems come back
 * through Fail as an empty pointer plus a message. Document fields take another way in, through
 * AudioSystem's FindClip, so they share its kept clips.
 */
#include "engine/audio/AudioClip.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.hpp"

namespace engine {

// A rate or channel count below 1 becomes 1, so Frames and Length never divide by zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 1),
      _channels(channels > 0 ? channels : 1), _samples(std::move(samples)) {}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(Frames()) / _sampleRate);
}

AudioClipPtr AudioClip::Silent(std::string name, float seconds, int sampleRate) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.0002 s at 8000 Hz is 1.6 frames
    // and gives 2. Zero or negative seconds give an empty clip.
    const auto frames =
        static_cast<size_t>(seconds > 0 ? seconds * static_cast<float>(sampleRate) + 0.5f : 0);
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<int16_t>(frames, 0));
}

namespace {

uint32_t U32(const uint8_t* p) {
    // WAV numbers are little-endian; building them from shifted bytes works on any host byte order
    // and alignment.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

AudioClipPtr Fail(std::string* error, const std::string& where, const std::string& what) {
    if (error) *error = where + ": " + what;
    return nullptr;
}

} // namespace

AudioClipPtr AudioClip::ParseWav(const std::vector<uint8_t>& bytes, std::string name,
                                 const std::string& where, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, where, "not a RIFF/WAVE file");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Chunks of other kinds are skipped, and fewer than 8 bytes left at the end are ignored.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap.
        if (size > bytes.size() - body) return Fail(error, where, "chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, where, "format chunk too short");
            // Offsets count from the chunk's 8-byte header, so the bit depth at 22 is byte 14 of
            // the body, inside the 16 bytes checked above.
            const uint16_t format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format != 1) return Fail(error, where, "only uncompressed PCM is supported");
            if (channels < 1 || channels > 2) return Fail(error, where, "only mono or stereo is supported");
            if (bits != 8 && bits != 16) return Fail(error, where, "only 8- or 16-bit samples are supported");
            if (rate < 1 || rate > 384000) return Fail(error, where, "bad sample rate");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 6.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return Fail(error, where, "no format chunk");
    if (!data) return Fail(error, where, "no data chunk");
    // The checks above leave 1 to 4 bytes per frame, never zero. A partial last frame is dropped:
    // 10 bytes of 16-bit stereo give 2 frames.
    const size_t bytesPerFrame = static_cast<size_t>(channels) * (bits / 8);
    const size_t frames = dataSize / bytesPerFrame;
    std::vector<int16_t> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
        // 32512.
        if (bits == 8)
            samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
        else
            samples[i] = static_cast<int16_t>(U16(data + 2 * i));
    }
    return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

AudioClipPtr AudioClip::LoadWav(const std::string& path, std::string name, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path, "file not found");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(bytes, std::move(name), path, error);
}

void FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, ReadContext& ctx) {
    // Null is a valid value and means no clip.
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a sound clip name");
    std::string error;
    out = ctx.GetWorld().Service<AudioSystem>().FindClip(j.get<std::string>(), &error);
    if (!out) ctx.Fail(error);
}

} // namespace engine
