/*
 * Builds nodes from JSON and connects them in passes. BuildNode recurses through children and
 * nested templates, creating nodes and components while queuing each component's fields in
 * pending_; Read then works off that queue, and the visitor calls back into LoadReference and
 * LoadAsset for values that name something. Ids and top names are kept per file in a FileScope,
 * and current_ selects the scope of the fields being read, so equal ids in two templates do not
 * clash. The queue points into the JSON, which therefore has to stay in place until Read returns.
 */
#include "engine/serial/SceneReader.h"

#include <algorithm>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PicturesAhead.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SerialError.h"
#include "engine/serial/StoreHooks.h"

namespace engine {

namespace {

constexpr int kMaxTemplateDepth = 32;

// Rejects misspelled members, which would otherwise be skipped without a word because absent
// members are legal.
void OnlyKeys(const LoadContext::Json& j, std::initializer_list<const char*> allowed, const std::string& where,
              const char* what) {
    for (auto& [key, _] : j.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            throw SerialError(where + ": unknown " + what + " member '" + key + "'");
        }
    }
}

// Texts in field values that may be resource paths ("Imgs/UI/Panel", "Atlases/Icons#coin"):
// short, one line, with a folder.
void PathsIn(const LoadContext::Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() < 256 && s.find('/') != std::string::npos && s.find('\n') == std::string::npos) out.push_back(s);
    } else if (j.is_structured()) {
        for (const auto& e : j) PathsIn(e, out);
    }
}

}  // namespace

SceneReader::SceneReader(Scene& scene, std::string source, std::vector<Ref<Object>> externals)
    : scene_(scene), source_(std::move(source)), externals_(std::move(externals)) {}

// Scopes sit behind unique_ptr so that their addresses hold while the vector grows: BuildNode
// keeps a reference to the outer scope while it adds one for a template, and pending_ stores plain
// pointers.
SceneReader::FileScope& SceneReader::NewScope(std::string source) {
    scopes_.push_back(std::make_unique<FileScope>());
    scopes_.back()->source = std::move(source);
    return *scopes_.back();
}

std::vector<Ref<Node>> SceneReader::Read(const Json& nodes, Node* parent) {
    if (!nodes.is_array()) throw SerialError(source_ + ": expected a list of nodes, found " + FieldVisitor::KindOf(nodes));
    FileScope& scope = NewScope(source_);
    PicturesAhead::Hold ahead;
    std::vector<Ref<Node>> tops;
    // Everything made directly under `parent`, to take it away again when the load fails.
    std::vector<Ref<Node>> made;
    Scene::Batch batch(scene_);
    try {
        for (const auto& j : nodes) {
            // Marks where this entry's nodes will start among the siblings. With 2 children
            // already there and one entry built, before is 3; if the next entry fails after
            // creating its node, index 3 is added to made and the 2 earlier children stay
            // untouched.
            std::size_t before = parent ? static_cast<std::size_t>(parent->ChildCount()) : scene_.Roots().size();
            try {
                tops.push_back(BuildNode(j, parent, scope, "", 0));
            } catch (...) {
                const auto& list = parent ? parent->Children() : scene_.Roots();
                for (std::size_t i = before; i < list.size(); ++i) made.push_back(list[i]);
                throw;
            }
            made.push_back(tops.back());
        }
        // The pictures the fields are about to load one by one, decoded side by side first.
        std::vector<std::string> paths;
        for (auto& p : pending_) {
            if (p.fields) PathsIn(*p.fields, paths);
        }
        Resources::DecodeAhead(paths);
        static const Json empty = Json::object();
        for (auto& p : pending_) {
            // Ids and paths in these fields mean the file the component came from, and by now all
            // of its nodes exist, so a reference may point forward.
            current_ = p.scope;
            FieldVisitor v(*this, p.fields ? *p.fields : empty, p.where);
            p.component->Fields(v);
            v.CheckAllVisited();
        }
        current_ = nullptr;
        // Runs in a loop of its own, so a hook already finds the fields of all other components
        // filled in.
        for (auto& c : built_) {
            if (auto* hooks = dynamic_cast<StoreHooks*>(c.Get())) hooks->OnAfterLoad();
        }
    } catch (...) {
        for (auto& n : made) {
            if (!n) continue;
            n->SetActive(false);
            n->Destroy();
        }
        throw;
    }
    return tops;
}

// An id is optional, but within one scope it must be unique, since LoadReference finds a single
// object by it. emplace leaves an existing entry alone and reports false, which gives the error.
void SceneReader::NoteId(FileScope& scope, const Json& j, Object* obj, const std::string& where) {
    auto it = j.find("id");
    if (it == j.end()) return;
    if (!it->is_number_integer()) throw SerialError(where + ": 'id' must be a whole number");
    auto id = it->get<std::int64_t>();
    if (!scope.ids.emplace(id, obj).second) throw SerialError(where + ": id " + std::to_string(id) + " is used twice");
}

