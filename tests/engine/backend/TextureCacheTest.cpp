/*
 * Checks through its counters that the cache makes a picture on a texture's first Get, hands the
 * same one back while it stays in use, and drops it after enough EndFrame calls without a Get.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/assets/Texture2D.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/backend/TextureCache.h"

using namespace engine;

TEST(TextureCacheTest, UploadsOnceAndDropsWhatIsNoLongerDrawn) {
    SoftwareDrawTarget target(16, 16);
    TextureCache cache(target);
    auto opaque = MakeRef<Texture2D>(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    auto clear = MakeRef<Texture2D>(1, 1, std::vector<std::uint8_t>{0, 0, 0, 10});
    auto empty = MakeRef<Texture2D>();
    const auto* a = cache.Get(*opaque);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->opaque);
    EXPECT_FALSE(cache.Get(*clear)->opaque);
    EXPECT_EQ(cache.Get(*empty), nullptr);
    EXPECT_EQ(cache.Get(*opaque)->picture, a->picture);
    EXPECT_EQ(cache.UploadCount(), 2);

    // Only the opaque one keeps being drawn.
    for (int i = 0; i <= TextureCache::kKeepFrames + 1; ++i) {
        cache.Get(*opaque);
        cache.EndFrame();
    }
    // The translucent texture was not asked for during those kKeepFrames + 2 frames, so its next
    // Get is a third upload.
    EXPECT_EQ(cache.Size(), 1u);
    cache.Get(*clear);
    EXPECT_EQ(cache.UploadCount(), 3);
}
