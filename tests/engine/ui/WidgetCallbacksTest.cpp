/*
 * Checks that destroying a scene frees widgets whose callbacks form a reference ring. Each make
 * function adds one widget and a listener that captures a Holder, while the Holder refers back to
 * the widget, so neither count can reach zero by itself. The test builds the ring in a short-lived
 * scene, once under an inactive window and once under an active one, and then reads Holder's
 * static count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Holds its widget in a plain member (not a stored field) while the widget's callback holds
// the holder: a ring that only the widget dropping its callbacks breaks.
class Holder : public Component {
public:
    static int alive;
    Holder() { ++alive; }
    ~Holder() override { --alive; }
    Ref<Component> widget;
};
int Holder::alive = 0;

// One row of the test table. make returns its widget as a plain Component so that all kinds fit
// one list.
struct Kind {
    const char* name;
    std::function<Ref<Component>(Node&, Ref<Holder>)> make;
};

}  // namespace

TEST(WidgetCallbacks, AWidgetThatNeverRanDropsItsCallbacksWhenTheSceneGoes) {
    const std::vector<Kind> kinds = {
        {"Button", [](Node& n, Ref<Holder> h) {
             auto w = n.AddComponent<Button>();
             // The body is empty on purpose: capturing h by value is what makes the widget own a
             // reference to the holder.
             w->onClick.AddListener([h] {});
             return Ref<Component>(w);
         }},
        {"Toggle", [](Node& n, Ref<Holder> h) {
             auto w = n.AddComponent<Toggle>();
             w->onValueChanged.AddListener([h](bool) {});
             return Ref<Component>(w);
         }},
        {"Slider", [](Node& n, Ref<Holder> h) {
             auto w = n.AddComponent<Slider>();
             w->onValueChanged.AddListener([h](float) {});
             return Ref<Component>(w);
         }},
        {"Scrollbar", [](Node& n, Ref<Holder> h) {
             auto w = n.AddComponent<Scrollbar>();
             w->onValueChanged.AddListener([h](float) {});
             return Ref<Component>(w);
         }},
        {"ScrollRect", [](Node& n, Ref<Holder> h) {
             auto w = n.AddComponent<ScrollRect>();
             w->onValueChanged.AddListener([h](Vec2) {});
             return Ref<Component>(w);
         }},
        {"InputField", [](Node& n, Ref<Holder> h) {
             auto w = n.AddComponent<InputField>();
             w->onValueChanged.AddListener([h](const std::string&) {});
             // A second event with its own reference to the holder: clearing just one of the two
             // would leave the ring closed.
             w->onEndEdit.AddListener([h](const std::string&) {});
             return Ref<Component>(w);
         }},
    };
    for (auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (bool ran : {false, true}) {
            {
                // Declared first, so it is destroyed last: the local references to window and
                // holder are gone before the scene is.
                Scene scene;
                // A window left inactive (never shown) keeps its components from ever running.
                auto window = Node::Create("Window");
                window->SetActive(ran);
                auto holder = window->AddComponent<Holder>();
                // Closes the ring: holder to widget here, widget to holder through the listener
                // added in make.
                holder->widget = kind.make(*Node::Create("Widget", window.Get()), holder);
                ASSERT_EQ(Holder::alive, 1);
            }
            EXPECT_EQ(Holder::alive, 0) << (ran ? "after running" : "never ran");
            // A holder left alive would also fail the cases after it, so each starts from zero.
            Holder::alive = 0;
        }
    }
}
