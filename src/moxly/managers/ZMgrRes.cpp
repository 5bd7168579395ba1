#include "moxly/managers/ZMgrRes.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/assets/StreamingAssets.h"
#include "engine/core/Log.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::ZMgrRes, engine::ExecutionOrder::Managers);

namespace moxly {

engine::Ref<ZMgrRes::TextLoad> ZMgrRes::LoadStreamingAssetsText(std::string_view uri) {
    auto result = engine::MakeRef<TextLoad>();
    result->SetName(std::string(uri));
    try {
        auto read = engine::StreamingAssets::ReadTextAsync(uri);
        // The read is alive while it runs its own completion, so a plain pointer will do (a
        // handle captured in its own callback would keep it forever if it never completed).
        engine::AsyncLoad<std::string>* raw = read.Get();
        read->OnCompleted([raw, result] {
            const std::string& error = raw->Error();
            bool blank = std::all_of(error.begin(), error.end(), [](unsigned char c) { return std::isspace(c); });
            if (blank) {
                result->Complete(raw->Result());
            } else {
                engine::Log::Error(error);
                result->Complete(std::nullopt);
            }
        });
    } catch (...) {
        result->Fault(std::current_exception());
    }
    return result;
}

}  // namespace moxly
