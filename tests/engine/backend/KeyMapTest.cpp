/*
 * Checks how a KeyMap turns key events into action changes: OnKey returns only the transitions a
 * key causes, so an action shared by several keys goes down with the first and up with the last.
 * The tests replay presses and releases on one map, so each expected Change list depends on the
 * steps before it.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/backend/KeyMap.h"

using engine::KeyMap;
using Change = KeyMap::Change;

TEST(KeyMapTest, DefaultMapBindsTheDocumentedKeys) {
    KeyMap map = KeyMap::Default();
    for (int key : {SDLK_LCTRL, SDLK_RCTRL, SDLK_SPACE}) EXPECT_EQ(map.ActionsOf(key), std::vector<std::string>{"DFast"});
    for (int key : {SDLK_RETURN, SDLK_KP_ENTER}) EXPECT_EQ(map.ActionsOf(key), std::vector<std::string>{"Submit"});
    EXPECT_TRUE(map.ActionsOf(SDLK_a).empty());
}

TEST(KeyMapTest, ActionStaysPressedWhileAnyOfItsKeysIsHeld) {
    KeyMap map = KeyMap::Default();
    struct Step {
        int key;
        bool down;
        std::vector<Change> changes;
    };
    const std::vector<Step> steps = {
        {SDLK_SPACE, true, {{"DFast", true}}},
        {SDLK_SPACE, true, {}},  // key repeat
        {SDLK_LCTRL, true, {}},
        {SDLK_SPACE, false, {}},
        {SDLK_LCTRL, false, {{"DFast", false}}},
        {SDLK_LCTRL, false, {}},  // release of a key that is not held
        {SDLK_a, true, {}},
        {SDLK_RETURN, true, {{"Submit", true}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(map.OnKey(steps[i].key, steps[i].down), steps[i].changes) << "step " << i;
    }
    // Return is still down from the last step, so two actions are held here; ReleaseAll reports
    // both and leaves nothing for a second call.
    map.OnKey(SDLK_RCTRL, true);
    EXPECT_EQ(map.ReleaseAll(), (std::vector<Change>{{"Submit", false}, {"DFast", false}}));
    EXPECT_TRUE(map.ReleaseAll().empty());
}

TEST(KeyMapTest, OneKeyMayDriveSeveralActions) {
    KeyMap map;
    map.Bind(SDLK_x, "A");
    map.Bind(SDLK_x, "B");
    map.Bind(SDLK_x, "A");  // bound once only
    map.Bind(SDLK_y, "B");
    EXPECT_EQ(map.ActionsOf(SDLK_x), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(map.OnKey(SDLK_y, true), (std::vector<Change>{{"B", true}}));
    // SDLK_y already holds B, so only A changes; B then stays down until SDLK_x is released too.
    EXPECT_EQ(map.OnKey(SDLK_x, true), (std::vector<Change>{{"A", true}}));
    EXPECT_EQ(map.OnKey(SDLK_y, false), std::vector<Change>{});
    EXPECT_EQ(map.OnKey(SDLK_x, false), (std::vector<Change>{{"A", false}, {"B", false}}));
}
