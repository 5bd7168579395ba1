#pragma once

#include <functional>
#include <optional>
#include <string>

namespace moxly {

// A message-box request.
struct ZDataMsg {
    std::optional<std::string> Content;
    std::function<void()> CBConfirm;
    bool NoCancel = true;
    std::optional<std::string> StrConfirm;  // absent: keep the button's caption
    std::optional<std::string> StrCancel;
};

}  // namespace moxly
