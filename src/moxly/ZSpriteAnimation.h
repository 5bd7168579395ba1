#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/SpriteRenderer.h"
#include "moxly/data/ZDataSpriteAni.h"
#include "moxly/serializable_dict/SerializableDictionary.h"

namespace moxly {

// Plays its start animation once, on the game clock, on a world sprite renderer; with
// DestroyOnOver an animation that does not loop removes its object after its last frame.
class ZSpriteAnimation : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spr;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void PlayAni(const std::string& aniName);

    NativeSerializableDictionary::SerializableDictionary<std::string, ZDataSpriteAni> Animations;
    std::string StartAnimation;
    float StartDelay = 0;
    bool DestroyOnOver = false;

    float AniTimeStart = -1;
    std::optional<std::string> AniName;
    float AniTimeGap = 0;
    bool targetReported_ = false;
};

}  // namespace moxly
