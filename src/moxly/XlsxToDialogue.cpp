/*
 * Both operations run through ReadData, which lists the spreadsheets and leaves them untouched;
 * the flags only decide whether a line is logged and which one.
 */
#include "moxly/XlsxToDialogue.h"

#include <algorithm>

#include "engine/assets/StreamingAssets.h"
#include "engine/core/Log.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::XlsxToDialogue, engine::ExecutionOrder::Default);

namespace moxly {

void XlsxToDialogue::ReadDataDirect() { ReadData(false, true); }

void XlsxToDialogue::ExportExcel() { ReadData(true, false); }

std::vector<std::filesystem::path> XlsxToDialogue::ListFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The comparison is case-sensitive, so "A.XLSX" is left out, as is a folder named
        // "a.xlsx".
        if (!entry.is_regular_file() || entry.path().extension() != ".xlsx") continue;
        files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    auto startsWith = [](const std::filesystem::path& p, const char* prefix) { return p.filename().string().rfind(prefix, 0) == 0; };
    std::erase_if(files, [&](const auto& p) { return startsWith(p, "~$"); });
    std::erase_if(files, [&](const auto& p) { return startsWith(p, ".~"); });
    return files;
}

std::filesystem::path XlsxToDialogue::Folder() { return engine::StreamingAssets::Root() / "XLSXDialogues"; }

// Listing happens even when nothing is logged, so a missing folder throws from ExportExcel too,
// which otherwise finishes silently.
void XlsxToDialogue::ReadData(bool isExport, bool isPlaying) {
    for ([[maybe_unused]] const auto& file : ListFiles(Folder())) {
        // The conversion itself lives outside the game.
    }
    if (isPlaying) engine::Log::Info(isExport ? "对话key导出完毕" : "对话脚本读取完毕");
}

}  // namespace moxly
