#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AsyncLoad.h"
#include "engine/core/Ref.h"

namespace engine {

// An asynchronous resource load: Result() is the asset, absent when none was found.
class ResourceRequest : public AsyncLoad<Ref<Asset>> {
public:
    template <class T>
    Ref<T> Get() const {
        return RefCast<T>(Result());
    }
};

}  // namespace engine
