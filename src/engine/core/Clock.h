#pragma once

namespace engine {

// Which time a wait, tween or fade follows: game time (scaled) or real time (unscaled).
enum class Clock { Game, Real };

}  // namespace engine
