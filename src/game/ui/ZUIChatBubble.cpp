/*
 * Creates chat bubbles from a template and places each one by its line's frame type and the number
 * of children in content. Prefab and content are dereferenced unchecked when a line exists, so
 * Require has to pass first.
 */
#include "game/ui/ZUIChatBubble.h"

#include <string>

#include "engine/core/NullReferenceError.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/NodeTweens.h"

namespace game {

engine::Ref<engine::Node> ZUIChatBubble::Make(const engine::ObjectTemplate& prefab, engine::Node& content,
                                              const moxly::ZConfigDialogue& line, float duration) {
    auto bubble = engine::SceneFile::Instantiate(prefab, &content);
    bubble->SetActive(true);
    // An unset frame type, or one other than "left", puts the bubble on the right.
    bool left = line.FrameType && *line.FrameType == "left";
    bubble->SetPivot({left ? 0.0f : 1.0f, 0.0f});
    // The new bubble is already a child and counts itself: in an empty content n is 1 and y is 43
    // - 264 = -221, then -485 for the second.
    int n = content.ChildCount();
    bubble->SetAnchoredPosition({left ? -X : X, static_cast<float>(static_cast<int>(Top) - static_cast<int>(Step) * n)});
    bubble->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto bg = bubble->Find("BG");
    if (!bg) throw engine::NullReferenceError("the chat bubble " + bubble->Name() + " has no \"BG\"");
    // Mirrors only the background, so the bubble's own scale stays positive for the tween.
    bg->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
    engine::TweenLocalScale(*bubble, 1.0f, duration);
    return bubble;
}

engine::Ref<engine::Node> ZUIChatBubble::ForCurrentLine(const moxly::ZDataDialogue* dialogue,
                                                        const engine::Ref<engine::ObjectTemplate>& prefab,
                                                        const engine::Ref<engine::Node>& content, float duration) {
    auto* line = dialogue ? dialogue->DLineNow() : nullptr;
    if (!line) return {};
    return Make(*prefab, *content, *line, duration);
}

void ZUIChatBubble::Require(const char* window, const engine::Ref<engine::ObjectTemplate>& prefab,
                            const engine::Ref<engine::Node>& content) {
    if (!prefab) throw engine::NullReferenceError(std::string(window) + ": PrefabBubble is not set");
    if (!content) throw engine::NullReferenceError(std::string(window) + ": TransContent is not set");
}

}  // namespace game
