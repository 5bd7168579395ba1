/*
 * Turns live nodes into JSON in three passes over the roots: number every node and component,
 * write them, then remove the numbers nobody used. Numbering has to come first, since a reference
 * may lead to a node written later, and which ids are used is known only after the last field is
 * written. During writing, component fields call back into StoreReference and StoreAsset, which
 * record the ids and outside objects they meet.
 */
#include "engine/serial/SceneWriter.h"

#include <typeinfo>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SerialError.h"
#include "engine/serial/StoreHooks.h"

namespace engine {

SceneWriter::SceneWriter(Mode mode, std::string source) : mode_(mode), source_(std::move(source)) {}

StoreContext::Json SceneWriter::Write(const std::vector<Node*>& roots) {
    // Dead roots are refused here, before the first OnBeforeStore hook can run.
    for (Node* r : roots) {
        if (!r || !r->IsAlive()) throw NullReferenceError("cannot store a destroyed node");
        AssignIds(*r);
    }
    Json out = Json::array();
    for (Node* r : roots) out.push_back(WriteNode(*r));
    for (auto& n : out) DropUnreferencedIds(n);
    return out;
}

// Numbers run node, its components, then its children: a node with two components and one child
// takes 1, 2, 3 and 4. If only the second component is referenced, 3 is the single id left in the
// output.
void SceneWriter::AssignIds(Node& node) {
    ids_[&node] = nextId_++;
    for (auto& c : node.Components()) {
        if (c) ids_[c.Get()] = nextId_++;
    }
    for (auto& ch : node.Children()) {
        if (ch) AssignIds(*ch.Get());
    }
}

StoreContext::Json SceneWriter::WriteNode(Node& node) {
    std::string where = source_ + ": " + node.Path();
    Json j = Json::object();
    j["name"] = node.Name();
    j["id"] = ids_.at(&node);
    if (!node.ActiveSelf()) j["active"] = false;
    // Only what differs from a new node is written.
    FieldVisitor members(*this, j, where);
    auto putIf = [&](const char* key, auto value, decltype(value) def) {
        if (value != def) members.Field(key, value);
    };
    // These defaults must equal the values of a newly created node, because the reader leaves a
    // missing member at whatever the node has.
    putIf("anchorMin", node.AnchorMin(), Vec2{0.5f, 0.5f});
    putIf("anchorMax", node.AnchorMax(), Vec2{0.5f, 0.5f});
    putIf("anchoredPosition", node.AnchoredPosition(), Vec2{});
    putIf("sizeDelta", node.SizeDelta(), Vec2{});
    putIf("pivot", node.Pivot(), Vec2{0.5f, 0.5f});
    putIf("z", node.LocalPosition().z, 0.0f);
    putIf("rotation", node.LocalRotation(), Quat{});
    putIf("scale", node.LocalScale(), Vec3{1, 1, 1});

    Json comps = Json::array();
    for (auto& ref : node.Components()) {
        if (!ref) continue;
        Component& c = *ref.Get();
        const ComponentTypeInfo* info = TypeRegistry::Find(typeid(c));
        if (!info || !info->factory) {
            throw SerialError(where + ": component " + c.TypeName() + " is not a registered, creatable type");
        }
        Json cj = Json::object();
        cj["type"] = info->name;
        cj["id"] = ids_.at(&c);
        if (!c.Enabled()) cj["enabled"] = false;
        // Must precede Fields, so that values the hook prepares are the ones written.
        if (auto* hooks = dynamic_cast<StoreHooks*>(&c)) hooks->OnBeforeStore();
        Json fields = Json::object();
        FieldVisitor v(*this, fields, where + ": " + info->name);
        c.Fields(v);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);

    Json children = Json::array();
    for (auto& ch : node.Children()) {
        if (ch) children.push_back(WriteNode(*ch.Get()));
    }
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// Touches only the id of nodes and components; an "id" inside a component's own fields is data and
// stays.
void SceneWriter::DropUnreferencedIds(Json& node) {
    auto drop = [&](Json& obj) {
        if (obj.contains("id") && !referenced_.count(obj["id"].get<std::int64_t>())) obj.erase("id");
    };
    drop(node);
    if (node.contains("components")) {
        for (auto& c : node["components"]) drop(c);
    }
    if (node.contains("children")) {
        for (auto& ch : node["children"]) DropUnreferencedIds(ch);
    }
}

// Gives each outside object one slot, however often it is referenced; assets and other objects
// share the table and its numbering.
StoreContext::Json SceneWriter::External(const Object* target) {
    auto it = externalIndex_.find(target);
    std::size_t index;
    if (it != externalIndex_.end()) {
        index = it->second;
    } else {
        index = externals_.size();
        externals_.emplace_back(const_cast<Object*>(target));
        externalIndex_[target] = index;
    }
    Json j = Json::object();
    j["external"] = index;
    return j;
}

StoreContext::Json SceneWriter::StoreReference(const Object* target, const std::string& where) {
    if (!target || !target->IsAlive()) return nullptr;
    // Checked before the mode, so in a copy too, links among the copied objects become ids and
    // lead to the new ones.
    if (auto it = ids_.find(target); it != ids_.end()) {
        referenced_.insert(it->second);
        return it->second;
    }
    if (mode_ == Mode::Memory) return External(target);
    Log::Warning(where + ": the reference to '" + target->Name() + "' leaves the stored objects and is stored as none");
    return nullptr;
}

StoreContext::Json SceneWriter::StoreAsset(const Asset* asset, const Accept& sameType, const std::string& where) {
    if (!asset || !asset->IsAlive()) return nullptr;
    // A copy shares the very assets of its original.
    if (mode_ == Mode::Memory) return External(asset);
    std::string ref = Resources::ReferenceOf(*asset, sameType);
    if (ref.empty()) {
        Log::Warning(where + ": asset '" + asset->Name() + "' was not loaded from the resources and is stored as none");
        return nullptr;
    }
    return ref;
}

}  // namespace engine
