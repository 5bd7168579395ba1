#include "moxly/ZCallBack.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::ZCallBack, engine::ExecutionOrder::Default);

namespace moxly {

void ZCallBack::InvokeCB(const std::string& cbName) {
    auto it = CallBack.find(cbName);
    if (it == CallBack.end() || !it->second) return;
    // A copy: the callback may replace its own entry.
    auto cb = it->second;
    cb();
}

}  // namespace moxly
