/*
 * Creates the script interpreter at awake and loads dialogue files in a coroutine. ReadBlockLines
 * notes the file name, waits for the text asset under an input block, and stores what ConvertFile
 * makes of it in the caller's data. Failures of the request and of the parsing are gathered in one
 * text, which a single path at the end uses to reset the data and show a message.
 */
#include "moxly/managers/ZMgrDialogue.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/ResourceRequest.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/task/Wait.h"
#include "moxly/data/ZDialogueFileReader.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(moxly::ZMgrDialogue, engine::ExecutionOrder::Default);

namespace moxly {

void ZMgrDialogue::Fields(engine::FieldVisitor& v) {
    v.Field("CamBrain", CamBrain);
    v.Field("CamFollow", CamFollow);
}

void ZMgrDialogue::AwakeForGame() {
    ZSingleton::AwakeForGame();
    JSEngine = std::make_unique<engine::JsEngine>();
}

std::shared_ptr<ZDialogueBlocks> ZMgrDialogue::ConvertFile(std::string_view text, std::string_view source) {
    return ZDialogueFileReader::Read(text, source);
}

// The shared pointer is taken by value so the coroutine keeps the data alive while it is
// suspended.
engine::Task<void> ZMgrDialogue::ReadBlockLines(std::shared_ptr<ZDataDialogue> DData) {
    // Two absent names compare equal, so data without a file loads nothing.
    if (!DData || DData->DFileOld == DData->DFile) co_return;
    // Noted before the wait, so another call for the same file in the meantime starts no second
    // load.
    DData->DFileOld = DData->DFile;
    std::string path = "Dialogues/" + DData->DFile.value_or("");
    std::optional<std::string> failure;
    auto fail = [&](const std::exception& e) {
        engine::Log::Exception(e, "loading the dialogue file " + path);
        failure = e.what();
    };
    engine::Ref<engine::ResourceRequest> request;
    {
        // Released however the load ends.
        ZBlockGuard block;
        try {
            if (!DData->DFile) throw engine::NullReferenceError("no dialogue file named");
            request = engine::Resources::LoadAsync<engine::TextAsset>(path);
        } catch (const std::exception& e) {
            fail(e);
        }
        // The request is empty when starting it failed; the guard then closes without a wait.
        if (request) co_await request;
    }
    if (!failure) {
        try {
            // A request can fail with an exception, with an error text or by yielding no asset;
            // each becomes an exception here and ends in fail.
            if (request->Exception()) std::rethrow_exception(request->Exception());
            if (!request->Error().empty()) throw std::runtime_error(request->Error());
            auto asset = request->Get<engine::TextAsset>();
            if (!asset) throw engine::NullReferenceError("no dialogue file " + engine::Resources::Describe(path));
            DData->DFileBlocks = ConvertFile(asset->Text(), path);
        } catch (const std::exception& e) {
            fail(e);
        }
    }
    if (!failure) co_return;
    DData->DFile.reset();
    // With the old name cleared, setting the same file name again makes the two differ and tries
    // the load once more.
    DData->DFileOld.reset();
    // No block of an older file may stand in for the one that failed.
    DData->DFileBlocks.reset();
    // An error while showing the message must not escape, as callers rely on this task completing
    // normally.
    engine::RunGuarded("reporting a failed dialogue load", [&] {
        ZMgrUI::Instance().MsgShow("载入对话块失败:" + *failure, nullptr, true);
    });
}

}  // namespace moxly
