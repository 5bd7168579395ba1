#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"
#include "moxly/data/ZDataSpriteAni.h"
#include "moxly/serializable_dict/SerializableDictionary.h"

namespace moxly {

// Plays its start animation on a UI image from every activation, on the game clock; an
// animation that does not loop stops after its last frame and invokes OnOver once.
class ZUIImgAnimation : public engine::Component {
public:
    // Listeners stand for the editor's bindings (persistent) or code (run-time).
    engine::UiEvent<> OnOver;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    void PlayAni(const std::string& aniName);

    engine::Ref<engine::Image> img;
    NativeSerializableDictionary::SerializableDictionary<std::string, ZDataSpriteAni> Animations;
    std::string StartAnimation;
    float StartDelay = 0;

    float AniTimeStart = -1;
    std::optional<std::string> AniName;
    float AniTimeGap = 0;
    bool isOver = false;
    bool targetReported_ = false;
};

}  // namespace moxly
