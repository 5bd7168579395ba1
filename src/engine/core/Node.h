#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quat.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

class Scene;

// A scene object: name, own active flag, parent, ordered children, components and a
// transform. Every node also carries the rectangle of UI layout; its local position is the
// anchored position measured from the anchor reference point in the parent's rectangle, so
// a node under a parent of size zero simply has local position == anchored position.
class Node : public Object {
public:
    // A new node in the current scene, as the last child of parent (a root when null).
    static Ref<Node> Create(std::string name, Node* parent = nullptr);

    Scene& GetScene() const { return *scene_; }

    // --- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- hierarchy
    Node* Parent() const { return parent_; }
    Ref<Node> ParentRef() const { return Ref<Node>(parent_); }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for an index outside [0, ChildCount()).
    Ref<Node> Child(int index) const;
    const std::vector<Ref<Node>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // worldPositionStays: keep the world position, rotation and scale; otherwise keep the
    // local transform (and rectangle) as they are.
    void SetParent(Node* parent, bool worldPositionStays = true);
    bool IsChildOf(const Node& ancestor) const;
    Node& Root();
    // "A/B/C": direct children by name, inactive ones included; absent when not found.
    Ref<Node> Find(std::string_view path) const;
    // Slash-separated names from the root down to this node.
    std::string Path() const;

    // Survives scene loads. There is one scene, so the mark is only kept.
    void MarkKeepOnLoad() { keepOnLoad_ = true; }
    bool IsKeptOnLoad() const { return keepOnLoad_; }

    // Deferred: gone after the current frame's updates, with its components and descendants.
    void Destroy();

    // --- components
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);
    void AddComponentRef(Ref<Component> component);
    const std::vector<Ref<Component>>& Components() const { return components_; }

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // Depth-first, parents before children, this node first.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    // --- transform
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- rectangle
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    // Size of the laid-out rectangle: size delta plus the anchors' share of the parent's size.
    Vec2 RectSize() const;
    // The rectangle in local space (pivot at the origin).
    Rect LocalRect() const;
    // The same from the parent's rectangle, for walks down the tree that already know it (the
    // arithmetic is the same, so are the results): the root's parent rectangle is empty.
    Vec2 RectSizeIn(Vec2 parentSize) const { return sizeDelta_ + (anchorMax_ - anchorMin_).Scale(parentSize); }
    Rect RectOfSize(Vec2 s) const { return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y}; }
    Vec3 LocalPositionIn(const Rect& parentRect) const { return {AnchorReferenceIn(parentRect) + anchoredPosition_, z_}; }

private:
    friend class Scene;
    friend class CanvasUpdateRegistry;
    Node(Scene& scene, std::string name);

    Vec2 AnchorReference() const;
    Vec2 AnchorReferenceIn(const Rect& pr) const {
        Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_).Scale(pivot_);
        return pr.Min() + anchor.Scale(pr.Size());
    }
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    std::vector<Ref<Component>> components_;
    bool activeSelf_ = true;
    bool keepOnLoad_ = false;
    // The UI refresh round this node was last marked a layout root in: marking is a compare,
    // with no set to search however many are marked.
    std::uint64_t refreshRound_ = 0;

    Vec2 anchoredPosition_{};
    float z_ = 0;
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 sizeDelta_{};
    Vec2 pivot_{0.5f, 0.5f};
};

template <class T, class... Args>
Ref<T> Node::AddComponent(Args&&... args) {
    Ref<T> c = MakeRef<T>(std::forward<Args>(args)...);
    AddComponentRef(c);
    return c;
}

template <class T>
Ref<T> Node::GetComponent() const {
    for (auto& c : components_) {
        if (!c) continue;
        if (auto* t = dynamic_cast<T*>(c.Get())) return Ref<T>(t);
    }
    return {};
}

template <class T>
std::vector<Ref<T>> Node::GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_) {
        if (!c) continue;
        if (auto* t = dynamic_cast<T*>(c.Get())) out.emplace_back(t);
    }
    return out;
}

template <class T>
void Node::CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const {
    // Iterative pre-order walk; a node that is not active hides its subtree unless asked.
    std::vector<const Node*> stack{this};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!includeInactive && !n->ActiveInHierarchy()) continue;
        for (auto& c : n->components_) {
            if (!c) continue;
            if (auto* t = dynamic_cast<T*>(c.Get())) {
                out.emplace_back(t);
                if (firstOnly) return;
            }
        }
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) {
            if (*it) stack.push_back(it->Get());
        }
    }
}

template <class T>
Ref<T> Node::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? Ref<T>() : out.front();
}

template <class T>
std::vector<Ref<T>> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
Ref<T> Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (auto c = n->GetComponent<T>()) return c;
    }
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    return GetNode().template GetComponent<T>();
}

}  // namespace engine
