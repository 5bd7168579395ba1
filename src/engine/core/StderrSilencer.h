#pragma once

namespace engine {

// Sends the process's standard error to /dev/null while alive. For the few system calls whose
// libraries print pages of diagnostics we report ourselves in one line (opening a sound device
// on a machine that has none); anything written meanwhile is lost, so keep the scope short.
class StderrSilencer {
public:
    StderrSilencer();
    ~StderrSilencer();
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine
