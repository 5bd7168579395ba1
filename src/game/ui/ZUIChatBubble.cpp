#include "game/ui/ZUIChatBubble.h"

#include "engine/core/NullReferenceError.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/NodeTweens.h"

namespace game {

engine::Ref<engine::Node> ZUIChatBubble::Make(const engine::ObjectTemplate& prefab, engine::Node& content,
                                              const moxly::ZConfigDialogue& line, float duration) {
    auto bubble = engine::SceneFile::Instantiate(prefab, &content);
    bubble->SetActive(true);
    bool left = line.FrameType && *line.FrameType == "left";
    bubble->SetPivot({left ? 0.0f : 1.0f, 0.0f});
    int n = content.ChildCount();
    bubble->SetAnchoredPosition({left ? -X : X, static_cast<float>(static_cast<int>(Top) - static_cast<int>(Step) * n)});
    bubble->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto bg = bubble->Find("BG");
    if (!bg) throw engine::NullReferenceError("the chat bubble " + bubble->Name() + " has no \"BG\"");
    bg->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
    engine::TweenLocalScale(*bubble, 1.0f, duration);
    return bubble;
}

}  // namespace game
