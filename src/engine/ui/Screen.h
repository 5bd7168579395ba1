#pragma once

namespace engine {

// The drawable size in pixels, set by the backend (headless keeps the reference size).
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Sizes below 1 are raised to 1 so that nothing divides by zero.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
};

}  // namespace engine
