/*
 * Feeds argument lists to AppOptions::Parse and checks both outcomes: the fields filled from a
 * complete command line, and std::invalid_argument for lists it must refuse.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/backend/AppOptions.h"

using engine::AppOptions;

TEST(AppOptionsTest, ParsesEveryFlag) {
    auto o = AppOptions::Parse({"--headless", "--script", "a.txt", "--frames", "12", "--data-dir", "/tmp/d",
                                "--resources", "res", "--scene", "Scenes/Main", "--screenshot", "out.png", "--seed", "7"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "a.txt");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resources, "res");
    EXPECT_EQ(o.scene, "Scenes/Main");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.seed, 7);
    // With no arguments the frame count and the seed test false as well, so a caller can ask
    // whether either was given.
    auto none = AppOptions::Parse(std::vector<std::string>{});
    EXPECT_FALSE(none.headless);
    EXPECT_FALSE(none.frames);
    EXPECT_FALSE(none.seed);
}

TEST(AppOptionsTest, RejectsBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-3"}, {"--frames", "3x"}, {"--bogus"}, {"--script"}, {"--seed", "-1"},
        // The picture's format comes from its name, so a name that says none is refused.
        {"--screenshot", "shot.bmp"}, {"--screenshot", "shot"}, {"--screenshot", "dir/.png"},
    };
    // A failure prints the flag alone, so the three "--frames" cases with a bad value read alike.
    for (auto& args : bad) EXPECT_THROW(AppOptions::Parse(args), std::invalid_argument) << args[0];
}
