/*
 * Loads media components from scene texts and checks that their fields arrive, take effect once
 * frames run, and survive being stored and loaded again. Asset fields hold resource paths, so the
 * fixture points the resource root at the test data first. Each round trip stores the scene, loads
 * that text into a second scene, stores it again and compares the two texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/media/Animator.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/serial/SceneFile.h"
#include "support/ResourceRootScope.h"

using engine::Ref;
using engine::Resources;
using engine::Scene;
using engine::SceneFile;

namespace {

// A particle system plays by default, so playOnAwake is given as false to make a difference; flipY
// is left out to see its default. The colour parts are exact in binary, so they can be compared
// with ==.
const char* kScene = R"({"nodes": [
  {"name": "Door", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "Imgs/dot", "color": [1, 0.5, 0.25, 0.75], "flipX": true,
                                          "sortingLayerName": "Map", "sortingOrder": 3,
                                          "materialFloats": [{"name": "_OutlineAlpha", "value": 0.5}]}},
    {"type": "Animator", "fields": {"controller": "Anim/Plain", "speed": 2}},
    {"type": "ParticleSystem", "fields": {"simulationSpeed": 0.5, "playOnAwake": false}}
  ]}
]})";

struct MediaFieldsTest : ::testing::Test {
    // A fixture member, so it is in place before each test's body and paths such as "Imgs/dot"
    // resolve under the test data.
    testing_support::ResourceRootScope root{std::string(FS_TEST_DATA) + "/media"};
};

TEST_F(MediaFieldsTest, SceneFilesSetAndKeepTheMediaFields) {
    Scene scene;
    auto roots = SceneFile::LoadText(scene, kScene, "media scene");
    ASSERT_EQ(roots.size(), 1u);
    auto sr = roots[0]->GetComponent<engine::SpriteRenderer>();
    auto anim = roots[0]->GetComponent<engine::Animator>();
    auto ps = roots[0]->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(sr && anim && ps);

    ASSERT_TRUE(sr->GetSprite());
    EXPECT_EQ(sr->GetSprite()->Width(), 4);
    EXPECT_EQ(sr->GetColor(), (engine::Color{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_TRUE(sr->flipX);
    EXPECT_FALSE(sr->flipY);
    EXPECT_EQ(sr->sortingLayerName, "Map");
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_EQ(sr->GetMaterialFloat("_OutlineAlpha"), 0.5f);
    // A material float that was never set reads as 0.
    EXPECT_EQ(sr->GetMaterialFloat("_Other"), 0);
    sr->SetMaterialFloat("_OutlineAlpha", 1);
    EXPECT_EQ(sr->GetMaterialFloat("_OutlineAlpha"), 1);

    ASSERT_TRUE(anim->Controller());
    EXPECT_EQ(anim->Controller()->ResourcePath(), "Anim/Plain");
    EXPECT_EQ(anim->Speed(), 2);
    scene.Frame(0.1);
    // The first frame enters the state; this second one adds 0.1 s at speed 2, giving 0.2.
    scene.Frame(0.1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_NEAR(anim->CurrentStateInfo().normalizedTime, 0.2f, 1e-6f);
    anim->SetTrigger("Go");
    scene.Frame(0.1);
    EXPECT_TRUE(anim->IsInState("Run"));

    EXPECT_EQ(ps->SimulationSpeed(), 0.5f);
    EXPECT_FALSE(ps->IsPlaying());

    // Stored and loaded again, nothing changes.
    std::string stored = SceneFile::StoreText(scene);
    Scene again;
    auto copy = SceneFile::LoadText(again, stored, "stored");
    // Comparing text with text covers whatever is stored without listing it. A field that
    // StoreText left out both times would pass unseen, so the sprite and the controller are also
    // compared as handles: both scenes must end up with the same loaded resource.
    EXPECT_EQ(SceneFile::StoreText(again), stored);
    EXPECT_EQ(copy[0]->GetComponent<engine::SpriteRenderer>()->GetSprite(), sr->GetSprite());
    EXPECT_EQ(copy[0]->GetComponent<engine::Animator>()->Controller(), anim->Controller());
}

TEST_F(MediaFieldsTest, SkeletonsTheirDisplayAndClipPlayersComeFromSceneFiles) {
    // Spine leaves startingLoop out and must loop, while Portrait sets it to false. Two components
    // on Spine have a colour with a different alpha, which shows that each keeps its own.
    const char* text = R"({"nodes": [
      {"name": "Spine", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "Skeletons/Witch", "startingAnimation": "Breath",
                                                 "timeScale": 0.5, "color": [1, 1, 1, 0.5], "sortingOrder": 4}},
        {"type": "SkeletonRenderTexture", "fields": {"color": [1, 1, 1, 0]}},
        {"type": "ClipPlayer", "fields": {"clip": "Anim/Intro", "playOnActivate": false}}
      ]},
      {"name": "Portrait", "components": [
        {"type": "SkeletonGraphic", "fields": {"skeletonDataAsset": "Skeletons/Witch", "startingAnimation": "eyesblink",
                                               "startingLoop": false, "color": [0.5, 0.5, 0.5, 1]}}
      ]}
    ]})";
    Scene scene;
    auto roots = SceneFile::LoadText(scene, text, "skeleton scene");
    ASSERT_EQ(roots.size(), 2u);
    auto sk = roots[0]->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(sk && sk->SkeletonDataAsset());
    EXPECT_EQ(sk->SkeletonDataAsset()->ResourcePath(), "Skeletons/Witch");
    EXPECT_EQ(sk->SkeletonDataAsset()->Animations().size(), 2u);
    EXPECT_EQ(sk->sortingOrder, 4);
    EXPECT_EQ(sk->color.a, 0.5f);
    // Initialised when it came alive, with its starting animation on track 0.
    ASSERT_TRUE(sk->Skeleton().IsInitialized());
    ASSERT_TRUE(sk->GetAnimationState().GetCurrent(0));
    EXPECT_EQ(sk->GetAnimationState().GetCurrent(0)->animation, "Breath");
    EXPECT_TRUE(sk->GetAnimationState().GetCurrent(0)->loop);
    scene.Frame(0.2);
    // 0.2 s at timeScale 0.5 is 0.1. Unlike an Animator, which only enters its state on the first
    // frame, the track already moves in it.
    EXPECT_NEAR(sk->GetAnimationState().GetCurrent(0)->trackTime, 0.1f, 1e-6f);
    EXPECT_EQ(roots[0]->GetComponent<engine::SkeletonRenderTexture>()->color.a, 0);
    auto player = roots[0]->GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(player && player->clip);
    // The clip is loaded, but with playOnActivate false the player doesn't start when its node
    // comes alive.
    EXPECT_FALSE(player->IsPlaying());
    auto ui = roots[1]->GetComponent<engine::SkeletonGraphic>();
    ASSERT_TRUE(ui);
    EXPECT_FALSE(ui->GetAnimationState().GetCurrent(0)->loop);
    EXPECT_EQ(ui->GetColor().r, 0.5f);

    std::string stored = SceneFile::StoreText(scene);
    Scene again;
    SceneFile::LoadText(again, stored, "stored");
    EXPECT_EQ(SceneFile::StoreText(again), stored);
}

TEST_F(MediaFieldsTest, ABrokenControllerFileIsReported) {
    EXPECT_THROW(engine::AnimatorController::FromJson(R"({"states": [{"name": "A", "behaviours":
        [{"type": "ZAniParamSet", "fields": "no"}]}]})"), std::invalid_argument);
    EXPECT_TRUE(Resources::Load<engine::AnimatorController>("Anim/Plain"));
    // A resource that can't be loaded gives an empty handle, where FromJson throws on a broken
    // text, so a caller of Load has to test the result.
    EXPECT_FALSE(Resources::Load<engine::AnimatorController>("Anim/Missing"));
}

}  // namespace
