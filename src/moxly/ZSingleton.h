#pragma once

#include "engine/core/Component.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "moxly/ZHelper.h"

namespace moxly {

// Base of every manager: one registered instance per manager type in `Ins`. A second instance
// removes its whole scene object at creation and never runs AwakeForGame.
template <class T>
class ZSingleton : public engine::Component {
public:
    static inline engine::Ref<T> Ins;

    // The registered instance; throws NullReferenceError "no ZMgrAudio in the scene" when
    // there is none or it was destroyed. Ins stays for the places that ask whether one exists.
    static T& Instance() {
        if (!Ins) throw engine::NullReferenceError("no " + engine::TypeRegistry::NameOf(typeid(T)) + " in the scene");
        return *Ins.Get();
    }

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
