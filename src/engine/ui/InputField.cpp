/*
 * Keeps the text of an entry widget within its limit and line type and mirrors it in the text and
 * placeholder components. New text passes through Sanitize before it is shown; typing and deleting
 * go through SetText, so listeners hear of them. Selection gives the focus, and Submit ends it and
 * reports the final text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/text/RichTextParser.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::InputField, engine::ExecutionOrder::Default);

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("text", text_);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("characterLimit", characterLimit);
    v.Field("lineType", lineType);
}

void InputField::OnAfterLoad() {
    text_ = Sanitize(text_);
    Refresh();
}

std::string InputField::Sanitize(const std::string& text) const {
    std::string out;
    std::size_t i = 0;
    int count = 0;
    while (i < text.size()) {
        char32_t cp = RichTextParser::DecodeUtf8(text, i);
        // Dropped before the count, so line breaks use up none of the limit: with a limit of 3,
        // "a", a line break and "bcd" become "abc".
        if (lineType == LineType::SingleLine && (cp == U'\n' || cp == U'\r')) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        RichTextParser::AppendUtf8(out, cp);
        ++count;
    }
    return out;
}

void InputField::Refresh() {
    if (textComponent) {
        textComponent->SetRichText(false);
        textComponent->SetText(text_);
    }
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Sanitize(text);
    Refresh();
}

void InputField::SetText(std::string text) {
    std::string clean = Sanitize(text);
    // Compared after cleaning, so typing at the limit raises no change event.
    if (clean == text_) return;
    text_ = std::move(clean);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::ProcessTextInput(const std::string& utf8) {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (!IsInteractable() || !IsActiveAndEnabled() || text_.empty()) return;
    // Steps back over UTF-8 continuation bytes to the start of the last code point: "aé" has 3
    // bytes, end goes from 2 to 1, and "a" is left.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    SetText(text_.substr(0, end));
}

void InputField::Submit() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deselects the field does not end the edit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelected() {
    Selectable::OnSelected();
    focused_ = IsInteractable();
}

void InputField::OnDeselected() {
    Selectable::OnDeselected();
    if (focused_) Submit();
}

void InputField::ReleaseReferences() {
    Selectable::ReleaseReferences();
    onValueChanged.RemoveAllListeners();
    onValueChanged.ClearPersistentListeners();
    onEndEdit.RemoveAllListeners();
    onEndEdit.ClearPersistentListeners();
}

}  // namespace engine
