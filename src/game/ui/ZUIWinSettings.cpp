/*
 * Wires a menu whose buttons open other windows or stop the application, and decides at each
 * activation whether loading is on offer. Init stores the load button that OnActivated uses, so
 * Init has to run first.
 */
#include "game/ui/ZUIWinSettings.h"

#include "engine/backend/App.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/ZUIWinEnding.h"
#include "game/ui/ZUIWinSave.h"
#include "game/ui/ZUIWinSettingsSound.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinSettings, engine::ExecutionOrder::Windows);

namespace game {

namespace {

moxly::ZMgrUI& Ui() { return moxly::ZMgrUI::Instance(); }

}  // namespace

void ZUIWinSettings::Init() {
    WireBackButton(FindChild<engine::Button>("BtnBack"));
    auto openSave = [](ZUIWinSettings&) { Ui().WinShow<ZUIWinSave>(); };
    WireButton<ZUIWinSettings>(FindChild<engine::Button>("Panel/BtnSave"), openSave);
    btnLoad_ = FindChild<engine::Button>("Panel/BtnLoad");
    WireButton<ZUIWinSettings>(btnLoad_, openSave);
    WireButton<ZUIWinSettings>(FindChild<engine::Button>("Panel/BtnSound"),
                               [](ZUIWinSettings&) { Ui().WinShow<ZUIWinSettingsSound>(); });
    WireButton<ZUIWinSettings>(FindChild<engine::Button>("Panel/BtnExit"), [](ZUIWinSettings&) { Quit(); });
    // The hover is wired to the children Panel has when Init runs; one added afterwards would need
    // its own WireHover call.
    for (const auto& child : FindChild("Panel")->Children()) {
        if (child) WireHover<ZUIWinSettings>(child);
    }
}

void ZUIWinSettings::OnActivated() {
    // No loading in the middle of the ending.
    auto ending = Ui().WinFind<ZUIWinEnding>();
    // A null ending counts as not shown and leaves the button enabled. The state is taken at
    // activation, so an ending that opens or closes while this menu is up does not change it.
    btnLoad_->SetInteractable(!(ending && ending->GetNode().ActiveSelf()));
}

void ZUIWinSettings::Quit() {
    // The application stops after this frame; the save and settings files are only ever
    // written whole, so nothing is left half-written.
    if (auto* app = engine::App::Current()) {
        app->Quit(0);
        return;
    }
    engine::Log::Warning("ZUIWinSettings: quit asked, but no application is running");
}

}  // namespace game
