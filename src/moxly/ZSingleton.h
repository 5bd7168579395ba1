#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "moxly/ZHelper.h"

namespace moxly {

// Base of every manager: one registered instance per manager type in `Ins`. A second instance
// removes its whole scene object at creation and never runs AwakeForGame.
template <class T>
class ZSingleton : public engine::Component {
public:
    static inline engine::Ref<T> Ins;

protected:
    // The manager's start-up work; runs once, for the registered instance only.
    virtual void AwakeForGame() {}

    void OnRemoved() override {
        // The framework starts no routines on managers, and tasks are not bound to them.
        if (Ins.Get() == static_cast<T*>(this)) Ins = nullptr;
    }

private:
    void OnCreated() final {
        if (Ins) {
            ZHelper::Destroy(&GetNode());
            return;
        }
        Ins = engine::Ref<T>(static_cast<T*>(this));
        AwakeForGame();
    }
};

}  // namespace moxly
