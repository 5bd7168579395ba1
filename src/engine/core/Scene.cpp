#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Guarded.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

Scene* current = nullptr;
std::atomic<std::uint64_t> lastStructure{0};  // shared by every scene, so that no two have the same version

// Names the hook for a report; made only when a hook threw.
auto HookName(const Component& c, const char* hook) {
    return [&c, hook] { return c.TypeName() + "." + hook; };
}

// Pre-order walk over the nodes of a subtree that are active in the hierarchy.
void CollectActive(Node& root, std::vector<Ref<Component>>& out) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->ActiveSelf() || !n->IsAlive()) continue;
        for (auto& c : n->Components()) out.push_back(c);
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->Get());
    }
}

void CollectAll(Node& root, std::vector<Ref<Node>>& out) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.emplace_back(n);
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->Get());
    }
}

// Up to this many execution orders in one list are put in order one pass each.
constexpr std::size_t kFewOrders = 8;

}  // namespace

bool Scene::ByOrder(const Ref<Component>& a, const Ref<Component>& b) {
    if (a.Get()->order_ != b.Get()->order_) return a.Get()->order_ < b.Get()->order_;
    return a.Get()->seq_ < b.Get()->seq_;
}

void Scene::SortByOrder(std::vector<Ref<Component>>& list) {
    // The keys are read once, in list order: comparing through the handles missed the cache
    // at every comparison of a long list (a big scene's load).
    struct Key {
        int order;
        std::uint64_t seq;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(list.size());
    bool sorted = true;
    bool bySeq = true;  // in creation order, as a batch's list is
    std::vector<int> orders;  // the few execution orders met, while they are few
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Component& c = *list[i].Get();
        keys.push_back({c.order_, c.seq_, i});
        if (i > 0 && ByOrder(list[i], list[i - 1])) sorted = false;
        if (i > 0 && c.seq_ < keys[i - 1].seq) bySeq = false;
        if (orders.size() <= kFewOrders && std::find(orders.begin(), orders.end(), c.order_) == orders.end()) {
            orders.push_back(c.order_);
        }
    }
    if (sorted) return;
    std::vector<Ref<Component>> out;
    out.reserve(list.size());
    if (bySeq && orders.size() <= kFewOrders) {
        // Creation order within each execution order is the list's own: one pass per order,
        // in place of a sort of the whole list.
        std::sort(orders.begin(), orders.end());
        for (int order : orders) {
            for (const Key& k : keys) {
                if (k.order == order) out.push_back(std::move(list[k.index]));
            }
        }
    } else {
        // Sequence numbers are unique, so this order is the stable one.
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        for (const Key& k : keys) out.push_back(std::move(list[k.index]));
    }
    list.swap(out);
}

Scene::Scene() : previous_(current), structure_(++lastStructure) { current = this; }

void Scene::StructureChanged() { structure_ = ++lastStructure; }

Scene::~Scene() {
    tearingDown_ = true;
    // Everything goes as at quit: deactivation and removal hooks run, nothing is kept.
    while (!roots_.empty()) {
        Ref<Node> root = roots_.back();
        DestroyNodeNow(*root.Get());
        if (!roots_.empty() && roots_.back() == root) roots_.pop_back();
    }
    StructureChanged();
    typeLists_.clear();
    pendingDestroys_.clear();
    pendingStarts_.clear();
    batchComponents_.clear();
    updateList_.clear();
    scratch_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    hooks_.clear();
    if (current == this) current = previous_;
}

Scene& Scene::Current() {
    if (!current) throw std::logic_error("no scene is running");
    return *current;
}

Scene* Scene::TryCurrent() { return current; }

Ref<Node> Scene::CreateNode(std::string name, Node* parent) {
    if (parent && &parent->GetScene() != this) throw std::invalid_argument("parent belongs to another scene");
    if (parent && !parent->IsAlive()) throw NullReferenceError("cannot create a child of a destroyed node");
    Ref<Node> n(new Node(*this, std::move(name)));
    n->parent_ = parent;
    if (parent) parent->children_.push_back(n);
    else roots_.push_back(n);
    StructureChanged();
    return n;
}

Ref<Node> Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (!r || r->Name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (auto f = r->Find(path.substr(slash + 1))) return f;
    }
    return {};
}

void Scene::AttachRoot(Ref<Node> node) {
    roots_.push_back(std::move(node));
    StructureChanged();
}

void Scene::DetachRoot(Node& node) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [&](const Ref<Node>& r) { return r.Get() == &node; }),
                 roots_.end());
    StructureChanged();
}