// Builds one node with everything below it. An empty parentPath marks a top node of its file, and
// depth counts nested templates, not levels of children.
Ref<Node> SceneReader::BuildNode(const Json& j, Node* parent, FileScope& scope, const std::string& parentPath, int depth) {
    std::string at = scope.source + ": " + (parentPath.empty() ? std::string("top level") : parentPath);
    if (!j.is_object()) throw SerialError(at + ": a node must be an object, found " + FieldVisitor::KindOf(j));
    std::string name = "Node";
    if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        // Until the template names it, a nested template is known by its file name.
        const std::string& tplPath = t->get_ref<const std::string&>();
        // "Bubbles/Left" gives "Left"; without a slash rfind returns npos, npos + 1 wraps to 0 and
        // the whole text is kept.
        name = tplPath.substr(tplPath.rfind('/') + 1);
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) throw SerialError(at + ": a node's 'name' must be a text");
        name = it->get<std::string>();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string where = scope.source + ": " + path;
    OnlyKeys(j,
             {"name", "id", "active", "template", "anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot", "z",
              "rotation", "euler", "scale", "components", "children"},
             where, "node");

    Ref<Node> node;
    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) throw SerialError(where + ": 'template' must be a resource path");
        std::string tplPath = it->get<std::string>();
        std::string same;  // the spelling that tells two names of one file apart ("A/./B" is "A/B")
        try {
            same = ResourcePath::Confine(tplPath);
        } catch (const std::exception& e) {
            throw SerialError(where + ": " + e.what());
        }
        // The stack holds the templates now being expanded, so A including B including A is
        // caught, while using A twice side by side is fine because each entry is popped when its
        // node is done.
        if (std::find(templateStack_.begin(), templateStack_.end(), same) != templateStack_.end()) {
            throw SerialError(where + ": template '" + tplPath + "' includes itself");
        }
        // depth is 0 in the outer file, so 32 templates may be nested in a chain and the 33rd is
        // refused.
        if (depth >= kMaxTemplateDepth) {
            throw SerialError(where + ": template '" + tplPath + "' is nested deeper than " + std::to_string(kMaxTemplateDepth) +
                              " templates");
        }
        Ref<ObjectTemplate> tpl;
        try {
            tpl = Resources::Load<ObjectTemplate>(tplPath);
        } catch (const std::exception& e) {
            throw SerialError(where + ": " + e.what());
        }
        if (!tpl) throw SerialError(where + ": template " + Resources::Describe(tplPath) + " not found");
        if (!tpl->Document().is_object() || !tpl->Document().contains("node")) {
            throw SerialError(where + ": template '" + tplPath + "' holds no node");
        }
        FileScope& inner = NewScope(tpl->Source());
        templateStack_.push_back(same);
        node = BuildNode(tpl->Document().at("node"), parent, inner, "", depth + 1);
        templateStack_.pop_back();
        // The provisional file name gives way to the template's own name, so errors further down
        // show the real path.
        if (j.contains("name")) node->SetName(name);
        else path = parentPath.empty() ? node->Name() : parentPath + "/" + node->Name();
    } else {
        node = scene_.CreateNode(name, parent);
    }
    // Runs after the naming above. A template root is entered in its own file's scope under its
    // own name before the outer file renames it, so paths written inside the template keep
    // resolving.
    if (parentPath.empty()) scope.tops.emplace_back(node->Name(), node.Get());
    NoteId(scope, j, node.Get(), where);
    ApplyNodeMembers(*node, j, where);
    if (auto it = j.find("components"); it != j.end()) AddComponents(*node, *it, scope, where);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) throw SerialError(where + ": 'children' must be a list");
        for (const auto& child : *it) BuildNode(child, node.Get(), scope, path, depth);
    }
    return node;
}

void SceneReader::ApplyNodeMembers(Node& node, const Json& j, const std::string& where) {
    // No CheckAllVisited here: j also holds members like "components" that this visitor does not
    // read, and OnlyKeys has already refused unknown ones.
    FieldVisitor v(*this, j, where);
    // Each member keeps the node's value when the file leaves it out.
    auto member = [&](const char* key, auto get, auto set) {
        auto value = (node.*get)();
        v.Field(key, value);
        (node.*set)(value);
    };
    member("active", &Node::ActiveSelf, &Node::SetActive);
    member("anchorMin", &Node::AnchorMin, &Node::SetAnchorMin);
    member("anchorMax", &Node::AnchorMax, &Node::SetAnchorMax);
    member("sizeDelta", &Node::SizeDelta, &Node::SetSizeDelta);
    member("pivot", &Node::Pivot, &Node::SetPivot);
    Vec2 anchored = node.AnchoredPosition();
    v.Field("anchoredPosition", anchored);
    if (j.contains("z")) {
        float z = 0;
        v.Field("z", z);
        // Setting the local position would round the anchored one: set it exactly afterwards.
        node.SetLocalPosition({node.LocalPosition().XY(), z});
    }
    node.SetAnchoredPosition(anchored);
    // A rotation given as well is applied later and wins; with euler alone, the rotation member
    // reads back the value just set and stores it again.
    if (j.contains("euler")) member("euler", &Node::LocalEulerAngles, &Node::SetLocalEulerAngles);
    member("rotation", &Node::LocalRotation, &Node::SetLocalRotation);
    member("scale", &Node::LocalScale, &Node::SetLocalScale);
}

