#pragma once
// Effects played in bursts instead of at once: requests wait in a queue (a
// priority one and a normal one) and every fourth physics step (after
// CONSUME_PERIOD skipped steps) up to MAX_PLAY_COUNT of them start on the
// handler's idle audio sources; whatever did not start is dropped. A queue
// takes at most MAX_QUEUE_SIZE requests and at most MAX_DUPLICATE_COUNT copies
// of one clip. The queues exist from construction, so requests made before
// the handler's first frame are queued too.
//
// The handler's audio sources are those of its object and its switched-on
// children, collected when it starts.
#include <deque>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "game/system/AudioData.hpp"
#include "game/system/SingletonBehaviour.hpp"

namespace game {

class SoundQueueHandler : public SingletonBehaviour<SoundQueueHandler> {
public:
    int MAX_QUEUE_SIZE = 10;
    int MAX_DUPLICATE_COUNT = 2;
    int MAX_PLAY_COUNT = 10;
    int CONSUME_PERIOD = 3;

    void EnqueueAudio(const engine::AudioClipPtr& clip, float value, bool isPriority);
    // One physics step: a burst every CONSUME_PERIOD + 1 steps.
    void TryConsumeAudioQueue();

    size_t QueuedCount(bool priority) const { return (priority ? _priorityAudioQueue : _audioQueue).size(); }
    const std::vector<engine::Ref<engine::AudioSource>>& Sources() const { return _audioSource; }

    template <class F> static void Describe(F& f) {
        f.Field("MAX_QUEUE_SIZE", &SoundQueueHandler::MAX_QUEUE_SIZE)
            .Field("MAX_DUPLICATE_COUNT", &SoundQueueHandler::MAX_DUPLICATE_COUNT)
            .Field("MAX_PLAY_COUNT", &SoundQueueHandler::MAX_PLAY_COUNT)
            .Field("CONSUME_PERIOD", &SoundQueueHandler::CONSUME_PERIOD);
    }

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    // Plays the queue's head entries while sources are idle; returns the new count.
    int PlayFrom(std::deque<AudioData>& queue, int played);

    std::deque<AudioData> _audioQueue;
    std::deque<AudioData> _priorityAudioQueue;
    std::vector<engine::Ref<engine::AudioSource>> _audioSource;
    int _consumeCounter = 0;
};

} // namespace game