Scene::Batch::Batch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }

Scene::Batch::~Batch() {
    if (--scene_.batchDepth_ == 0) scene_.CommitBatch();
}

void Scene::OnComponentAdded(Component& c) {
    c.order_ = c.ExecutionOrder();
    c.seq_ = nextSeq_++;
    if (tearingDown_) return;
    if (batchDepth_ > 0) {
        c.inBatch_ = true;
        batchComponents_.emplace_back(&c);
        return;
    }
    if (c.node_.Get()->ActiveInHierarchy()) ActivateComponent(c);
}

void Scene::CommitBatch() {
    std::vector<Ref<Component>> list;
    list.swap(batchComponents_);
    for (auto& c : list) c.Get()->inBatch_ = false;
    SortByOrder(list);
    for (auto& c : list) {
        Component& comp = *c.Get();
        if (!comp.IsAlive() || comp.created_ || !comp.node_.Get() || !comp.node_.Get()->ActiveInHierarchy()) continue;
        ActivateComponent(comp);
    }
}

void Scene::CreateComponent(Component& c) {
    c.created_ = true;
    Ref<Component> ref(&c);
    // A batch creates its components in order: most go at the end, found without a search
    // that would visit components all over the heap.
    if (updateList_.empty() || !ByOrder(ref, updateList_.back())) {
        updateList_.push_back(std::move(ref));
    } else {
        updateList_.insert(std::upper_bound(updateList_.begin(), updateList_.end(), ref, ByOrder), std::move(ref));
    }
    RunGuarded(HookName(c, "OnCreated"), [&] { c.OnCreated(); });
}

void Scene::ActivateComponent(Component& c) {
    if (!c.IsAlive() || c.inBatch_) return;
    if (!c.created_) CreateComponent(c);
    // OnCreated may have deactivated or destroyed its own node.
    if (!c.IsAlive() || !c.enabled_ || c.activeState_ || !c.node_.Get()->ActiveInHierarchy()) return;
    c.activeState_ = true;
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
    RunGuarded(HookName(c, "OnActivated"), [&] { c.OnActivated(); });
}

void Scene::DeactivateComponent(Component& c) {
    if (!c.activeState_) return;
    c.activeState_ = false;
    RunGuarded(HookName(c, "OnDeactivated"), [&] { c.OnDeactivated(); });
}

void Scene::ActivateTree(Node& root) {
    std::vector<Ref<Component>> list;
    CollectActive(root, list);
    SortByOrder(list);
    for (auto& c : list) {
        Component& comp = *c.Get();
        if (comp.node_.Get() && comp.node_.Get()->ActiveInHierarchy()) ActivateComponent(comp);
    }
}

void Scene::DeactivateTree(Node& root) {
    // The root's own flag may already be off; walk the subtree as it was active.
    std::vector<Ref<Component>> list;
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n != &root && !n->ActiveSelf()) continue;
        for (auto& c : n->Components()) list.push_back(c);
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->Get());
    }
    for (auto& c : list) {
        Component& comp = *c.Get();
        if (comp.node_.Get() && !comp.node_.Get()->ActiveInHierarchy()) DeactivateComponent(comp);
    }
}

void Scene::RequestDestroy(Object& obj) {
    if (!obj.IsAlive() || obj.destroyPending_) return;
    obj.MarkDestroyPending();
    pendingDestroys_.emplace_back(&obj);
}

void Scene::ProcessDestroys() {
    // Removal hooks may ask for more removals; they are carried out in the same pass.
    while (!pendingDestroys_.empty()) {
        std::vector<Ref<Object>> list;
        list.swap(pendingDestroys_);
        for (auto& o : list) {
            if (!o.Get()->IsAlive()) continue;
            if (auto* n = dynamic_cast<Node*>(o.Get())) DestroyNodeNow(*n);
            else if (auto* c = dynamic_cast<Component*>(o.Get())) DestroyComponentNow(*c);
        }
    }
}

