#pragma once

namespace engine {

// In the sanitizer build, keeps every shared library loaded so far loaded until the process
// ends. The window's system libraries (the GL driver, X11) are unloaded when the window
// closes, before the leak check at exit: what they still held would then show up as leaks of
// no known library, which no suppression can name. Kept loaded, their own data still refers to
// it, and what they really leak is named by scripts/lsan-suppressions.txt. Does nothing in
// other builds.
class SystemLibraryPin {
public:
    SystemLibraryPin() = delete;

    static void PinLoaded();
};

}  // namespace engine
