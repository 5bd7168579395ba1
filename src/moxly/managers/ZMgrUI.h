#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "moxly/ZSingleton.h"
#include "moxly/data/ZDataMsg.h"
#include "moxly/ui/ZUIWin.h"

namespace moxly {

// The window manager: the window list (index 0 is the top window), the focus, the counted
// input block and the pending message-box request.
class ZMgrUI : public ZSingleton<ZMgrUI> {
public:
    std::vector<engine::Ref<ZUIWin>> PersistWins;
    float TweenDuration = 0.3f;
    float LoadingDurationScale = 2;
    engine::Ref<engine::Node> BlockObj;
    engine::Ref<engine::CanvasGroup> CGroupLoading;

    void Fields(engine::FieldVisitor& v) override;

    void InitWin(const std::vector<engine::Ref<ZUIWin>>& pwins);

    // First registered window whose run-time class name is the simple name of `t`.
    engine::Ref<ZUIWin> WinFindBase(std::type_index t) const;

    template <class T>
    engine::Ref<T> WinFind(engine::Ref<T> tWin = {}) const {
        if (tWin) return tWin;
        return engine::RefCast<T>(WinFindBase(typeid(T)));
    }

    // A class with no registered window, or a window that was never registered, is logged as
    // an error and left alone.
    template <class T>
    engine::Ref<ZUIWin> WinToTop(engine::Ref<T> tWin = {}) {
        return ToTop(Registered(WinFind<T>(tWin), typeid(T), "WinToTop"));
    }

    template <class T>
    void WinShow(engine::Ref<T> tWin = {}) {
        if (auto w = WinToTop<T>(tWin)) w->Show();
    }

    template <class T>
    void WinHide(engine::Ref<T> tWin = {}) {
        HideWin(Registered(WinFind<T>(tWin), typeid(T), "WinHide"));
    }

    void BlockShow();
    void BlockHide();
    int BlockDepth() const { return blockDepth_; }
    bool IsBlocked() const { return blockDepth_ > 0; }

    // Stores a new request and shows the message box; a box already shown shows the new one.
    void MsgShow(std::string content, std::function<void()> cb = nullptr, bool noCancel = true,
                 std::optional<std::string> strConfirmLocale = std::nullopt,
                 std::optional<std::string> strCancelLocale = std::nullopt);
    void MsgClear() { msgData_.reset(); }
    const std::optional<ZDataMsg>& MsgData() const { return msgData_; }

    // The loading cover; nothing in the game calls these.
    engine::Task<void> ShowLoading(bool cleanTempEvent = true);
    engine::Task<void> HideLoading();

    const std::vector<engine::Ref<ZUIWin>>& WinList() const { return winList_; }

protected:
    void OnStarted() override;

private:
    engine::Ref<ZUIWin> Registered(engine::Ref<ZUIWin> w, std::type_index t, const char* op) const;
    engine::Ref<ZUIWin> ToTop(engine::Ref<ZUIWin> w);
    void HideWin(engine::Ref<ZUIWin> w);
    static void ClearSelection();
    static void UnloadUnused();
    static void SetNavigation(bool on);

    std::optional<ZDataMsg> msgData_;
    std::vector<engine::Ref<ZUIWin>> winList_;
    int blockDepth_ = 0;
};

}  // namespace moxly
