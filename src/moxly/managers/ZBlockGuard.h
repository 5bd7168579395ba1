#pragma once

#include "engine/core/Ref.h"

namespace moxly {

class ZMgrUI;

// One input-block bracket: opened at construction, closed by Close() or, on any other path
// (an exception, a tween dropped without completing), by the destructor. Multi-step sequences
// hold one in their completion callback, so the block never stays open for the rest of a run.
class ZBlockGuard {
public:
    ZBlockGuard();
    ~ZBlockGuard();
    ZBlockGuard(ZBlockGuard&& other) noexcept;
    ZBlockGuard& operator=(ZBlockGuard&& other) noexcept;
    ZBlockGuard(const ZBlockGuard&) = delete;
    ZBlockGuard& operator=(const ZBlockGuard&) = delete;

    void Close();
    bool IsOpen() const { return open_; }

private:
    engine::Ref<ZMgrUI> mgr_;
    bool open_ = false;
};

}  // namespace moxly
