/*
 * Routes one pointer, and submit, to the handlers of UI graphics and world boxes. Each pointer
 * call first raycasts at the new position and updates hover, then works out press, click and drag
 * from the topmost hit. Events go to the nearest node at or above the hit that has a handler for
 * that kind. The press, drag and hover state lives in data_ and hovered_ between calls, and hooks
 * may change the scene at any point, so targets are held as Refs and tested again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::EventSystem, engine::ExecutionOrder::EventSystem);

void EventSystem::Fields(FieldVisitor& v) {
    v.Field("sendNavigationEvents", sendNavigationEvents);
    v.Field("pixelDragThreshold", pixelDragThreshold);
}

namespace {

// In order of activation and shared by all scenes; the last one still active is the current
// system.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

const char* HookName(PointerEvent kind) {
    switch (kind) {
        case kPointerEnter: return "OnPointerEntered";
        case kPointerExit: return "OnPointerLeft";
        case kPointerDown: return "OnPointerDown";
        case kPointerUp: return "OnPointerUp";
        case kPointerClick: return "OnPointerClicked";
        case kPointerMove: return "OnPointerMoved";
        case kInitializePotentialDrag: return "OnInitializePotentialDrag";
        case kBeginDrag: return "OnBeginDrag";
        case kDrag: return "OnDrag";
        case kEndDrag: return "OnEndDrag";
        case kDrop: return "OnDrop";
        case kScroll: return "OnScroll";
        case kSelect: return "OnSelected";
        case kDeselect: return "OnDeselected";
        default: return "OnSubmit";
    }
}

// Select, deselect and submit hooks take no pointer data, so what is passed for them is dropped.
void Call(IPointerHandler& h, PointerEvent kind, PointerEventData& d) {
    switch (kind) {
        case kPointerEnter: h.OnPointerEntered(d); break;
        case kPointerExit: h.OnPointerLeft(d); break;
        case kPointerDown: h.OnPointerDown(d); break;
        case kPointerUp: h.OnPointerUp(d); break;
        case kPointerClick: h.OnPointerClicked(d); break;
        case kPointerMove: h.OnPointerMoved(d); break;
        case kInitializePotentialDrag: h.OnInitializePotentialDrag(d); break;
        case kBeginDrag: h.OnBeginDrag(d); break;
        case kDrag: h.OnDrag(d); break;
        case kEndDrag: h.OnEndDrag(d); break;
        case kDrop: h.OnDrop(d); break;
        case kScroll: h.OnScroll(d); break;
        case kSelect: h.OnSelected(); break;
        case kDeselect: h.OnDeselected(); break;
        default: h.OnSubmit(); break;
    }
}

bool Hittable(const Graphic& g, Vec2 screen, const Camera* cam) {
    const Node& n = g.GetNode();
    if (!g.raycastTarget || !g.IsActiveAndEnabled()) return false;
    // A node scaled to zero on either axis has no area to hit.
    Vec3 s = n.LossyScale();
    if (s.x == 0 || s.y == 0) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(n, screen, cam)) return false;
    if (!CanvasGroup::BlocksRaycastsAt(n)) return false;
    // Starts at the node itself, so a mask also clips graphics on its own node. Every enabled mask
    // up to the root must contain the point.
    for (const Node* p = &n; p; p = p->Parent()) {
        auto mask = p->GetComponent<RectMask2D>();
        if (mask && mask->Enabled() && !RectTransformUtility::RectangleContainsScreenPoint(*p, screen, cam)) return false;
    }
    return true;
}

// Visits a node before its children and numbers every graphic, hit or not, through the shared
// depth. A panel with two children, one graphic each, gets 1, 2 and 3, so where the children
// overlap the second one ranks on top.
void Walk(const Node& n, int& depth, Vec2 screen, const Camera* cam, int order, std::vector<RaycastResult>& out) {
    if (!n.ActiveInHierarchy()) return;
    for (auto& g : n.GetComponents<Graphic>()) {
        ++depth;
        if (Hittable(*g, screen, cam)) out.push_back({Ref<Node>(const_cast<Node*>(&n)), g, order, depth});
    }
    for (auto& c : n.Children()) {
        if (c) Walk(*c, depth, screen, cam, order, out);
    }
}

}  // namespace

Ref<EventSystem> EventSystem::Current() {
    auto& list = Systems();
    std::erase_if(list, [](const Ref<EventSystem>& e) { return !e || !e->IsActiveAndEnabled(); });
    return list.empty() ? Ref<EventSystem>() : list.back();
}

void EventSystem::OnActivated() {
    auto& list = Systems();
    // Removed before it is added, so activating again moves the system to the end without a second
    // entry.
    std::erase_if(list, [&](const Ref<EventSystem>& e) { return e.Get() == this; });
    list.emplace_back(this);
    GetNode().GetScene().Service<Input>();  // the input phase feeds this system from now on
}

void EventSystem::OnDeactivated() {
    std::erase_if(Systems(), [&](const Ref<EventSystem>& e) { return e.Get() == this; });
}

void EventSystem::SetSelectedGameObject(Ref<Node> node) {
    // A select or deselect hook that tries to change the selection is ignored until both hooks are
    // done.
    if (selecting_ || node == selected_) return;
    selecting_ = true;
    PointerEventData none;
    // During this hook selected_ still names the old node; during the select hook it already names
    // the new one.
    if (selected_) Execute(*selected_, kDeselect, none);
    selected_ = node;
    if (selected_) Execute(*selected_, kSelect, none);
    selecting_ = false;
}

// Delivers to every active component on this one node that handles the kind, without climbing to
// parents. The result tells whether there was such a component, not what its hook did.
bool EventSystem::Execute(Node& node, PointerEvent kind, PointerEventData& data) {
    if (!node.IsAlive()) return false;
    bool any = false;
    auto comps = node.Components();
    for (auto& c : comps) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<IPointerHandler*>(c.Get());
        if (!h || !(h->HandledPointerEvents() & kind)) continue;
        any = true;
        // Holds the component through its own hook, which may drop other references to it.
        Ref<Component> keep = c;
        RunGuarded(c->TypeName() + "." + HookName(kind), [&] { Call(*h, kind, data); });
    }
    return any;
}

Ref<Node> EventSystem::GetEventHandler(Node* node, PointerEvent kind) {
    // Climbs from the hit, so a press on a label can reach the button around it. The node itself
    // counts, and a dead node ends the search with no handler.
    for (Node* n = node; n; n = n->Parent()) {
        if (!n->IsAlive()) return {};
        for (auto& c : n->Components()) {
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<IPointerHandler*>(c.Get());
            if (h && (h->HandledPointerEvents() & kind)) return Ref<Node>(n);
        }
    }
    return {};
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<Ref<Canvas>> canvases;
    for (auto& c : GetNode().GetScene().FindComponents<Canvas>()) {
        // Only root canvases start a walk, since a nested one is reached through its root and
        // would otherwise be hit twice.
        if (c->IsActiveAndEnabled() && Canvas::RootOf(c->GetNode()) == c) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<RaycastResult> out;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        // Refreshes the geometry first, as the screen or the camera may have changed since the
        // last frame.
        canvases[i]->Apply();
        int depth = 0;
        // The rank in the sorted list is passed, not the canvas's own sortingOrder. Canvases with
        // orders 0, 0 and 5 get 0, 1 and 2, so depths are only compared within one canvas.
        Walk(canvases[i]->GetNode(), depth, screen, canvases[i]->EventCamera(), static_cast<int>(i), out);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    // World targets under the UI, nearest first (later in the hierarchy first on a tie).
    std::vector<std::pair<float, RaycastResult>> world;
    int order = 0;
    for (auto& col : GetNode().GetScene().FindComponents<BoxCollider2D>()) {
        float d = 0;
        ++order;
        // World hits have no graphic, and -1 lies below every canvas rank.
        if (col->Raycast(screen, d)) world.push_back({d, {col->NodeRef(), nullptr, -1, order}});
    }
    std::stable_sort(world.begin(), world.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.depth > b.second.depth;
    });
    for (auto& w : world) out.push_back(w.second);
    return out;
}

Ref<Node> EventSystem::RaycastTop(Vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? Ref<Node>() : hits.front().node;
}

// There is a single pointer with id 0, and it has no data until it has been seen.
const PointerEventData* EventSystem::GetPointerData(int id) const { return id == 0 && seen_ ? &data_ : nullptr; }

void EventSystem::HandleExitAndEnter(Ref<Node> target) {
    // Also taken when the node under the pointer has been destroyed: its surviving ancestors are
    // left here, then the new chain is entered from scratch.
    if (!target || !data_.pointerEnter) {
        // Everything hovered is left, from the innermost node outwards.
        auto old = hovered_;
        hovered_.clear();
        std::vector<Ref<Node>> order;
        for (Node* t = data_.pointerEnter.Get(); t; t = t->Parent()) {
            for (auto& h : old) {
                if (h.Get() == t) order.push_back(h);
            }
        }
        for (auto& h : old) {
            // Nodes no longer on the chain, for instance after a change of parent, are left last.
            if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
        }
        for (auto& h : order) {
            if (h) Execute(*h, kPointerExit, data_);
        }
        if (!target) {
            data_.pointerEnter = nullptr;
            return;
        }
    }
    if (data_.pointerEnter == target) return;

    // The nearest node that both the old and the new chain share keeps its hover.
    Node* common = nullptr;
    if (data_.pointerEnter) {
        // Going from a label in a button in a panel to an icon in the same panel, the panel is
        // common: label and button are left, the icon is entered, and the panel hears nothing.
        for (Node* a = data_.pointerEnter.Get(); a && !common; a = a->Parent()) {
            for (Node* b = target.Get(); b; b = b->Parent()) {
                if (a == b) {
                    common = a;
                    break;
                }
            }
        }
        for (Node* t = data_.pointerEnter.Get(); t && t != common; t = t->Parent()) {
            std::erase_if(hovered_, [&](const Ref<Node>& r) { return r.Get() == t; });
            // Keeps the node alive while its hook runs, because the loop reads its parent
            // afterwards.
            Ref<Node> keep(t);
            Execute(*t, kPointerExit, data_);
        }
    }
    data_.pointerEnter = target;
    for (Node* t = target.Get(); t && t != common; t = t->Parent()) {
        Ref<Node> keep(t);
        hovered_.push_back(keep);
        Execute(*t, kPointerEnter, data_);
    }
}

void EventSystem::ProcessDrag() {
    if (!pressed_ || !data_.pointerDrag) return;
    if (!data_.dragging) {
        Vec2 d = data_.position - data_.pressPosition;
        float t = static_cast<float>(pixelDragThreshold);
        // Squares are compared, which saves a root: with a threshold of 10, a move of (6, 8) gives
        // 100 >= 100 and starts the drag.
        if (!data_.useDragThreshold || d.x * d.x + d.y * d.y >= t * t) {
            Execute(*data_.pointerDrag, kBeginDrag, data_);
            data_.dragging = true;
        }
    }
    // Tested again, since the begin hook may have destroyed the dragged node.
    if (data_.dragging && data_.pointerDrag) {
        // Once the drag starts, a different node that took the press gets its release early and
        // loses the click. A node that is both pressed and dragged keeps its click.
        if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
            Execute(*data_.pointerPress, kPointerUp, data_);
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
            data_.rawPointerPress = nullptr;
        }
        if (data_.pointerDrag) Execute(*data_.pointerDrag, kDrag, data_);
    }
}

void EventSystem::Move(Vec2 screen, bool landed) {
    // The first sighting has no earlier position, so it counts as no movement rather than a jump.
    data_.delta = seen_ ? screen - data_.position : Vec2{};
    data_.position = screen;
    seen_ = true;
    data_.pointerCurrentRaycast = RaycastTop(screen);
    HandleExitAndEnter(data_.pointerCurrentRaycast);
    if (landed || data_.delta.x != 0 || data_.delta.y != 0) {
        // A copy, because a move hook may cause hover changes that edit hovered_.
        auto chain = hovered_;
        for (auto& h : chain) {
            if (h) Execute(*h, kPointerMove, data_);
        }
        ProcessDrag();
    }
}

void EventSystem::PointerMove(Vec2 screen) { Move(screen); }

void EventSystem::Refresh() {
    // Updates hover for a pointer at rest when things move beneath it; no move or drag event is
    // sent.
    if (!seen_) return;
    data_.delta = {};
    data_.pointerCurrentRaycast = RaycastTop(data_.position);
    HandleExitAndEnter(data_.pointerCurrentRaycast);
}

void EventSystem::TouchDown(Vec2 screen) {
    // A landing touch sends a move event even without a delta. The Move inside PointerDown then
    // finds a zero delta and sends no second one.
    Move(screen, true);
    PointerDown(screen);
}

void EventSystem::PointerDown(Vec2 screen, int button) {
    Move(screen);
    if (pressed_) return;  // one pointer: a second press before the release is ignored
    pressed_ = true;
    data_.button = button;
    data_.eligibleForClick = true;
    data_.delta = {};
    data_.dragging = false;
    data_.useDragThreshold = true;
    data_.pressPosition = screen;
    Ref<Node> over = data_.pointerCurrentRaycast;

    Ref<Node> selectHandler = GetEventHandler(over.Get(), kSelect);
    // Pressing anything that does not lead to the selected node, empty space included, clears the
    // selection. Selecting the new node is left to the handlers.
    if (selectHandler != selected_) SetSelectedGameObject(nullptr);

    Ref<Node> pressed = GetEventHandler(over.Get(), kPointerDown);
    // A node that handles only clicks gets no down event, but is still remembered as pressed so
    // that the release can click it.
    if (pressed) Execute(*pressed, kPointerDown, data_);
    else pressed = GetEventHandler(over.Get(), kPointerClick);
    data_.pointerPress = pressed;
    data_.rawPointerPress = over;
    data_.clickCount = 1;
    data_.pointerDrag = GetEventHandler(over.Get(), kDrag);
    // Sent before any movement, so the handler can still turn off useDragThreshold, which was set
    // to true above.
    if (data_.pointerDrag) Execute(*data_.pointerDrag, kInitializePotentialDrag, data_);
}

void EventSystem::PointerUp(Vec2 screen, int button) {
    Move(screen);
    if (!pressed_) return;
    pressed_ = false;
    data_.button = button;
    Ref<Node> over = data_.pointerCurrentRaycast;
    if (data_.pointerPress) Execute(*data_.pointerPress, kPointerUp, data_);
    // The click needs the release to resolve to the node that took the press. Sliding from a
    // button's label to its edge still clicks; releasing over another button does not.
    Ref<Node> clickHandler = GetEventHandler(over.Get(), kPointerClick);
    if (data_.pointerPress && data_.pointerPress == clickHandler && data_.eligibleForClick) {
        Execute(*data_.pointerPress, kPointerClick, data_);
    }
    if (data_.pointerDrag && data_.dragging) {
        // Drop comes before end drag, while pointerDrag still names what is being dropped.
        if (auto drop = GetEventHandler(over.Get(), kDrop)) Execute(*drop, kDrop, data_);
    }
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    // The press fields are already cleared for this hook, while dragging and pointerDrag are reset
    // only after it.
    if (data_.pointerDrag && data_.dragging) Execute(*data_.pointerDrag, kEndDrag, data_);
    data_.dragging = false;
    data_.pointerDrag = nullptr;
    // What the release changed under the pointer is entered and left only after the drag ended.
    Ref<Node> now = RaycastTop(screen);
    if (now != data_.pointerEnter) {
        // Leaving everything first means that ancestors shared by the old and new targets are left
        // and entered again, unlike in a plain move.
        HandleExitAndEnter(nullptr);
        HandleExitAndEnter(now);
    }
}

void EventSystem::PointerScroll(Vec2 delta) {
    data_.scrollDelta = delta;
    // Goes to the target found by the last move or refresh; no new raycast is made. The delta is
    // set only for this call.
    if (auto h = GetEventHandler(data_.pointerCurrentRaycast.Get(), kScroll)) Execute(*h, kScroll, data_);
    data_.scrollDelta = {};
}

void EventSystem::PointerLost() {
    // A held press is released at the last known position, so press and drag handlers still get
    // their closing events.
    if (pressed_) PointerUp(data_.position, data_.button);
    HandleExitAndEnter(nullptr);
    data_.pointerCurrentRaycast = nullptr;
    seen_ = false;  // no hover until the pointer comes back
}

void EventSystem::Submit() {
    if (sendNavigationEvents && selected_) {
        // Submit has no pointer behind it, so it gets blank data instead of the live pointer
        // state.
        PointerEventData d;
        Execute(*selected_, kSubmit, d);
    }
}

}  // namespace engine
