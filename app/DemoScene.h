#pragma once

namespace engine {
class Scene;
}

// The scene shipped until the game's own scene exists: a small tour of the engine's UI (rich
// text, a button that changes a text, an input field, a message box that blocks what is under
// it, a line typed out character by character). Node paths used by the automation scripts in tests/e2e:
//   Canvas/Title, Canvas/Message, Canvas/Button, Canvas/Button/Label, Canvas/Status,
//   Canvas/Field, Canvas/Field/Text, Canvas/Echo, Canvas/OpenMessage, Canvas/MessageBox,
//   Canvas/MessageBox/Ok, Canvas/Dialogue, Canvas/Dialogue/Line
class DemoScene {
public:
    static void Build(engine::Scene& scene);
};
