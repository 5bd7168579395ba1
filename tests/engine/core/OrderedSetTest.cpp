/*
 * Walks one set through adds, a repeat, a removal and a clear; each check relies on the state left
 * by the calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OrderedSet.h"

TEST(OrderedSetTest, KeepsTheOrderOfAddingThroughRepeatsAndRemovals) {
    engine::OrderedSet<std::string> s;
    EXPECT_TRUE(s.Add("c3"));
    EXPECT_TRUE(s.Add("c1"));
    EXPECT_FALSE(s.Add("c3")) << "a repeat keeps its first place";
    EXPECT_TRUE(s.Add("c2"));
    EXPECT_EQ(s.Items(), (std::vector<std::string>{"c3", "c1", "c2"}));
    EXPECT_TRUE(s.Remove("c1"));
    EXPECT_FALSE(s.Remove("c1"));
    EXPECT_FALSE(s.Contains("c1"));
    // Removal gives up the old place, so c1, once second, now goes to the end.
    EXPECT_TRUE(s.Add("c1"));
    EXPECT_EQ(s.Items(), (std::vector<std::string>{"c3", "c2", "c1"}));
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_FALSE(s == (engine::OrderedSet<std::string>{"c1", "c2", "c3"})) << "order counts";
    s.Clear();
    EXPECT_TRUE(s.Empty());
    EXPECT_FALSE(s.Contains("c3"));
}
