/*
 * Exercises resource loading against a small tree of test data: path checks, typed and untyped
 * loads, the shared cache, background loads, unloading, the loader registry and streamed text. The
 * roots, the cache and the registry are static state shared by the tests, so the fixture sets both
 * roots before each test and empties the cache after it. Synchronous calls answer at once, while
 * background requests finish only when a Scene runs a frame, so those tests create a scene and
 * step it by hand. Failures take different forms, which the tests keep apart: a bad path or an
 * unset root throws, a missing asset gives null, and a broken file reports its name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/ResourcePathError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // Set again for every test because some tests point the roots elsewhere or clear them.
    void SetUp() override {
        Resources::SetRoot(std::string(FS_TEST_DATA) + "/resources");
        StreamingAssets::SetRoot(std::string(FS_TEST_DATA) + "/streaming");
    }
    void TearDown() override { Resources::UnloadAll(); }
};

// Turns each asset into "path:name:kind" and keeps the order, so comparing the lists checks the
// order of LoadAll as well as its contents.
std::vector<std::string> Describe(const std::vector<Ref<Asset>>& assets) {
    std::vector<std::string> out;
    for (auto& a : assets) out.push_back(a->ResourcePath() + ":" + a->Name() + ":" + AssetKindName(a->Kind()));
    return out;
}

}  // namespace

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefusedEverywhere) {
    // Each path is paired with a word its error message must contain, so a refusal for the wrong
    // reason fails too. The NUL case passes an explicit length of 3, since a plain literal would
    // end at the NUL and become the valid path "a".
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"../secret", "'..'"},         {"Imgs/../../x", "'..'"},      {"a/..", "'..'"},
        {"/etc/passwd", "absolute"},   {"Imgs\\red", "backslash"},    {"C:/Windows", "drive letter"},
        {"c:x", "drive letter"},       {std::string("a\0b", 3), "NUL"},
        // A drive letter behind "." segments would be refused only where the confined path is
        // confined again, in a background load but not in a normal one.
        {"./C:/x", "drive letter"},    {".//c:x", "drive letter"},   {"./././D:", "drive letter"},
    };
    Scene scene;
    for (auto& [path, why] : refused) {
        SCOPED_TRACE(path);
        try {
            ResourcePath::Confine(path);
            ADD_FAILURE() << "accepted";
        } catch (const ResourcePathError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        EXPECT_THROW(Resources::Load(path), ResourcePathError);
        EXPECT_THROW(Resources::LoadAll(path), ResourcePathError);
        // The background calls refuse a bad path at the call itself; the error does not wait in a
        // request for a later frame.
        EXPECT_THROW(Resources::LoadAsync(path), ResourcePathError);
        EXPECT_THROW(StreamingAssets::ReadTextAsync(path), ResourcePathError);
    }

    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"Imgs/red", "Imgs/red"}, {"Imgs//red/", "Imgs/red"}, {"./Imgs/./red", "Imgs/red"},
        {"", ""},                 {"a..b/c", "a..b/c"},        {"名字/图", "名字/图"},
    };
    for (auto& [path, normal] : accepted) {
        EXPECT_EQ(ResourcePath::Confine(path), normal) << path;
        // Confining a normalised path must change nothing: "Imgs//red/" becomes "Imgs/red", which
        // stays "Imgs/red". A path can therefore pass through Confine more than once.
        EXPECT_EQ(ResourcePath::Confine(normal), normal) << path;
    }
}

TEST_F(ResourcesTest, LoadsEachKindByPathWithoutExtension) {
    auto text = Resources::Load<TextAsset>("Texts/hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello");
    EXPECT_EQ(text->Name(), "hello");
    EXPECT_EQ(text->ResourcePath(), "Texts/hello");
    EXPECT_EQ(Resources::Load<TextAsset>("Configs/tb")->Text(), "{\"a\": 1}\n");

    auto tex = Resources::Load<Texture2D>("Imgs/red");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 4);
    EXPECT_EQ(tex->Height(), 2);
    EXPECT_EQ(tex->GetPixel(0, 0), Color(1, 0, 0, 1));
    // The last pixel is stored with alpha 128 and read back as a fraction, about 0.502. Valid x
    // runs from 0 to 3 here, so x = 4 throws instead of reading the next row.
    EXPECT_NEAR(tex->GetPixel(3, 1).a, 128 / 255.0f, 1e-6);
    EXPECT_THROW(tex->GetPixel(4, 0), std::out_of_range);

    auto sprite = Resources::Load<Sprite>("Imgs/red");
    ASSERT_TRUE(sprite);
    // A picture yields a texture and, as its sub-asset, a sprite covering the whole 4 x 2 area;
    // both answer to the same path and the requested type chooses between them.
    EXPECT_TRUE(sprite->IsSubAsset());
    EXPECT_EQ(sprite->Texture(), tex);
    EXPECT_EQ(sprite->TextureRect(), Rect(0, 0, 4, 2));

    auto atlas = Resources::Load<SpriteAtlas>("Atlases/ItemIcon");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->SpriteCount(), 2);
    auto gem = atlas->GetSprite("gem");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->TextureRect(), Rect(4, 0, 4, 4));
    EXPECT_EQ(gem->Pivot(), Vec2(0, 1));
    // The atlas and its picture share one path, and the gem cuts from the very texture object that
    // a direct load returns, not from a second copy.
    EXPECT_EQ(gem->Texture(), Resources::Load<Texture2D>("Atlases/ItemIcon"));
    // Sprite names are case-sensitive.
    EXPECT_FALSE(atlas->GetSprite("Gem"));

    auto skel = Resources::Load<SkeletonData>("Skeletons/Girl");
    ASSERT_TRUE(skel);
    ASSERT_EQ(skel->Animations().size(), 2u);
    EXPECT_EQ(skel->Animations()[1].name, "talk");
    EXPECT_FLOAT_EQ(skel->FindAnimation("idle")->duration, 1.5f);
    EXPECT_EQ(skel->FindAnimation("run"), nullptr);
    // The skeleton refers to the cached sprite of Imgs/red, so identity is compared rather than
    // content.
    EXPECT_EQ(skel->Picture(), sprite);

    // Audio clips come from the audio layer's loader.
    auto clip = Resources::Load<AudioClip>("Audio/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Kind(), AssetKind::AudioClip);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_NEAR(clip->Length(), 0.05f, 1e-4);

    // One path, two files of different kinds: the typed load picks the kind, the untyped one
    // the first file by name.
    EXPECT_EQ(Resources::Load<TextAsset>("Same/Thing")->Text(), "thing text");
    EXPECT_EQ(Resources::Load<Texture2D>("Same/Thing")->Width(), 2);
    EXPECT_EQ(Resources::Load("Same/Thing")->Kind(), AssetKind::Texture);

    // Cached: the same object again; missing paths and kinds give nothing.
    EXPECT_EQ(Resources::Load<Texture2D>("Imgs/red"), tex);
    EXPECT_FALSE(Resources::Load("Imgs/blue"));
    EXPECT_FALSE(Resources::Load("Nowhere/at/all"));
    // The path exists but holds no atlas, so a typed load gives null just as a missing path does.
    EXPECT_FALSE(Resources::Load<SpriteAtlas>("Imgs/red"));
    // Confine accepts the empty path, but it names no asset, so Load gives null.
    EXPECT_FALSE(Resources::Load(""));
    EXPECT_EQ(Resources::LoadNamed("Atlases/ItemIcon", "coin")->Kind(), AssetKind::Sprite);
    // A reference names a sub-asset as "path#name" and resolves to the same object the atlas
    // handed out.
    EXPECT_EQ(Resources::LoadReference("Atlases/ItemIcon#gem", {}), gem);
}

TEST_F(ResourcesTest, BrokenFilesThrowNamingTheFile) {
    // Caught by hand rather than with EXPECT_THROW because the message has to be inspected.
    try {
        Resources::Load("Broken/bad");
        ADD_FAILURE() << "a broken picture loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.png"), std::string::npos) << e.what();
    }
}

TEST_F(ResourcesTest, LoadAllWalksFoldersWithSubAssetsAndKinds) {
    // Within each file the main asset comes first, followed by its sub-assets; the atlas file's
    // assets precede those of the picture sharing its path.
    EXPECT_EQ(Describe(Resources::LoadAll("Atlases")),
              (std::vector<std::string>{"Atlases/ItemIcon:ItemIcon:SpriteAtlas", "Atlases/ItemIcon:coin:Sprite",
                                        "Atlases/ItemIcon:gem:Sprite", "Atlases/ItemIcon:ItemIcon:Texture",
                                        "Atlases/ItemIcon:ItemIcon:Sprite"}));
    // The trailing slash makes no difference, and nested folders are walked too.
    EXPECT_EQ(Describe(Resources::LoadAll("Sub/")),
              (std::vector<std::string>{"Sub/Deep/x:x:Text", "Sub/a:a:Text"}));
    EXPECT_TRUE(Resources::LoadAll("Nowhere").empty());
    // Three sprites: coin and gem from the atlas, plus the one covering the whole picture.
    EXPECT_EQ(Resources::LoadAll<Sprite>("Atlases").size(), 3u);
    // A path naming files rather than a folder gives their assets.
    EXPECT_EQ(Resources::LoadAll("Imgs/red").size(), 2u);

    testing_support::LogCapture log;
    // Unlike Load, which throws for this file, LoadAll logs the error and leaves the file out, so
    // one bad picture cannot stop a folder from loading.
    EXPECT_TRUE(Resources::LoadAll("Broken").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.png"));
}

TEST_F(ResourcesTest, AsynchronousLoadsCompleteOnALaterFrame) {
    Scene scene;
    auto request = Resources::LoadAsync<Texture2D>("Imgs/red");
    auto missing = Resources::LoadAsync("Imgs/none");
    auto broken = Resources::LoadAsync("Broken/bad");
    int calls = 0;
    request->OnCompleted([&] { ++calls; });
    EXPECT_FALSE(request->IsDone());
    // Asking for the result too early is a programming error and throws; it does not wait or give
    // null.
    EXPECT_THROW(request->Result(), std::logic_error);

    scene.Frame(0.016);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(calls, 1);
    // Background and direct loads share one cache, so both return the same object.
    EXPECT_EQ(request->Get<Texture2D>(), Resources::Load<Texture2D>("Imgs/red"));
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Result());
    // A missing asset is not an error: the request completes with a null result and an empty
    // Error. Only the broken file fills in Error.
    EXPECT_TRUE(missing->Error().empty());
    EXPECT_TRUE(broken->IsDone());
    EXPECT_NE(broken->Error().find("bad.png"), std::string::npos);

    // Already complete: the callback runs at once. A load asked for during a frame waits for
    // the next one.
    request->OnCompleted([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    Ref<ResourceRequest> inFrame;
    // The hook runs on each frame, so the null check limits it to a single request. It is removed
    // before the second frame, which completes that request.
    int hook = scene.AddPhaseHook(FramePhase::Input, [&] {
        if (!inFrame) inFrame = Resources::LoadAsync("Texts/hello");
    });
    scene.Frame(0.016);
    ASSERT_TRUE(inFrame);
    EXPECT_FALSE(inFrame->IsDone());
    scene.RemovePhaseHook(hook);
    scene.Frame(0.016);
    EXPECT_TRUE(inFrame->IsDone());
}

TEST_F(ResourcesTest, ATaskAwaitsAnAsynchronousLoad) {
    Scene scene;
    Ref<Texture2D> got;
    int resumedAtFrame = -1;
    // The coroutine reaches its captures through the lambda object, so load must stay alive until
    // the task has finished.
    auto load = [&]() -> Task<void> {
        auto request = Resources::LoadAsync<Texture2D>("Imgs/red");
        Ref<ResourceRequest> done = co_await request;
        got = done->Get<Texture2D>();
        resumedAtFrame = static_cast<int>(scene.FrameCount());
    };
    Spawn(load());
    EXPECT_FALSE(got);
    // The first frame lets the load complete and the second leaves room for the task to resume;
    // the test does not fix which of them it resumes in, only that it is not before frame 1.
    scene.Frame(0.016);
    scene.Frame(0.016);
    EXPECT_EQ(got, Resources::Load<Texture2D>("Imgs/red"));
    EXPECT_GE(resumedAtFrame, 1);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatIsHeldDirectlyOrThroughAnotherAsset) {
    // Only the gem's reference is kept; the atlas is held by nothing in this test except through
    // it.
    auto gem = Resources::Load<SpriteAtlas>("Atlases/ItemIcon")->GetSprite("gem");
    Resources::Load("Texts/hello");
    std::size_t loaded = Resources::CachedAssetCount();
    EXPECT_EQ(loaded, 6u);  // atlas + 2 sprites, picture + its sprite, text

    // The gem keeps its atlas file and the picture it cuts from; the text goes.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_EQ(Resources::CachedAssetCount(), 5u);
    // Getting the same gem back shows the atlas was still cached; a fresh read would have made new
    // sprites.
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Atlases/ItemIcon")->GetSprite("gem"), gem);

    gem = nullptr;
    // Releasing the gem frees the whole group at once: atlas, two sprites, picture and the
    // picture's own sprite.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 5);
    EXPECT_EQ(Resources::CachedAssetCount(), 0u);
}

TEST_F(ResourcesTest, LoaderRegistryTakesNewKinds) {
    class FakeAsset : public Asset {
    public:
        explicit FakeAsset(std::string b) : bytes(std::move(b)) {}
        AssetKind Kind() const override { return AssetKind::Other; }
        std::string bytes;
    };
    // The file exists in the test data, but without a loader for its extension it counts as no
    // asset.
    EXPECT_FALSE(Resources::Load("Fake/thing"));
    // Registered in upper case here, matched against a file and later unregistered in lower case:
    // extensions ignore case. The loader sets only the bytes, so the name and path checked below
    // are filled in by the loading code.
    AssetLoaders::Register({"Fake", {".FAKE"}, [](const AssetSource& src) {
                                return std::vector<Ref<Asset>>{MakeRef<FakeAsset>(src.bytes)};
                            }});
    Resources::UnloadAll();
    auto fake = RefCast<FakeAsset>(Resources::Load("Fake/thing"));
    ASSERT_TRUE(fake);
    EXPECT_EQ(fake->bytes, "fake bytes");
    EXPECT_EQ(fake->Name(), "thing");
    EXPECT_EQ(fake->ResourcePath(), "Fake/thing");

    std::string stem;
    // The longer extension wins: "a.skel.json" also ends in ".json", yet goes to the skeleton
    // loader with stem "a". A bare ".png" has no stem and matches nothing, and an extension
    // registered without its dot is rejected.
    EXPECT_EQ(AssetLoaders::ForFile("a.skel.json", &stem)->kind, "SkeletonData");
    EXPECT_EQ(stem, "a");
    EXPECT_EQ(AssetLoaders::ForFile("a.JSON")->kind, "TextAsset");
    EXPECT_EQ(AssetLoaders::ForFile(".png"), nullptr);
    EXPECT_THROW(AssetLoaders::Register({"Bad", {"png"}, [](const AssetSource&) { return std::vector<Ref<Asset>>{}; }}),
                 std::invalid_argument);

    // The registry outlives the test, so the fake kind has to be taken out again.
    AssetLoaders::Unregister({".fake"});
    Resources::UnloadAll();
    EXPECT_FALSE(Resources::Load("Fake/thing"));
}

TEST_F(ResourcesTest, StreamingAssetsReadTextOnALaterFrame) {
    Scene scene;
    // Streaming paths carry their extension, unlike resource paths.
    auto ok = StreamingAssets::ReadTextAsync("note.txt");
    auto missing = StreamingAssets::ReadTextAsync("none.txt");
    EXPECT_FALSE(ok->IsDone());
    scene.Frame(0.016);
    ASSERT_TRUE(ok->IsDone());
    EXPECT_EQ(ok->Result(), "shipped text");
    EXPECT_TRUE(ok->Error().empty());
    ASSERT_TRUE(missing->IsDone());
    // Here a missing file is an error that names it, whereas a missing resource completes with an
    // empty Error.
    EXPECT_NE(missing->Error().find("none.txt"), std::string::npos);
}

TEST_F(ResourcesTest, ARelativeRootMeansTheFolderItWasGivenFrom) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    fs::current_path(FS_TEST_DATA);
    Resources::SetRoot("resources");
    StreamingAssets::SetRoot("streaming");
    // Moving away after setting the roots is the point: a root stored as a relative path would now
    // be looked up under the temporary folder and the loads would fail.
    fs::current_path(fs::temp_directory_path());
    EXPECT_EQ(Resources::Root(), fs::path(FS_TEST_DATA) / "resources");
    EXPECT_TRUE(Resources::Load<TextAsset>("Texts/hello"));
    Scene scene;
    auto note = StreamingAssets::ReadTextAsync("note.txt");
    scene.Frame(0.016);
    // The working directory belongs to the whole process, so it is put back before the last check.
    // The text has already been read during the frame.
    fs::current_path(before);
    EXPECT_EQ(note->Result(), "shipped text");
}

TEST_F(ResourcesTest, AMissingResourceNamesTheFolderSearched) {
    const std::string root = std::string(FS_TEST_DATA) + "/resources";
    EXPECT_EQ(Resources::Describe("Texts/none"), "'Texts/none' (searched " + root + "/Texts)");
    EXPECT_EQ(Resources::Describe("none"), "'none' (searched " + root + ")");
    // A root that is set but does not exist gives null from Load and an explanation from Describe;
    // it does not throw.
    Resources::SetRoot("/no/such/folder");
    EXPECT_EQ(Resources::Describe("Texts/none"), "'Texts/none' (the resource root /no/such/folder is no folder)");
    EXPECT_FALSE(Resources::Load("Texts/none"));
}

TEST_F(ResourcesTest, NothingLoadsBeforeTheProgramSetsTheRoots) {
    // An empty path clears the root. Loading then throws, while Describe still answers, so it can
    // be used when building an error message.
    Resources::SetRoot({});
    StreamingAssets::SetRoot({});
    EXPECT_THROW(Resources::Load("Texts/hello"), std::logic_error);
    EXPECT_THROW(Resources::LoadAll(""), std::logic_error);
    EXPECT_EQ(Resources::Describe("Texts/hello"), "'Texts/hello' (no resource root is set)");
    EXPECT_THROW(StreamingAssets::ReadTextAsync("note.txt"), std::logic_error);
}
