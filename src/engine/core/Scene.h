#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Time.h"

namespace engine {

// The one running scene: its nodes, the component lifecycle and the frame.
//
// A frame runs, in this order: Input hooks; pending OnStarted; OnFrame in execution order;
// Update hooks (task continuations); Tweens hooks; OnAfterFrame in execution order;
// EndOfFrame hooks; deferred destruction; Render hooks.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Removes every object (OnDeactivated and OnRemoved run), then the services.
    ~Scene();

    // The scene most recently made and not yet gone. Throws when there is none.
    static Scene& Current();
    static Scene* TryCurrent();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }

    Ref<Node> CreateNode(std::string name, Node* parent = nullptr);
    const std::vector<Ref<Node>>& Roots() const { return roots_; }
    // First root named by the first segment, then Node::Find for the rest.
    Ref<Node> Find(std::string_view path) const;

    // While a batch is open, components added to nodes get no hooks; when the outermost batch
    // closes, the components added meanwhile whose nodes are active are created in execution
    // order buckets (OnCreated then OnActivated, type by type), the others at their first
    // activation. Scene loads and Instantiate build inside a batch.
    class Batch {
    public:
        explicit Batch(Scene& scene);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        Scene& scene_;
    };
    bool IsBatching() const { return batchDepth_ > 0; }

    // Runs one frame with the given wall-clock delta in seconds.
    void Frame(double realDelta);
    bool InFrame() const { return inFrame_; }
    std::int64_t FrameCount() const { return time_.FrameCount(); }

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    template <class S>
    S& Service();
    template <class S>
    S* FindService() const;

    // First live component of type T in the whole scene (roots in order, depth-first).
    template <class T>
    Ref<T> FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> FindComponents(bool includeInactive = false) const;
    // Every component of type T, inactive ones included, in hierarchy order. The list is kept
    // until nodes are made, moved or removed or components added or removed (so it is not to be
    // walked across such a change), so asking every frame costs no search; callers check
    // activity themselves.
    template <class T>
    const std::vector<Ref<T>>& ComponentsOfType() const;

    // Changes whenever nodes are made, moved, reordered or removed or components are added or
    // removed; never the same in two scenes. What is worked out from the tree's shape may be
    // kept while this stays the same.
    std::uint64_t StructureVersion() const { return structure_; }

    // Number of components currently created (registered for frames).
    std::size_t LiveComponentCount() const;

private:
    friend class Node;
    friend class Component;

    struct Hook {
        int id;
        FramePhase phase;
        std::shared_ptr<const std::function<void()>> fn;  // shared: running it costs no copy
    };

    static bool ByOrder(const Ref<Component>& a, const Ref<Component>& b);
    static void SortByOrder(std::vector<Ref<Component>>& list);
    void AttachRoot(Ref<Node> node);
    void DetachRoot(Node& node);
    void OnComponentAdded(Component& c);
    void ActivateTree(Node& root);
    void DeactivateTree(Node& root);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void CreateComponent(Component& c);
    void CommitBatch();
    void RequestDestroy(Object& obj);
    void ProcessDestroys();
    void DestroyNodeNow(Node& node);
    void DestroyComponentNow(Component& c);
    void RunStarts();
    void RunPhase(FramePhase phase);
    void RunUpdates(bool late);
    void CompactUpdateList();
    void StructureChanged();

    struct TypeList {
        virtual ~TypeList() = default;
        std::uint64_t version = 0;
    };
    template <class T>
    struct TypedList : TypeList {
        std::vector<Ref<T>> items;
    };

    Time time_;
    std::vector<Ref<Node>> roots_;
    std::vector<Ref<Component>> updateList_;  // created components by (order, seq)
    std::vector<Component*> scratch_;  // the frame's snapshot of updateList_
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> batchComponents_;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<Hook> hooks_;
    std::vector<int> phaseIds_;  // reused: no allocation per frame
    int nextHookId_ = 1;
    int batchDepth_ = 0;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    std::size_t deadInUpdateList_ = 0;
    std::uint64_t nextSeq_ = 1;
    Scene* previous_ = nullptr;
    std::uint64_t structure_ = 0;
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeList>> typeLists_;

    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<std::type_index> serviceOrder_;
};

template <class S>
S& Scene::Service() {
    auto it = services_.find(typeid(S));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    std::unique_ptr<S> s;
    if constexpr (std::is_constructible_v<S, Scene&>) {
        s = std::make_unique<S>(*this);
    } else {
        s = std::make_unique<S>();
    }
    S& ref = *s;
    services_.emplace(typeid(S), std::move(s));
    serviceOrder_.push_back(typeid(S));
    return ref;
}

template <class S>
S* Scene::FindService() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
}

template <class T>
Ref<T> Scene::FindComponent(bool includeInactive) const {
    for (auto& r : roots_) {
        if (!r) continue;
        if (auto c = r->GetComponentInChildren<T>(includeInactive)) return c;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> Scene::FindComponents(bool includeInactive) const {
    std::vector<Ref<T>> out;
    for (auto& r : roots_) {
        if (!r) continue;
        auto part = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

template <class T>
const std::vector<Ref<T>>& Scene::ComponentsOfType() const {
    auto& slot = typeLists_[typeid(T)];
    if (!slot) slot = std::make_unique<TypedList<T>>();
    auto& list = static_cast<TypedList<T>&>(*slot);
    if (list.version != structure_) {
        list.items = FindComponents<T>(true);
        list.version = structure_;
    }
    return list.items;
}

}  // namespace engine
