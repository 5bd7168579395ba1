#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "moxly/data/ZConfigDialogue.h"
#include "moxly/data/ZDataDialogue.h"

namespace game {

// The bubble of the phone and end-talk chats: one per line, left or right by the line's frame
// type, placed below the bubbles already there by a fixed formula.
class ZUIChatBubble {
public:
    ZUIChatBubble() = delete;

    static constexpr float X = 378;
    static constexpr float Top = 43;
    static constexpr float Step = 264;

    // A clone of the template as the last child of content, placed for the line, growing in
    // over `duration` seconds of game time (the tween is not kept anywhere).
    static engine::Ref<engine::Node> Make(const engine::ObjectTemplate& prefab, engine::Node& content,
                                          const moxly::ZConfigDialogue& line, float duration);
    // The bubble of the dialogue's current line, or none when there is none (as at activation).
    static engine::Ref<engine::Node> ForCurrentLine(const moxly::ZDataDialogue* dialogue,
                                                    const engine::Ref<engine::ObjectTemplate>& prefab,
                                                    const engine::Ref<engine::Node>& content, float duration);
    // A chat window's editor-set parts, or a clear error naming the window.
    static void Require(const char* window, const engine::Ref<engine::ObjectTemplate>& prefab,
                        const engine::Ref<engine::Node>& content);
};

}  // namespace game