void SceneReader::AddComponents(Node& node, const Json& list, FileScope& scope, const std::string& where) {
    if (!list.is_array()) throw SerialError(where + ": 'components' must be a list");
    for (const auto& cj : list) {
        if (!cj.is_object()) throw SerialError(where + ": a component must be an object");
        OnlyKeys(cj, {"type", "id", "enabled", "fields"}, where, "component");
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string()) throw SerialError(where + ": a component needs a text 'type'");
        const std::string& type = t->get_ref<const std::string&>();
        const ComponentTypeInfo* info = TypeRegistry::FindByName(type);
        if (!info) throw SerialError(where + ": unknown component type '" + type + "'");
        if (!info->factory) throw SerialError(where + ": component type '" + type + "' cannot be created");
        Ref<Component> c = info->factory();
        // Set before the component joins the node, so one stored as disabled is already disabled
        // when it is attached.
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (!e->is_boolean()) throw SerialError(where + ": " + type + ": 'enabled' must be a boolean");
            c->SetEnabled(e->get<bool>());
        }
        node.AddComponentRef(c);
        NoteId(scope, cj, c.Get(), where + ": " + type);
        built_.push_back(c);
        // Without "fields" the pointer stays null, and Read visits an empty object instead, so the
        // component's Fields still runs.
        const Json* fields = nullptr;
        if (auto f = cj.find("fields"); f != cj.end()) fields = &*f;
        pending_.push_back({c, fields, where + ": " + type, &scope});
    }
}

// Ids are looked up in the current scope alone, so a file cannot use the ids of a template it
// includes, but a path can still lead into that template's nodes.
Object* SceneReader::LoadReference(const Json& value, const std::string& where) {
    if (value.is_null()) return nullptr;
    if (value.is_number_integer()) {
        auto id = value.get<std::int64_t>();
        if (current_) {
            if (auto it = current_->ids.find(id); it != current_->ids.end()) return it->second;
        }
        throw SerialError(where + ": the reference to id " + std::to_string(id) + " resolves to nothing");
    }
    if (value.is_string()) {
        // A path from the file's top level: "Canvas/WinMain".
        const std::string& path = value.get_ref<const std::string&>();
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        if (current_) {
            // For "Canvas/WinMain" first is "Canvas" and the rest goes to Find on that node. Top
            // nodes may share a name: when the rest is not found under one, the next is tried.
            for (auto& [name, node] : current_->tops) {
                if (name != first) continue;
                if (slash == std::string::npos) return node;
                if (auto found = node->Find(std::string_view(path).substr(slash + 1))) return found.Get();
            }
        }
        throw SerialError(where + ": the reference to '" + path + "' resolves to nothing");
    }
    if (value.is_object() && value.size() == 1 && value.contains("external") && value["external"].is_number_unsigned()) {
        auto index = value["external"].get<std::size_t>();
        // A reader made without externals has an empty table, so here even index 0 is an error; a
        // plain scene file cannot use this form.
        if (index >= externals_.size()) throw SerialError(where + ": external reference " + std::to_string(index) + " resolves to nothing");
        Object* o = externals_[index].Get();
        // An outside object destroyed in the meantime counts as no reference rather than as a
        // failure.
        return o && o->IsAlive() ? o : nullptr;
    }
    throw SerialError(where + ": expected a reference (id, path or null), found " + FieldVisitor::KindOf(value));
}

Ref<Asset> SceneReader::LoadAsset(const Json& value, const Accept& accept, const std::string& kind, const std::string& where) {
    if (value.is_null()) return {};
    if (value.is_string()) {
        const std::string& ref = value.get_ref<const std::string&>();
        Ref<Asset> a;
        try {
            a = Resources::LoadReference(ref, accept);
        } catch (const std::exception& e) {
            throw SerialError(where + ": " + e.what());
        }
        if (!a) throw SerialError(where + ": " + kind + " " + Resources::Describe(ref) + " not found");
        return a;
    }
    if (value.is_object() && value.size() == 1 && value.contains("external") && value["external"].is_number_unsigned()) {
        auto index = value["external"].get<std::size_t>();
        if (index >= externals_.size()) throw SerialError(where + ": external asset " + std::to_string(index) + " resolves to nothing");
        auto a = RefCast<Asset>(externals_[index]);
        if (a.Get() && !accept(*a.Get())) throw SerialError(where + ": external asset is not a " + kind);
        return a;
    }
    throw SerialError(where + ": expected a resource path or null, found " + FieldVisitor::KindOf(value));
}

}  // namespace engine
