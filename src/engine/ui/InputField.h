#pragma once

#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/serial/StoreHooks.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A text entry. It takes typed text while it is the selected object and interactable.
class InputField : public Selectable, public StoreHooks {
public:
    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    enum class LineType { SingleLine, MultiLine };

    void Fields(FieldVisitor& v) override;
    // The loaded text obeys the loaded limit and line type.
    void OnAfterLoad() override;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // code points; 0 = no limit
    LineType lineType = LineType::SingleLine;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Applies the limit and line type, then notifies.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return focused_; }

    void ProcessTextInput(const std::string& utf8);
    void Backspace();
    void Submit();

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick | kSubmit; }
    void OnSelected() override;
    void OnDeselected() override;
    void OnSubmit() override { Submit(); }

protected:
    void OnActivated() override { Refresh(); }

private:
    std::string Sanitize(const std::string& text) const;
    void Refresh();

    std::string text_;
    bool focused_ = false;
};

template <>
struct FieldEnumNames<InputField::LineType> {
    static constexpr std::pair<InputField::LineType, const char*> Values[] = {
        {InputField::LineType::SingleLine, "SingleLine"},
        {InputField::LineType::MultiLine, "MultiLine"},
    };
};

}  // namespace engine
