#pragma once

namespace engine {

// The fixed order of a frame. Hooks registered for a phase run at that point of every frame.
enum class FramePhase {
    Input,        // input events and pointer routing
    Update,       // task continuations due at update (after every OnFrame)
    Tweens,       // tweens: game clock, then real clock
    EndOfFrame,   // end-of-frame continuations (after every OnAfterFrame)
    Render,       // after deferred destruction
};

}  // namespace engine
