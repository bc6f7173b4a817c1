/*
 * Holds requested clips in a priority queue and a normal one until a counter, advanced by
 * OnFixedStep, lets a burst through. A burst starts clips on idle sources from the list built in
 * OnStart, priority clips first. Both queues are then emptied, so no request waits for a second
 * burst.
 */
#include "game/system/SoundQueueHandler.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"

namespace game {

void SoundQueueHandler::OnStart() {
    _audioSource.clear();
    for (engine::AudioSource* s : GetComponentsInChildren<engine::AudioSource>(false))
        _audioSource.emplace_back(s);
}

void SoundQueueHandler::OnFixedStep() {
    TryConsumeAudioQueue();
}

void SoundQueueHandler::EnqueueAudio(const engine::AudioClipPtr& clip, float value, bool isPriority) {
    std::deque<AudioData>& queue = isPriority ? _priorityAudioQueue : _audioQueue;
    const int held = static_cast<int>(queue.size());
    // Fewer entries than the limit cannot hold that many copies, so the count is skipped. With a
    // limit of 2, a queue of A, B, A refuses another A.
    const int copies =
        held < MAX_DUPLICATE_COUNT
            ? 0
            : static_cast<int>(std::count_if(queue.begin(), queue.end(),
                                             [&](const AudioData& d) { return d.audioClip == clip; }));
    if (copies >= MAX_DUPLICATE_COUNT) return;
    if (held < MAX_QUEUE_SIZE) queue.push_back({clip, value});
}

int SoundQueueHandler::PlayFrom(std::deque<AudioData>& queue, int played) {
    while (!queue.empty() && played < MAX_PLAY_COUNT) {
        auto idle =
            std::find_if(_audioSource.begin(), _audioSource.end(),
                         [](const engine::Ref<engine::AudioSource>& s) { return s && !s->IsPlaying(); });
        if (idle == _audioSource.end()) break;
        const AudioData entry = queue.front();
        queue.pop_front();
        engine::AudioSource* source = idle->Get();
        source->SetVolume(entry.volume);
        source->PlayOneShot(entry.audioClip);
        ++played;
    }
    return played;
}

void SoundQueueHandler::TryConsumeAudioQueue() {
    if (_consumeCounter < CONSUME_PERIOD) {
        ++_consumeCounter;
        return;
    }
    _consumeCounter = 0;
    const int played = PlayFrom(_priorityAudioQueue, 0);
    // The count carries over: if 4 priority clips started and the limit is 10, at most 6 normal
    // ones can follow.
    PlayFrom(_audioQueue, played);
    _priorityAudioQueue.clear();
    _audioQueue.clear();
}

ENGINE_REGISTER_COMPONENT(SoundQueueHandler);

} // namespace game
