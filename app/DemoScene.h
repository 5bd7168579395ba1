#pragma once

namespace engine {
class Scene;
}

// The scene shipped until the game's own scene exists: a small tour of the engine and the
// framework on a drawn background (images, rich text, a button that changes a text, an input
// field, the framework's message box over everything, and the framework's dialogue window typing
// the lines of Dialogues/Demo with their commands). Node paths used by the automation scripts in tests/e2e:
//   Canvas/WinDemo/{Title, Message, Button, Button/Label, Status, Field, Field/Text, Echo,
//                   OpenMessage, Dialogue/Text/{Content, Speaker, ArrowNext}, Dialogue/Next}
//   Canvas/MsgBox, Canvas/MsgBox/{Text, BtnConfirm, BtnCancel}
class DemoScene {
public:
    static void Build(engine::Scene& scene);
};
