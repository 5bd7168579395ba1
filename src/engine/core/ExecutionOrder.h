#pragma once

namespace engine {

// The execution orders in use, lowest first: components of a lower order are created (and get
// each hook of a frame) before those of a higher one. Types registered without one have Default.
struct ExecutionOrder {
    ExecutionOrder() = delete;

    // The event system: input is read before anything else looks at it.
    static constexpr int EventSystem = -2000;
    // The framework's and the game's managers (ZMgrUI, ZMgrEvent, ZMgrRes, ZMgrInput, ZMgrData).
    static constexpr int Managers = -1001;
    // ZUIInitWin: registers the windows after the managers exist, before any window's own hooks.
    static constexpr int WindowRegistration = -1;
    static constexpr int Default = 0;
    // Every window: a window active at load is registered before its activation hook runs.
    static constexpr int Windows = 1;
    // Animators and particle systems: after the components that set their parameters.
    static constexpr int Animation = 10000;
    // Canvases lay out what everything else changed in the frame.
    static constexpr int Canvas = 30000;
};

}  // namespace engine
