#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class FieldVisitor;
class MethodList;
class Node;
class Scene;

// Behaviour attached to a node. The scene calls the hooks at fixed points of the lifecycle:
// OnCreated once (at load in execution order, or at the first activation of a node that was
// inactive), OnActivated/OnDeactivated as the component becomes active and enabled or stops
// being so, OnStarted once before the first OnFrame, OnFrame and OnAfterFrame every frame
// while active, OnRemoved at destruction. Everything thrown from a hook is logged.
class Component : public Object {
public:
    Component();
    ~Component() override;

    // The node this component is on. Throws NullReferenceError when it has none.
    Node& GetNode() const;
    Ref<Node> NodeRef() const { return node_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return activeState_; }
    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }

    // Run-time class name (as registered) and execution order of the most-derived type.
    std::string TypeName() const;
    int ExecutionOrder() const;

    // Deferred: the component is removed after the current frame's updates.
    void Destroy();

    // Stored (editor-set) fields, in declaration order.
    virtual void Fields(FieldVisitor&) {}
    // The methods that data (animation clip events) may call by name.
    virtual void Methods(MethodList&) {}

    // Runs once the component is gone: drops the handles it holds, so that components that
    // refer to each other (a window and its buttons' callbacks) do not keep each other alive.
    // The default clears every reference among the stored fields; widgets also drop their
    // callbacks. Overrides call the base.
    virtual void ReleaseReferences();
    // Set by the stored-field layer: clears the handles among a component's stored fields.
    static void SetReferenceReleaser(void (*releaser)(Component&));

    // Component queries on the node this component is on.
    template <class T>
    Ref<T> GetComponent() const;

protected:
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnRemoved() {}

private:
    friend class Node;
    friend class Scene;
    friend class CanvasUpdateRegistry;

    Ref<Node> node_;
    std::uint64_t seq_ = 0;  // creation order, the tie-break inside one execution order
    int order_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool activeState_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool inBatch_ = false;
    std::uint64_t refreshRound_ = 0;  // as Node's: the UI refresh round it was last registered in
};

}  // namespace engine

// Node.h defines the templates above once Node is complete.
#include "engine/core/Node.h"
