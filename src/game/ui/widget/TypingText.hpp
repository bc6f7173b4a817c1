#pragma once
// Types a label's text out one character at a time, in real time, keeping
// <color=#RRGGBB>...</color> runs coloured as they grow (each typed coloured
// character carries its own tag). A tap anywhere on the screen skips to the
// whole text; a tap on the finished text confirms it (calls the finish
// callback). With autoFinish the callback runs by itself after the finishing
// pause.
//
//   typing->StartTyping("Hello <color=#FF0000>farmer</color>!", [this] { Next(); }, false);
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class TypingText : public engine::Component {
public:
    bool PlayOnStart = false;

    void StartTyping(const std::string* typingText, std::function<void()> onFinish, bool autoFinish);
    void StartTyping(const std::string& typingText, std::function<void()> onFinish, bool autoFinish) {
        StartTyping(&typingText, std::move(onFinish), autoFinish);
    }
    void OnClick();
    bool IsFinish() const { return _isFinish; }
    // The per-character wait in seconds (halved for English).
    float Interval() const { return _interval; }

    void OnCreated() override;
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    template <class F> static void Describe(F& f) {
        f.Field("_typingInterval", &TypingText::_typingInterval)
            .Field("_typingFinishInterval", &TypingText::_typingFinishInterval)
            .Field("PlayOnStart", &TypingText::PlayOnStart);
    }

private:
    engine::Routine Typing();
    void PlayDefault();

    float _typingInterval = 0.02f;
    float _typingFinishInterval = 2;
    engine::Ref<engine::Text> _txtTypingText;
    float _interval = 0.02f;
    float _finishInterval = 2;
    std::string _stringBuilder;
    std::string _defaultText;
    std::string _text;
    std::function<void()> _onFinish;
    engine::RoutineHandle _routine;
    bool _autoFinish = false;
    bool _isFinish = false;
    bool _started = false;
};

} // namespace game
