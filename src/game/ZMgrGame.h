#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SkeletonData.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/RawImage.h"
#include "game/ZListStr.h"
#include "moxly/ZSingleton.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/serializable_dict/SerializableDictionary.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The game's scene-level manager: the first window, the talk button, the map, the volumes and
// the code-fix puzzle with its screen glitch. Also carries editor data other screens read.
class ZMgrGame : public moxly::ZSingleton<ZMgrGame> {
public:
    // Shown when the start-up chain ends.
    engine::Ref<moxly::ZUIWin> WinFirst;
    // The map root: "Static" (child 0 is the current map), "Spine" and "BtnTalkNext".
    engine::Ref<engine::Node> TransMap;
    // Visitor groups, consumed in order by the command "random".
    std::vector<ZListStr> Dialogues;
    // Interlude block paths.
    std::vector<std::string> DInters;
    // Full-screen image of the captured screen during the glitch; inactive otherwise.
    engine::Ref<engine::RawImage> RImgRender;
    moxly::NativeSerializableDictionary::SerializableDictionary<std::string, engine::Ref<engine::SkeletonData>> Spines;

    void Fields(engine::FieldVisitor& v) override;

    // Writes the settings file, then sets the music and sound volumes from the settings.
    void SettingsApply();
    // Puts the template "Maps/<name>" under "Static" in place of the current map, unless a map
    // of that name is already there.
    void MapChange(const std::string& name);
    // One code widget fixed; the second one starts the screen glitch.
    void CodeFix(engine::Node& obj);

    int CodeFixCount() const { return codeFixCount; }
    // The current map object (child 0 of "Static"), absent when there is none.
    engine::Ref<engine::Node> MapNow() const;

protected:
    void AwakeForGame() override;
    void OnStarted() override;

private:
    engine::Ref<engine::Node> MapStatic() const;
    engine::Task<void> CodeFixSequence(std::shared_ptr<moxly::ZBlockGuard> block);
    engine::Task<void> ScreenDistortion();
    engine::Task<void> FinishCodeFix(std::shared_ptr<moxly::ZBlockGuard> block);
    void SetGlitch(float on);

    int codeFixCount = 0;
};

}  // namespace game
