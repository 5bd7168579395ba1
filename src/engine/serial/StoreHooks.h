#pragma once

namespace engine {

// Implemented by stored objects (components and records inside stored fields) that want to
// hear about storing: OnBeforeStore runs right before their stored fields are written,
// OnAfterLoad right after they have been loaded (records: right after their own fields;
// components: once every component of the file has its fields and references).
class StoreHooks {
public:
    virtual ~StoreHooks() = default;
    virtual void OnBeforeStore() {}
    virtual void OnAfterLoad() {}

protected:
    StoreHooks() = default;
    StoreHooks(const StoreHooks&) = default;
    StoreHooks& operator=(const StoreHooks&) = default;
};

}  // namespace engine
