#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of everything the scene and the asset system hand out. Reference-counted through
// Ref<T>; the count keeps memory valid, while IsAlive() says whether the engine still
// considers the object to exist (a destroyed object reads as absent through every handle).
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Unique for the whole run, never reused.
    std::uint64_t InstanceId() const { return id_; }

    bool IsAlive() const { return !destroyed_; }
    // Destroy() was called and the object will be gone after this frame's updates.
    bool IsDestroyPending() const { return destroyPending_ || destroyed_; }

    void AddRef() const noexcept { ++refs_; }
    void Release() const noexcept;
    int RefCount() const noexcept { return refs_; }

    // Shared with WeakRef handles: points at the object until its memory goes, then at nothing.
    std::shared_ptr<const Object* const> Anchor() const;

protected:
    // Called by the owner of the object's lifetime (scene, asset cache) when it is gone.
    void MarkDestroyed() { destroyed_ = true; destroyPending_ = true; }
    void MarkDestroyPending() { destroyPending_ = true; }

private:
    friend class Scene;
    std::string name_;
    std::uint64_t id_;
    mutable int refs_ = 0;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    mutable std::shared_ptr<const Object*> anchor_;
};

}  // namespace engine
