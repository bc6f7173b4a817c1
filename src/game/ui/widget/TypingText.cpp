/*
 * Runs a typing routine that rebuilds the label's text character by character. StartTyping
 * prepares the text and replaces the running routine; Typing and OnClick then share _isFinish,
 * which ends the typing loop when a tap sets it and tells the next tap to confirm instead of skip.
 */
#include "game/ui/widget/TypingText.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/text/Utf8.hpp"
#include "game/specdata/Localize.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TypingText);

namespace {
constexpr std::string_view OPEN_TAG = "<color=#";
constexpr std::string_view CLOSE_TAG = "</color>";
} // namespace

void TypingText::OnCreated() {
    _txtTypingText = GetObject()->GetComponent<engine::Text>();
    // With the default interval of 0.02 seconds, English types at 0.01.
    _interval = Localize::Language() == Localize::LANGUAGE_ENGLISH ? _typingInterval * 0.5f : _typingInterval;
    _finishInterval = _typingFinishInterval;
    // Taken before any typing, because StartTyping empties the label.
    if (engine::Text* label = _txtTypingText.Get()) _defaultText = label->GetText();
}

void TypingText::PlayDefault() {
    if (_txtTypingText && PlayOnStart) StartTyping(_defaultText, nullptr, false);
}

void TypingText::OnStart() {
    _started = true;
    PlayDefault();
}

// A later switch-on types the default text from the beginning, as OnDeactivate has stopped the
// routine.
void TypingText::OnActivate() {
    // The first switch-on is followed by OnStart, which plays.
    if (_started) PlayDefault();
}

void TypingText::OnDeactivate() {
    StopAllRoutines();
}

void TypingText::StartTyping(const std::string* typingText, std::function<void()> onFinish, bool autoFinish) {
    // A null text shows this placeholder instead.
    _text = typingText ? *typingText : std::string("Localize Error");
    // Turns a backslash followed by an n, two characters in the data, into one real line break.
    for (size_t at = _text.find("\\n"); at != std::string::npos; at = _text.find("\\n", at + 1))
        _text.replace(at, 2, "\n");
    _onFinish = std::move(onFinish);
    _autoFinish = autoFinish;
    if (!_txtTypingText) _txtTypingText = GetObject()->GetComponent<engine::Text>();
    if (engine::Text* label = _txtTypingText.Get()) label->SetText("");
    _isFinish = false;
    // The old routine must end first, or two would write to the same label.
    StopRoutine(_routine);
    _routine = StartRoutine(Typing());
}

engine::Routine TypingText::Typing() {
    const size_t length = _text.size();
    std::string colorCode;
    std::string shown;
    bool coloring = false;
    size_t index = 0;
    while (!_isFinish && index < length) {
        _stringBuilder.clear();
        bool skip = false;
        // The opening tag is 15 characters: 8 for OPEN_TAG, 6 for the colour code, and the closing
        // bracket at offset 14.
        if (_text[index] == '<' && index + 14 < length &&
            _text.compare(index, OPEN_TAG.size(), OPEN_TAG) == 0 && _text[index + 14] == '>') {
            const std::string candidate = _text.substr(index + OPEN_TAG.size(), 6);
            index += 15;
            const std::string_view rest = std::string_view(_text).substr(index);
            // Colouring starts only if a closing tag follows somewhere; otherwise the opening tag
            // is dropped and typing goes on with the colouring unchanged.
            if (rest.size() >= CLOSE_TAG.size() && rest.find(CLOSE_TAG) != std::string_view::npos) {
                colorCode = candidate;
                coloring = true;
                skip = true;
            }
        }
        if (index == length) break; // an opening tag at the very end is dropped
        if (_text[index] == '<' && _text.compare(index, CLOSE_TAG.size(), CLOSE_TAG) == 0) {
            coloring = false;
            index += CLOSE_TAG.size();
            skip = true;
        }
        // Tags take no typing time; the loop looks at the next position at once, which may hold
        // another tag.
        if (skip) continue;
        // One character, whatever its number of bytes.
        const size_t bytes = engine::Utf8CharLength(_text, index);
        const std::string_view character = std::string_view(_text).substr(index, bytes);
        _stringBuilder = shown;
        // Each coloured character is closed straight away, so the label never holds a half-open
        // tag. Typing "ab" in red gives two tagged runs, one for each letter.
        if (coloring) {
            _stringBuilder += OPEN_TAG;
            _stringBuilder += colorCode;
            _stringBuilder += '>';
            _stringBuilder += character;
            _stringBuilder += CLOSE_TAG;
        } else {
            _stringBuilder += character;
        }
        shown = _stringBuilder;
        if (engine::Text* label = _txtTypingText.Get()) label->SetText(shown);
        co_await engine::RealSeconds(_interval);
        index += bytes;
    }
    _isFinish = true;
    co_await engine::RealSeconds(_finishInterval);
    // Without autoFinish the text stays finished here until a tap confirms it.
    if (_autoFinish) {
        if (_onFinish) _onFinish();
        _isFinish = false;
    }
}

void TypingText::OnClick() {
    if (!_isFinish) {
        // Set so that the routine leaves its loop at its next wake-up and writes no partial text
        // over the whole one.
        _isFinish = true;
        if (engine::Text* label = _txtTypingText.Get()) label->SetText(_text);
        return;
    }
    if (_onFinish) _onFinish();
    _isFinish = false;
}

void TypingText::OnFrame() {
    if (engine::InputSystem::Current().PointerPressed()) OnClick();
}

} // namespace game
