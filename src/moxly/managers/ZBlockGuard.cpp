/*
 * Pairs one BlockShow on the UI manager with at most one BlockHide; open_ moves along with the
 * guard, so a moved-from guard closes nothing.
 */
#include "moxly/managers/ZBlockGuard.h"

#include <utility>

#include "moxly/managers/ZMgrUI.h"

namespace moxly {

// Without a UI manager open_ stays false and Close() does nothing.
ZBlockGuard::ZBlockGuard() : mgr_(ZMgrUI::Ins) {
    if (mgr_) {
        mgr_->BlockShow();
        open_ = true;
    }
}

ZBlockGuard::~ZBlockGuard() { Close(); }

ZBlockGuard::ZBlockGuard(ZBlockGuard&& other) noexcept
    : mgr_(std::move(other.mgr_)), open_(std::exchange(other.open_, false)) {}

ZBlockGuard& ZBlockGuard::operator=(ZBlockGuard&& other) noexcept {
    if (this != &other) {
        // The bracket held so far ends first, or its BlockHide would be lost.
        Close();
        mgr_ = std::move(other.mgr_);
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

void ZBlockGuard::Close() {
    if (!open_) return;
    open_ = false;
    if (mgr_) mgr_->BlockHide();
}

}  // namespace moxly
