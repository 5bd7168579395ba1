/*
 * Connects live node trees with their JSON form. File and text input both end in LoadJson, which
 * resolves a variant to a plain document before a SceneReader builds it; storing runs a
 * SceneWriter and wraps its result in the document's outer object. Copying a live node chains the
 * two in memory, so the writer's table of outside objects has to be handed to the reader along
 * with the nodes.
 */
#include "engine/serial/SceneFile.h"

#include "engine/serial/SceneBase.h"
#include "engine/serial/SceneReader.h"
#include "engine/serial/SceneWriter.h"
#include "engine/serial/SerialError.h"

namespace engine {

namespace {

constexpr const char* kCloneSuffix = "(Clone)";

Scene& SceneFor(Node* parent) { return parent ? parent->GetScene() : Scene::Current(); }

}  // namespace

std::vector<Ref<Node>> SceneFile::Load(Scene& scene, const std::filesystem::path& file) {
    return LoadJson(scene, SceneBase::Read(file), file.string());
}

std::vector<Ref<Node>> SceneFile::LoadText(Scene& scene, std::string_view text, const std::string& source) {
    return LoadJson(scene, SceneBase::Parse(text, source), source);
}

std::vector<Ref<Node>> SceneFile::LoadJson(Scene& scene, const Json& file, const std::string& source) {
    // This local must outlive Read, because the reader keeps pointers to the field objects inside
    // it until they are applied.
    const Json document = SceneBase::Resolve(file, source);
    if (!document.is_object() || !document.contains("nodes") || document.size() != 1) {
        throw SerialError(source + ": a scene file holds {\"nodes\": [...]} and nothing else");
    }
    SceneReader reader(scene, source);
    return reader.Read(document["nodes"], nullptr);
}

SceneFile::Json SceneFile::Store(const std::vector<Node*>& roots, const std::string& source) {
    SceneWriter writer(SceneWriter::Mode::File, source);
    Json doc = Json::object();
    doc["nodes"] = writer.Write(roots);
    return doc;
}

std::string SceneFile::StoreText(Scene& scene) {
    std::vector<Node*> roots;
    for (auto& r : scene.Roots()) {
        if (r) roots.push_back(r.Get());
    }
    return Store(roots).dump(2) + "\n";
}

std::string SceneFile::StoreTemplateText(Node& root) {
    SceneWriter writer(SceneWriter::Mode::File, "template " + root.Name());
    Json doc = Json::object();
    doc["node"] = writer.Write({&root}).at(0);
    return doc.dump(2) + "\n";
}

Ref<Node> SceneFile::Instantiate(const ObjectTemplate& original, Node* parent) {
    const Json& doc = original.Document();
    if (!doc.is_object() || !doc.contains("node")) throw SerialError(original.Source() + ": a template file holds {\"node\": {...}}");
    // Read takes a list, so the single node is wrapped and its one result taken back out with
    // at(0).
    Json list = Json::array();
    list.push_back(doc.at("node"));
    Scene& scene = SceneFor(parent);
    // The copy is named before its components are created, so a name one of them gives its
    // object at creation (a duplicate manager's "Destroyed") stays.
    Scene::Batch batch(scene);
    SceneReader reader(scene, original.Source());
    Ref<Node> copy = reader.Read(list, parent).at(0);
    copy->SetName(copy->Name() + kCloneSuffix);
    return copy;
}

Ref<Node> SceneFile::Instantiate(Node& original, Node* parent) {
    if (!original.IsAlive()) throw NullReferenceError("cannot copy a destroyed node");
    std::string source = "copy of " + original.Path();
    SceneWriter writer(SceneWriter::Mode::Memory, source);
    Json list = writer.Write({&original});
    Scene& scene = SceneFor(parent);
    // Held past SetName, so the copy already has its new name when its components start.
    Scene::Batch batch(scene);
    // The table is taken only after Write has filled it: a value {"external": 0} in the list means
    // its first entry.
    SceneReader reader(scene, source, writer.TakeExternals());
    Ref<Node> copy = reader.Read(list, parent).at(0);
    copy->SetName(original.Name() + kCloneSuffix);
    return copy;
}

}  // namespace engine
