/*
 * Checks scene files from end to end: JSON text is loaded into a Scene, stored back, copied from
 * templates or live nodes, and changed through variant files. The probes' fields show what was
 * read, and the shared journal shows in which order the hooks ran. The fixture points the
 * resources at the test data and clears the journal before each test, then breaks probe rings and
 * unloads the resources after it. Tests that need files of their own write them to a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Probes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/SerialError.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace std::literals;
using probes::Journal;
using probes::KindsProbe;

namespace {

// References to nodes and components are written as a path or as an id. Some point forwards:
// Root's peer 9 names a component that appears only later, under Leaf, so resolving has to wait
// for the objects to exist. Id 1 belongs to a node, 2 and 9 to components, and 20 to the node a
// nested template makes. Child is inactive, which the creation test relies on.
const char* kScene = R"({"nodes": [
 {"name": "Root", "id": 1, "anchorMin": [0, 0], "anchorMax": [1, 1],
  "components": [{"type": "KindsProbe", "id": 2, "fields": {
     "flag": true, "count": -5, "small": 200, "speed": 0.1, "precise": 0.1234567890123, "label": "", "maybe": null,
     "v2": [1, 2], "v3": [1, 2], "color": "#FF000080", "q": [0, 0, 0.70710677, 0.70710677], "rect": [1, 2, 3, 4],
     "mood": "Angry", "plain": 2, "numbers": [1, 2, 3], "bits": [true, false], "inner": {"n": 3, "tags": ["x"]},
     "inners": [{"n": 1}, {"n": 2, "tags": []}], "optInt": 4,
     "target": "Root/Child/Leaf", "peer": 9, "sprite": "Atlases/ItemIcon#gem", "tex": "Imgs/red",
     "assets": ["Texts/hello", "Atlases/ItemIcon", null]}}],
  "children": [
    {"name": "Child", "active": false, "z": 3, "anchoredPosition": [5.5, 6], "euler": [0, 0, 90], "scale": [2, 2, 1],
     "children": [{"name": "Leaf", "components": [
        {"type": "KindsProbe", "id": 9, "enabled": false, "fields": {"maybe": "", "peer": 2, "target": 1}}]}]},
    {"name": "Bubbles", "children": [{"template": "Templates/Bubble", "id": 20, "name": "B", "anchoredPosition": [3, 4]}]}
  ]},
 {"name": "Second", "components": [{"type": "EarlyProbe"},
                                   {"type": "KindsProbe", "fields": {"target": 20, "peer": "Root/Child/Leaf"}}]}
]})";

class SceneFileTest : public ::testing::Test {
protected:
    // The journal is static and survives from one test to the next, so it is emptied here; the
    // root is set anew because one test moves it to a temporary directory.
    void SetUp() override {
        Resources::SetRoot(std::string(FS_TEST_DATA) + "/resources");
        Journal().clear();
    }
    void TearDown() override {
        // The test body's locals are gone by now, so a probe that still lives is held by some
        // other handle, such as that of a peer it points to. Clearing each peer lets such pairs
        // go.
        KindsProbe::BreakReferenceRings();
        Resources::UnloadAll();
    }
};

// Gives the position of the entry's first occurrence. A missing entry is reported but does not
// stop the test: the result is then the journal's size, which compares as later than every real
// entry.
std::size_t IndexOf(const std::string& entry) {
    auto& j = Journal();
    auto it = std::find(j.begin(), j.end(), entry);
    EXPECT_NE(it, j.end()) << entry;
    return static_cast<std::size_t>(it - j.begin());
}

}  // namespace

TEST_F(SceneFileTest, LoadsEveryFieldKindReferenceAndNestedTemplate) {
    Scene scene;
    auto roots = SceneFile::LoadText(scene, kScene, "test.scene.json");
    ASSERT_EQ(roots.size(), 2u);
    auto root = scene.Find("Root");
    auto p = root->GetComponent<KindsProbe>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -5);
    EXPECT_EQ(p->small, 200);
    EXPECT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->precise, 0.1234567890123);
    EXPECT_EQ(p->label, "");
    // null in the file leaves the optional without a value, while Leaf's "" further down gives it
    // an empty text; the two must stay distinct.
    EXPECT_FALSE(p->maybe.has_value());
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 0));
    // #FF000080 is read as red, green, blue, alpha: FF is 255/255 = 1 and 80 is 128/255, about
    // 0.502.
    EXPECT_EQ(p->color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(p->rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(p->mood, probes::Mood::Angry);
    // Plain has no name table, so the file's 2 is the enumerator's value: A is 0, B is 1, C is 2.
    EXPECT_EQ(p->plain, probes::Plain::C);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->bits, (std::vector<bool>{true, false}));
    EXPECT_EQ(p->inner.n, 3);
    EXPECT_EQ(p->inner.tags, std::vector<std::string>{"x"});
    EXPECT_EQ(p->inner.afterLoads, 1);
    ASSERT_EQ(p->inners.size(), 2u);
    EXPECT_EQ(p->inners[1].n, 2);
    EXPECT_EQ(p->inners[1].afterLoads, 1);
    EXPECT_EQ(p->optInt, 4);
    EXPECT_EQ(p->sprite, Resources::Load<SpriteAtlas>("Atlases/ItemIcon")->GetSprite("gem"));
    EXPECT_EQ(p->tex, Resources::Load<Texture2D>("Imgs/red"));
    ASSERT_EQ(p->assets.size(), 3u);
    EXPECT_EQ(p->assets[0]->Kind(), AssetKind::Text);
    EXPECT_EQ(p->assets[1]->Kind(), AssetKind::SpriteAtlas);
    // A null in the list keeps its place as an empty reference, which is why the size above is 3
    // and not 2.
    EXPECT_FALSE(p->assets[2]);

    auto leaf = scene.Find("Root/Child/Leaf");
    auto leafProbe = leaf->GetComponent<KindsProbe>();
    EXPECT_EQ(p->target, leaf);
    EXPECT_EQ(p->peer, leafProbe);
    EXPECT_EQ(leafProbe->target, root);
    EXPECT_EQ(leafProbe->peer, p);
    EXPECT_FALSE(leafProbe->Enabled());
    EXPECT_EQ(leafProbe->maybe, std::optional<std::string>(""));

    auto child = scene.Find("Root/Child");
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_EQ(child->AnchoredPosition(), Vec2(5.5f, 6));
    EXPECT_EQ(child->LocalPosition().z, 3);
    EXPECT_NEAR(child->LocalEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(child->LocalScale(), Vec3(2, 2, 1));

    // The nested template: renamed, moved, its own references inside the instance.
    auto b = scene.Find("Root/Bubbles/B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->AnchoredPosition(), Vec2(3, 4));
    // kScene sets no size for B, so this value and the count of 7 below come from the template
    // file, while name and position come from the placing entry.
    EXPECT_EQ(b->SizeDelta(), Vec2(100, 50));
    auto bp = b->GetComponent<KindsProbe>();
    EXPECT_EQ(bp->count, 7);
    EXPECT_EQ(bp->target, b->Find("Text"));
    EXPECT_EQ(bp->peer, b->Find("Text")->GetComponent<KindsProbe>());
    auto second = scene.Find("Second")->GetComponent<KindsProbe>();
    // Id 20 stands on the entry that places the template, and from outside it names the top node
    // of the instance.
    EXPECT_EQ(second->target, b);
    // A path names a node, but peer wants a component: the reference takes the KindsProbe found on
    // Leaf.
    EXPECT_EQ(second->peer, leafProbe);
}

TEST_F(SceneFileTest, AfterLoadRunsOnResolvedObjectsThenCreationInExecutionOrder) {
    Scene scene;
    SceneFile::LoadText(scene, kScene, "test.scene.json");
    auto p = scene.Find("Root")->GetComponent<KindsProbe>();
    EXPECT_TRUE(p->targetSetAtAfterLoad);
    // Second is the last node in the file with a KindsProbe, so its entry stands for the end of
    // the after-load pass; the comparisons then chain from there into the creation pass.
    std::size_t lastAfterLoad = IndexOf("Kinds.OnAfterLoad:Second");
    EXPECT_LT(IndexOf("Kinds.OnAfterLoad:Root"), lastAfterLoad);
    EXPECT_LT(lastAfterLoad, IndexOf("Early.OnCreated:Second"));
    // Early comes first although Root stands earlier in the file, because its order of -10 goes
    // before the default. Root and Second have the same order and keep the file's sequence.
    EXPECT_LT(IndexOf("Early.OnCreated:Second"), IndexOf("Kinds.OnCreated:Root"));
    EXPECT_LT(IndexOf("Kinds.OnCreated:Root"), IndexOf("Kinds.OnCreated:Second"));
    // The leaf lies under an inactive node: created at its first activation.
    auto& j = Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "Kinds.OnCreated:Leaf"), 0);
    scene.Find("Root/Child")->SetActive(true);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Kinds.OnCreated:Leaf"), 1);
}

// The stored text can't be compared with kScene, whose layout and omitted members differ, so the
// first store sets the form and a second load and store must give the same text again.
TEST_F(SceneFileTest, SceneSurvivesLoadStoreLoadUnchanged) {
    std::string first;
    {
        Scene scene;
        SceneFile::LoadText(scene, kScene, "test.scene.json");
        auto p = scene.Find("Root")->GetComponent<KindsProbe>();
        first = SceneFile::StoreText(scene);
        EXPECT_EQ(p->inner.beforeStores, 1);
        EXPECT_LT(IndexOf("Kinds.OnBeforeStore:Root"), IndexOf("Kinds.OnBeforeStore:Leaf"));
    }
    // Floats in their shortest form, absent texts as null, only referenced objects with ids.
    EXPECT_NE(first.find("\"speed\": 0.1,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"maybe\": null"), std::string::npos);
    EXPECT_NE(first.find("\"mood\": \"Angry\""), std::string::npos);

    Scene again;
    SceneFile::LoadText(again, first, "stored.scene.json");
    std::string second = SceneFile::StoreText(again);
    EXPECT_EQ(first, second);
    auto p = again.Find("Root")->GetComponent<KindsProbe>();
    // As a double, 0.1f is about 0.10000000149; the stored text 0.1 is shorter and still reads
    // back as the same float, so nothing is lost.
    EXPECT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->precise, 0.1234567890123);
    EXPECT_EQ(p->q, Quat(0, 0, 0.70710677f, 0.70710677f));
    EXPECT_EQ(p->target, again.Find("Root/Child/Leaf"));
    EXPECT_EQ(again.Find("Root/Child")->AnchoredPosition(), Vec2(5.5f, 6));
    EXPECT_EQ(again.Find("Root/Bubbles/B")->GetComponent<KindsProbe>()->target, again.Find("Root/Bubbles/B/Text"));
}

TEST_F(SceneFileTest, ErrorsNameTheFileAndNodePathAndLeaveNothingActive) {
    // Puts the given fields into a probe on B, below A, whose own probe has id 3. So errors are
    // expected at A/B, target 3 names a component where a node is wanted, and 99 names nothing.
    auto probeScene = [](const std::string& fields) {
        return R"({"nodes": [{"name": "A", "components": [{"type": "KindsProbe", "id": 3}],
                   "children": [{"name": "B", "components": [{"type": "KindsProbe", "fields": )" +
               fields + "}]}]}]}";
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {"bad.scene.json: A/B: unknown component type 'Nope'"}},
        {probeScene(R"({"nope": 1})"), {"bad.scene.json: A/B: KindsProbe: unknown field 'nope'"}},
        {probeScene(R"({"count": "x"})"), {"A/B: KindsProbe.count: expected a whole number, found a text"}},
        {probeScene(R"({"count": 1.5})"), {"KindsProbe.count: expected a whole number"}},
        {probeScene(R"({"inners": [{"n": true}]})"), {"KindsProbe.inners[0].n: expected a whole number, found a boolean"}},
        {probeScene(R"({"inner": {"m": 1}})"), {"KindsProbe.inner: unknown field 'm'"}},
        {probeScene(R"({"v2": [1]})"), {"KindsProbe.v2: expected a list of 2 numbers"}},
        {probeScene(R"({"mood": "Sad"})"), {"KindsProbe.mood: 'Sad' is no value"}},
        {probeScene(R"({"small": 300})"), {"KindsProbe.small: 300 out of range"}},
        {probeScene(R"({"flag": 1})"), {"KindsProbe.flag: expected a boolean, found a number"}},
        {probeScene(R"({"peer": 99})"), {"A/B: KindsProbe.peer: the reference to id 99 resolves to nothing"}},
        {probeScene(R"({"target": "A/Zed"})"), {"KindsProbe.target: the reference to 'A/Zed' resolves to nothing"}},
        {probeScene(R"({"target": 3})"), {"KindsProbe.target: the reference names something that is not a node"}},
        {probeScene(R"({"peer": "A/B"})"), {}},  // a node with a probe: its first probe
        {R"({"nodes": [{"name": "A", "components": [{"type": "KindsProbe", "id": 3}, {"type": "EarlyProbe", "id": 4}],
                        "children": [{"name": "B", "components": [{"type": "KindsProbe", "fields": {"peer": 4}}]}]}]})",
         {"KindsProbe.peer: the reference names EarlyProbe, not KindsProbe"}},
        {probeScene(R"({"tex": "Imgs/none"})"), {"KindsProbe.tex: Texture2D 'Imgs/none' (searched ", "/resources/Imgs) not found"}},
        {probeScene(R"({"tex": "../x"})"), {"KindsProbe.tex: resource path '../x' refused"}},
        {R"({"nodes": [{"name": "A", "name": "B"}]})", {"bad.scene.json: line 1", "duplicate member \"name\""}},
        {"{\"nodes\": [\n  {\"name\": }]}", {"bad.scene.json", "line 2, column"}},
        {R"({"nodes": [{"name": "A", "colour": 1}]})", {"bad.scene.json: A: unknown node member 'colour'"}},
        {R"({"nodes": [{"name": "A", "id": 3, "children": [{"name": "C", "id": 3}]}]})", {"A/C: id 3 is used twice"}},
        {R"({"nodes": [{"name": "A", "children": [{"template": "Templates/Loop"}]}]})", {"includes itself"}},
        {R"({"nodes": [{"name": "A", "children": [{"template": "Templates/None"}]}]})",
         {"bad.scene.json: A/None: template 'Templates/None' (searched ", "/resources/Templates) not found"}},
        {R"({"nodes": [{"name": "A", "children": [{"template": "Templates/./Loop"}]}]})", {"'Templates/Loop' includes itself"}},
        // Binary data is named as such, not as text that ends too early.
        {std::string("\0\x01\x02"sv), {"bad.scene.json: line 1, column 1: a NUL byte: binary data, not JSON text"}},
        {std::string("{\"nodes\": [\n\0]}"sv), {"line 2, column 1: a NUL byte"}},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv), {"line 3, column 1: a NUL byte: binary data"}},
        {R"({"node": {}})", {"bad.scene.json: a scene file holds"}},
    };
    for (auto& [text, fragments] : cases) {
        SCOPED_TRACE(text);
        Scene scene;
        if (fragments.empty()) {
            EXPECT_NO_THROW(SceneFile::LoadText(scene, text, "bad.scene.json"));
            continue;
        }
        try {
            SceneFile::LoadText(scene, text, "bad.scene.json");
            ADD_FAILURE() << "loaded";
        } catch (const SerialError& e) {
            for (auto& f : fragments) EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
        }
        // A failed load may leave root nodes behind, but they must be inactive and without live
        // components, so that no half-loaded object takes part in the scene.
        for (auto& r : scene.Roots()) EXPECT_FALSE(r->ActiveSelf());
        EXPECT_EQ(scene.LiveComponentCount(), 0u);
    }
}

TEST_F(SceneFileTest, InstantiatedTemplateReferencesPointIntoTheCopy) {
    Scene scene;
    auto content = Node::Create("Content");
    auto tpl = Resources::Load<ObjectTemplate>("Templates/Bubble");
    ASSERT_TRUE(tpl);
    auto a = SceneFile::Instantiate(*tpl, content.Get());
    auto b = SceneFile::Instantiate(*tpl, content.Get());
    EXPECT_EQ(a->Name(), "Bubble(Clone)");
    EXPECT_EQ(content->ChildCount(), 2);
    EXPECT_EQ(content->Child(1), b);
    // Each copy is checked against its own Text node: references inside a template must be set
    // anew for each instance, or b's probe could point into a.
    for (auto& copy : {a, b}) {
        auto text = copy->Find("Text");
        ASSERT_TRUE(text);
        auto probe = copy->GetComponent<KindsProbe>();
        EXPECT_EQ(probe->target, text);
        EXPECT_EQ(probe->peer, text->GetComponent<KindsProbe>());
        EXPECT_EQ(text->GetComponent<KindsProbe>()->target, text);
        EXPECT_EQ(text->GetComponent<KindsProbe>()->peer, probe);
        EXPECT_TRUE(probe->IsCreated());
        // The local transform as stored.
        EXPECT_EQ(text->AnchoredPosition(), Vec2(1.5f, -2));
        EXPECT_EQ(text->LocalScale(), Vec3(0.01f, 0.01f, 0.01f));
        EXPECT_EQ(copy->SizeDelta(), Vec2(100, 50));
    }
    EXPECT_NE(a->GetComponent<KindsProbe>()->target, b->GetComponent<KindsProbe>()->target);

    // Under an inactive parent the copy is created at its first activation.
    auto hidden = Node::Create("Hidden");
    hidden->SetActive(false);
    auto c = SceneFile::Instantiate(*tpl, hidden.Get());
    EXPECT_FALSE(c->GetComponent<KindsProbe>()->IsCreated());
    hidden->SetActive(true);
    EXPECT_TRUE(c->GetComponent<KindsProbe>()->IsCreated());

    auto nested = SceneFile::Instantiate(*Resources::Load<ObjectTemplate>("Templates/Nested"));
    auto b1 = nested->Find("B1");
    ASSERT_TRUE(b1);
    EXPECT_EQ(nested->Name(), "Holder(Clone)");
    EXPECT_EQ(b1->GetComponent<KindsProbe>()->target, b1->Find("Text"));
}

TEST_F(SceneFileTest, InstantiatedLiveNodeRemapsInsideAndKeepsOutsideReferences) {
    Scene scene;
    auto outside = Node::Create("Outside");
    auto original = Node::Create("Card");
    auto child = Node::Create("Face", original.Get());
    original->SetAnchoredPosition({7, 8});
    original->SetLocalEulerAngles({0, 0, 30});
    child->SetSizeDelta({20, 30});
    auto top = original->AddComponent<KindsProbe>();
    auto low = child->AddComponent<KindsProbe>();
    // A texture made in memory, one pixel of four bytes, with no resource path. A copied component
    // can share the handle, but a file has no path to write for it, which causes the second
    // warning at the end.
    auto madeInCode = MakeRef<Texture2D>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    top->target = child;
    top->peer = low;
    top->tex = madeInCode;
    top->label = "live";
    top->inner.n = 11;
    // This reference leaves the copied tree, unlike low's peer and both references of top; the
    // copy must keep it pointing at the very same node.
    low->target = outside;
    low->peer = top;
    child->SetActive(false);

    auto parent = Node::Create("Table");
    // Passing a component copies its whole node with the children, and returns the matching
    // component on the copy rather than the node.
    auto copyProbe = SceneFile::Instantiate(*top, parent.Get());
    auto copy = copyProbe->NodeRef();
    EXPECT_EQ(copy->Name(), "Card(Clone)");
    EXPECT_EQ(copy->Parent(), parent.Get());
    auto copyChild = copy->Find("Face");
    ASSERT_TRUE(copyChild);
    EXPECT_NE(copyChild, child);
    EXPECT_FALSE(copyChild->ActiveSelf());
    EXPECT_EQ(copyChild->SizeDelta(), Vec2(20, 30));
    EXPECT_EQ(copy->AnchoredPosition(), Vec2(7, 8));
    EXPECT_EQ(copy->LocalRotation(), original->LocalRotation());
    EXPECT_EQ(copyProbe->target, copyChild);
    EXPECT_EQ(copyProbe->peer, copyChild->GetComponent<KindsProbe>());
    EXPECT_EQ(copyProbe->tex, madeInCode);
    EXPECT_EQ(copyProbe->label, "live");
    EXPECT_EQ(copyProbe->inner.n, 11);
    EXPECT_EQ(copyChild->GetComponent<KindsProbe>()->target, outside);
    EXPECT_EQ(copyChild->GetComponent<KindsProbe>()->peer, copyProbe);
    // The original is untouched.
    EXPECT_EQ(top->target, child);
    EXPECT_EQ(low->peer, top);

    // Stored to a file, a reference leaving the stored trees becomes none, with a warning.
    testing_support::LogCapture log;
    auto doc = SceneFile::Store({original.Get()});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Outside"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was not loaded from the resources"));
}

TEST_F(SceneFileTest, TemplatesNestedTooDeepAreNotCalledSelfIncluding) {
    // A chain of distinct templates, each holding the next: T0 -> T1 -> ... -> T40.
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("Chain"));
    for (int i = 0; i <= 40; ++i) {
        // Each file is written by a temporary stream that closes at the end of the statement, so
        // its content is written out before the load. The raw string is split around i + 1, which
        // makes T0 name T1, and T40 name T41.
        std::ofstream(dir.File("Chain/T" + std::to_string(i) + ".template.json"))
            << R"({"node": {"name": "N", "children": [{"template": "Chain/T)" << i + 1 << R"("}]}})";
    }
    std::ofstream(dir.File("Chain/T41.template.json")) << R"({"node": {"name": "End"}})";
    Resources::SetRoot(dir.Path());
    Scene scene;
    try {
        SceneFile::LoadText(scene, R"({"nodes": [{"template": "Chain/T0"}]})", "deep.scene.json");
        ADD_FAILURE() << "loaded";
    } catch (const SerialError& e) {
        std::string what = e.what();
        // The count starts with T0 as the first template, so T31 is the 32nd and T32 is the first
        // one beyond the limit.
        EXPECT_NE(what.find("template 'Chain/T32' is nested deeper than 32 templates"), std::string::npos) << what;
        EXPECT_EQ(what.find("includes itself"), std::string::npos) << what;
    }
    // Within the limit the chain loads.
    Scene shallow;
    // T10 to T41 makes 41 - 10 + 1 = 32 templates, exactly the limit; starting one earlier, at T9,
    // would fail.
    auto roots = SceneFile::LoadText(shallow, R"({"nodes": [{"template": "Chain/T10"}]})", "shallow.scene.json");
    ASSERT_EQ(roots.size(), 1u);
}

// A variant of a scene changes fields of its base's components and adds components, member by
// member and through a chain of variants, and leaves its base's file as it was.
TEST_F(SceneFileTest, VariantChangesAndAddsToItsBase) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("variants"));
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; };
    write("Base.scene.json", R"({"nodes": [
      {"name": "Managers", "components": [{"type": "KindsProbe", "fields": {"count": 1, "label": "base"}}]},
      {"name": "Canvas", "children": [{"name": "Win", "active": false}, {"template": "Templates/Bubble"}]}]})");
    // A base path is taken from the folder of the file that names it: First goes up one level to
    // Base, while Second below finds First beside itself.
    write("variants/First.scene.json", R"({"base": "../Base.scene.json", "changes": [
      {"node": "Managers", "component": "KindsProbe", "fields": {"label": "first", "target": "Canvas/Win"}},
      {"node": "Canvas/Win", "add": [{"type": "EarlyProbe"}]}]})");
    write("variants/Second.scene.json", R"({"base": "First.scene.json", "changes": [
      {"node": "Managers", "component": "KindsProbe", "fields": {"count": 2}}]})");

    Scene scene;
    auto roots = SceneFile::Load(scene, dir.File("variants/Second.scene.json"));
    ASSERT_EQ(roots.size(), 2u);
    auto probe = roots[0]->GetComponent<KindsProbe>();
    ASSERT_TRUE(probe);
    // count is 1 in Base, untouched by First and 2 in Second; label is "base", then "first", and
    // Second leaves it alone. A change therefore replaces single fields and not the component's
    // whole set.
    EXPECT_EQ(probe->count, 2);
    EXPECT_EQ(probe->label, "first");
    auto win = roots[1]->Find("Win");
    ASSERT_TRUE(win);
    // The path written in First names a node that only Base defines, so references in a change are
    // resolved against the merged scene.
    EXPECT_EQ(probe->target.Get(), win.Get());
    EXPECT_TRUE(win->GetComponent<probes::EarlyProbe>());
    EXPECT_TRUE(roots[1]->Find("Bubble"));

    Scene plain;
    auto base = SceneFile::Load(plain, dir.File("Base.scene.json"));
    EXPECT_EQ(base[0]->GetComponent<KindsProbe>()->label, "base");
    EXPECT_FALSE(base[1]->Find("Win")->GetComponent<probes::EarlyProbe>());
}

TEST_F(SceneFileTest, VariantErrorsNameTheVariantAndTheChange) {
    testing_support::TempDir dir;
    // Canvas holds a nested template, whose inside a variant may not change: Canvas/Bubble/Tail is
    // refused already at Canvas/Bubble, since the base has just a template entry there and no node
    // of its own.
    std::ofstream(dir.File("Base.scene.json")) << R"({"nodes": [
      {"name": "Managers", "components": [{"type": "KindsProbe"}]},
      {"name": "Canvas", "children": [{"template": "Templates/Bubble"}]}]})";
    // Names itself as its base, so the chain has no end and the depth limit of 8 has to stop it.
    std::ofstream(dir.File("Loop.scene.json")) << R"({"base": "Loop.scene.json"})";
    // Takes one change or several separated by commas; messages count them from 1, so the second
    // object in the list is reported as change 2.
    auto change = [](const std::string& c) { return R"({"base": "Base.scene.json", "changes": [)" + c + "]}"; };
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {change(R"({"node": "Nope", "add": []})"), {"V.scene.json: change 1 (Nope): the base has no node 'Nope' of its own"}},
        {change(R"({"node": "Managers", "add": []}, {"node": "Canvas/Bubble/Tail", "add": []})"),
         {"change 2 (Canvas/Bubble/Tail): the base has no node 'Canvas/Bubble' of its own (the inside of a nested template"}},
        {change(R"({"node": "Managers", "component": "EarlyProbe", "fields": {}})"), {"the base node has no component EarlyProbe"}},
        {change(R"({"node": "Managers", "component": "KindsProbe", "fields": {"nope": 1}})"),
         {"V.scene.json: Managers: KindsProbe: unknown field 'nope'"}},
        {change(R"({"node": "Managers", "fields": {}, "add": []})"), {"either sets a component's 'fields' or 'add's components"}},
        {change(R"({"node": "Managers"})"), {"either sets"}},
        {change(R"({"node": "Managers", "colour": 1})"), {"change 1: unknown change member 'colour'"}},
        {change(R"({"add": []})"), {"a change needs the 'node' path"}},
        {change(R"({"node": "Managers", "add": {}})"), {"'add' must be a list of components, found an object"}},
        {change("3"), {"a change must be an object"}},
        {R"({"base": "Base.scene.json", "nodes": []})", {"V.scene.json: a scene file made from a base holds \"base\" and \"changes\", not 'nodes'"}},
        {R"({"base": 3})", {"'base' must be a scene file path"}},
        {R"({"base": "None.scene.json"})", {"V.scene.json: base None.scene.json: cannot open scene file"}},
        {R"({"base": "Loop.scene.json"})", {"nested deeper than 8 (a loop?)"}},
    };
    for (auto& [text, fragments] : cases) {
        SCOPED_TRACE(text);
        // Rewritten for each case under the same name; the temporary stream has closed the file by
        // the time Load opens it.
        std::ofstream(dir.File("V.scene.json"), std::ios::trunc) << text;
        Scene scene;
        try {
            SceneFile::Load(scene, dir.File("V.scene.json"));
            ADD_FAILURE() << "loaded";
        } catch (const SerialError& e) {
            for (auto& f : fragments) EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
        }
        EXPECT_EQ(scene.LiveComponentCount(), 0u);
    }
}
