#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

namespace moxly {

// Named callbacks that controls or animation events can call by name.
class ZCallBack : public engine::Component {
public:
    std::unordered_map<std::string, std::function<void()>> CallBack;

    // Runs the callback of that name; an unknown name does nothing.
    void InvokeCB(const std::string& cbName);
};

}  // namespace moxly
