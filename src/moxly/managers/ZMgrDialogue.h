#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/media/CameraBrain.h"
#include "engine/media/VirtualCamera.h"
#include "engine/script/JsEngine.h"
#include "engine/task/Task.h"
#include "moxly/ZSingleton.h"
#include "moxly/data/ZDataDialogue.h"
#include "moxly/data/IZCtrlDialougeCode.h"

namespace engine {
class FieldVisitor;
}

namespace moxly {

// What all dialogue windows share: the one script interpreter of the run, the game's command
// handler, the block path the next dialogue window opens at and the cameras of "cam".
class ZMgrDialogue : public ZSingleton<ZMgrDialogue> {
public:
    // Children are the named virtual cameras that "cam" with "change" selects.
    engine::Ref<engine::Node> TransCamPoint;
    std::unique_ptr<engine::JsEngine> JSEngine;
    std::optional<std::string> BlockPathToOpen;
    engine::Ref<engine::CameraBrain> CamBrain;
    engine::Ref<engine::VirtualCamera> CamFollow;

    void Fields(engine::FieldVisitor& v) override;

    // The game's command handler, a component; absent until it registers and once destroyed.
    template <class T>
        requires std::derived_from<T, engine::Object> && std::derived_from<T, IZCtrlDialougeCode>
    void SetCtrlDialogueCode(const engine::Ref<T>& ctrl) {
        ctrlOwner_ = ctrl;
        ctrlDialogueCode_ = ctrl.Get();
    }
    IZCtrlDialougeCode* CtrlDialogueCode() const { return ctrlOwner_ ? ctrlDialogueCode_ : nullptr; }
    engine::Ref<engine::Object> CtrlDialogueCodeObject() const { return ctrlOwner_; }

    // Makes sure DData->DFileBlocks holds the file DData->DFile, loading "Dialogues/<file>"
    // when DData->DFileOld differs. Already complete when nothing is to load. Never fails:
    // a failed load is logged, reported in the message box, clears both file names and the
    // blocks, and completes normally.
    engine::Task<void> ReadBlockLines(std::shared_ptr<ZDataDialogue> DData);

    // The blocks of a dialogue file's text. Throws for text that is not JSON (a member name
    // repeated in one object included), a root that is not an object, a block that is not an
    // array of lines, a block id that is not an integer or two members with the same id.
    static std::shared_ptr<ZDialogueBlocks> ConvertFile(std::string_view text, std::string_view source = {});

protected:
    void AwakeForGame() override;

private:
    engine::Ref<engine::Object> ctrlOwner_;
    IZCtrlDialougeCode* ctrlDialogueCode_ = nullptr;
};

}  // namespace moxly
