/*
 * Edits a node's place in the scene tree and converts between its local space and the world. World
 * values are not cached: each query walks the parent chain, so a change to an ancestor shows at
 * once and cost grows with depth. Structural edits change the parent's child list, or the scene's
 * root list for a node without a parent, and then tell the scene. SetActive and SetParent compare
 * the hierarchy activity before and after, and pass the subtree to the scene only when it flips.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(&scene) { SetName(std::move(name)); }

Ref<Node> Node::Create(std::string name, Node* parent) {
    Scene& scene = parent ? parent->GetScene() : Scene::Current();
    return scene.CreateNode(std::move(name), parent);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->activeSelf_) return false;
    }
    return IsAlive();
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    // Sampled before the flag changes; under an inactive parent both samples are false, so only
    // the flag is stored and no hooks run.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (!was && now) scene_->ActivateTree(*this);
    else if (was && !now) scene_->DeactivateTree(*this);
}

Ref<Node> Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" + Name() + "' with " +
                                std::to_string(ChildCount()) + " children");
    }
    return children_[static_cast<std::size_t>(index)];
}

int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() == this) return static_cast<int>(i);
    }
    // A node in neither list also gets 0, as after destruction, so 0 alone does not prove that it
    // is first.
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<Node>& r) { return r.Get() == this; });
    if (it == list.end()) return;
    // This handle keeps the node in memory while the list has no entry for it.
    Ref<Node> self = *it;
    list.erase(it);
    // The size is taken after the removal, so the index counts places among the other siblings:
    // with three children, 3 is clamped to 2, the last place. SetAsLastSibling relies on this.
    int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, std::move(self));
    scene_->StructureChanged();
}

void Node::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()));
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

Node& Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ || !IsAlive()) return;
    // IsChildOf counts the node itself, so self-parenting is refused too. A loop in the parent
    // chain would make the upward walks endless.
    if (parent && parent->IsChildOf(*this)) throw std::invalid_argument("cannot parent '" + Name() + "' under its own descendant");
    if (parent && &parent->GetScene() != scene_) throw std::invalid_argument("cannot parent across scenes");

    // World values must be read while the old parent is still linked; afterwards they would be
    // computed through the new one.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool was = ActiveInHierarchy();

    Ref<Node> self(this);
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Node>& r) { return r.Get() == this; }), list.end());
    } else {
        scene_->DetachRoot(*this);
    }
    parent_ = parent;
    if (parent) parent->children_.push_back(self);
    else scene_->AttachRoot(self);
    scene_->StructureChanged();

    if (worldPositionStays) {
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // Undoes the per-axis product in LossyScale: world scale 6 under a parent scale of 2 gives
        // local 3. On an axis where the parent's scale is zero, the world value is stored
        // unchanged.
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        SetPosition(worldPos);
    }

    bool now = ActiveInHierarchy();
    if (!was && now) scene_->ActivateTree(*this);
    else if (was && !now) scene_->DeactivateTree(*this);
}

Ref<Node> Node::Find(std::string_view path) const {
    if (path.empty()) return {};
    const Node* cur = this;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // "A/B" yields "A", then "B"; a doubled or trailing slash yields an empty part, which
        // matches only a child with an empty name.
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Node* next = nullptr;
        for (auto& c : cur->children_) {
            if (c && c->Name() == part) {
                next = c.Get();
                // The first sibling of that name is taken without backtracking: if only a second
                // "A" holds "B", "A/B" is not found.
                break;
            }
        }
        if (!next) return {};
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return Ref<Node>(const_cast<Node*>(cur));
}

std::string Node::Path() const {
    std::string p = Name();
    for (const Node* n = parent_; n; n = n->parent_) p = n->Name() + "/" + p;
    return p;
}

void Node::Destroy() {
    if (!IsAlive()) return;
    scene_->RequestDestroy(*this);
}

void Node::AddComponentRef(Ref<Component> component) {
    if (!component.Get()) throw NullReferenceError("AddComponent of a null component");
    if (!IsAlive()) throw NullReferenceError("AddComponent on destroyed node '" + Name() + "'");
    if (component->node_.Get()) throw std::logic_error("component is already on node '" + component->node_.Get()->Name() + "'");
    // Node and list entry are set before OnComponentAdded, which may activate the component at
    // once and reads its node to decide.
    component->node_ = Ref<Node>(this);
    components_.push_back(component);
    scene_->StructureChanged();
    scene_->OnComponentAdded(*component);
}

// --- transform

Vec2 Node::RectSize() const { return RectSizeIn(parent_ ? parent_->RectSize() : Vec2{}); }

Rect Node::LocalRect() const { return RectOfSize(RectSize()); }

Vec2 Node::AnchorReference() const {
    if (!parent_) return {};
    return AnchorReferenceIn(parent_->LocalRect());
}

Vec3 Node::LocalPosition() const { return {AnchorReference() + anchoredPosition_, z_}; }

void Node::SetLocalPosition(Vec3 p) {
    // Subtracts what LocalPosition adds: with the anchor reference at x 50, a local x of 70 is
    // stored as 20. Later changes to the parent's rectangle can therefore move the node.
    anchoredPosition_ = p.XY() - AnchorReference();
    z_ = p.z;
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Node* n = this; n; n = n->parent_) {
        // Scale, then rotate, then translate, from this node up to the root.
        p = n->localRotation_ * p.Scale(n->localScale_) + n->LocalPosition();
    }
    return p;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    Vec3 p = world;
    // Root first, undoing the steps of TransformPoint in reverse order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node* n = *it;
        p = n->localRotation_.Inverse() * (p - n->LocalPosition());
        // A zero scale has no inverse, so that axis collapses to 0 instead of becoming infinite.
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        p = {div(p.x, n->localScale_.x), div(p.y, n->localScale_.y), div(p.z, n->localScale_.z)};
    }
    return p;
}

Vec3 Node::Position() const { return parent_ ? parent_->TransformPoint(LocalPosition()) : LocalPosition(); }

void Node::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

Quat Node::Rotation() const {
    Quat q = localRotation_;
    for (const Node* n = parent_; n; n = n->parent_) q = n->localRotation_ * q;
    return q;
}

void Node::SetRotation(Quat world) { localRotation_ = parent_ ? parent_->Rotation().Inverse() * world : world; }

// Multiplies scales axis by axis and ignores rotations, so it is inexact when a rotated node sits
// under a non-uniform scale.
Vec3 Node::LossyScale() const {
    Vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_) s = s.Scale(n->localScale_);
    return s;
}

}  // namespace engine