void Scene::DestroyNodeNow(Node& node) {
    if (!node.IsAlive()) return;
    Ref<Node> keep(&node);
    std::vector<Ref<Node>> nodes;
    CollectAll(node, nodes);

    // Deactivation first (for what was active), then removal hooks, parents before children.
    if (node.ActiveInHierarchy()) {
        node.activeSelf_ = false;
        DeactivateTree(node);
        node.activeSelf_ = true;
    }
    std::vector<Ref<Component>> comps;
    for (auto& n : nodes) {
        for (auto& c : n.Get()->components_) comps.push_back(c);
    }
    for (auto& c : comps) {
        Component& comp = *c.Get();
        if (!comp.IsAlive()) continue;
        DeactivateComponent(comp);
        if (comp.created_) RunGuarded(HookName(comp, "OnRemoved"), [&] { comp.OnRemoved(); });
    }

    if (node.parent_) {
        auto& list = node.parent_->children_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Node>& r) { return r.Get() == &node; }), list.end());
    } else {
        DetachRoot(node);
    }
    for (auto& c : comps) {
        if (c.Get()->IsAlive()) {
            c.Get()->MarkDestroyed();
            if (c.Get()->created_) ++deadInUpdateList_;
        }
    }
    for (auto& c : comps) {
        Component& comp = *c.Get();
        RunGuarded(HookName(comp, "ReleaseReferences"), [&] { comp.ReleaseReferences(); });
    }
    for (auto& n : nodes) {
        Node* raw = n.Get();
        raw->MarkDestroyed();
        raw->components_.clear();
        raw->children_.clear();
        raw->parent_ = nullptr;
    }
    StructureChanged();
}

void Scene::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    Ref<Component> keep(&c);
    DeactivateComponent(c);
    if (c.created_) RunGuarded(HookName(c, "OnRemoved"), [&] { c.OnRemoved(); });
    if (!c.IsAlive()) return;
    c.MarkDestroyed();
    if (c.created_) ++deadInUpdateList_;
    RunGuarded(HookName(c, "ReleaseReferences"), [&] { c.ReleaseReferences(); });
    if (Node* n = c.node_.Get()) {
        auto& list = n->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Component>& r) { return r.Get() == &c; }),
                   list.end());
    }
    StructureChanged();
}

void Scene::CompactUpdateList() {
    if (deadInUpdateList_ == 0) return;
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), [](const Ref<Component>& r) { return !r; }),
                      updateList_.end());
    deadInUpdateList_ = 0;
}

std::size_t Scene::LiveComponentCount() const {
    return static_cast<std::size_t>(std::count_if(updateList_.begin(), updateList_.end(), [](const Ref<Component>& r) {
        return static_cast<bool>(r);
    }));
}

void Scene::RunStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> list;
        list.swap(pendingStarts_);
        SortByOrder(list);
        for (auto& r : list) {
            Component& c = *r.Get();
            c.startQueued_ = false;
            if (!c.IsAlive() || c.started_ || !c.activeState_) continue;
            c.started_ = true;
            RunGuarded(HookName(c, "OnStarted"), [&] { c.OnStarted(); });
        }
    }
}

void Scene::RunUpdates(bool late) {
    CompactUpdateList();
    // Hooks may add components (inserted into updateList_); this frame runs those present now.
    // The list's handles keep them in memory: it is compacted only before this copy.
    scratch_.resize(updateList_.size());
    for (std::size_t i = 0; i < updateList_.size(); ++i) scratch_[i] = updateList_[i].Get();
    for (Component* r : scratch_) {
        Component& c = *r;
        if (!c.IsAlive() || !c.activeState_ || !c.started_) continue;
        if (late) RunGuarded(HookName(c, "OnAfterFrame"), [&] { c.OnAfterFrame(); });
        else RunGuarded(HookName(c, "OnFrame"), [&] { c.OnFrame(); });
    }
    scratch_.clear();
}

int Scene::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
    return id;
}

void Scene::RemovePhaseHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }), hooks_.end());
}

void Scene::RunPhase(FramePhase phase) {
    // A hook may add or remove hooks; run those present when the phase began, if still there.
    std::vector<int>& ids = phaseIds_;
    ids.clear();
    for (auto& h : hooks_) {
        if (h.phase == phase) ids.push_back(h.id);
    }
    for (int id : ids) {
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
        if (it == hooks_.end()) continue;
        auto fn = it->fn;  // the hook may remove itself while running; this keeps it alive
        RunGuarded("frame phase", *fn);
    }
}

void Scene::Frame(double realDelta) {
    Scene* saved = current;
    current = this;
    inFrame_ = true;
    time_.Advance(realDelta);
    RunPhase(FramePhase::Input);
    RunStarts();
    RunUpdates(false);
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::Tweens);
    RunUpdates(true);
    RunPhase(FramePhase::EndOfFrame);
    ProcessDestroys();
    inFrame_ = false;
    RunPhase(FramePhase::Render);
    current = saved;
}

}  // namespace engine
